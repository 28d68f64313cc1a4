#include "m3ustream.h"

#include "m3ubuild.h"
#include "m3ulines.h"
#include "m3upieces.h"

#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

using namespace M3UBuild;

namespace
{

struct Job {
    qint64 index = 0;
    // The piece's bytes, within `owner`: a piece that lies whole in a part handed over is not copied.
    QByteArray owner;
    QByteArrayView bytes;
    bool endsBeforeLongLine = false;
};

// Where the line breaks the line reader knows end in UTF-8: line feed, carriage return, U+0085,
// U+2028 and U+2029. Each is what decoding makes of these bytes wherever they stand, since a
// decoder takes up every byte that cannot continue a sequence afresh.
qsizetype breakEndingAt(QByteArrayView b, qsizetype i)
{
    const auto at = [&b](qsizetype k) { return k >= 0 ? quint8(b[k]) : 0; };
    const quint8 c = at(i);
    if (c == '\n' || c == '\r')
        return i + 1;
    if (c == 0x85 && at(i - 1) == 0xC2)
        return i + 1;
    if ((c == 0xA8 || c == 0xA9) && at(i - 1) == 0x80 && at(i - 2) == 0xE2)
        return i + 1;
    return -1;
}

// Just past the last line break of the bytes; 0 without one.
qsizetype afterLastBreak(QByteArrayView b)
{
    for (qsizetype i = b.size() - 1; i >= 0; --i) {
        if (breakEndingAt(b, i) > 0)
            return i + 1;
    }
    return 0;
}

// Just past the first line break that ends at or after `from`; -1 without one.
qsizetype afterFirstBreak(QByteArrayView b, qsizetype from)
{
    for (qsizetype i = from; i < b.size(); ++i) {
        const quint8 c = quint8(b[i]);
        // Most bytes end no break: one test spares the others.
        if ((c == '\n' || c == '\r' || c >= 0x85) && breakEndingAt(b, i) > 0)
            return i + 1;
    }
    return -1;
}

} // namespace

// A piece decoded, its self-contained lines prepared, the rest left for its neighbours.
struct M3UStream::Done {
    // Without an address line the whole text is the head.
    bool cut = false;
    bool endsBeforeLongLine = false;
    QString head;
    QString tail;
    std::vector<Prepared> entries;
    std::optional<QString> guide;
};

// What the pool's workers share with the stream: pieces waiting, pieces done and not yet placed.
struct M3UStream::Shared {
    std::mutex mutex;
    std::condition_variable doneOne;
    std::deque<Job> waiting;
    std::map<qint64, Done> done;
    // Entries placed, freed by a worker rather than by the thread that places.
    std::vector<std::vector<Prepared>> placed;
    // Started (or queued) and running: while one runs, every waiting piece is sure to be taken.
    int workers = 0;
    int running = 0;

    static Done process(Job &&job)
    {
        M3UPieces::Decoded decoded = M3UPieces::decode(job.bytes, job.index == 0);
        job.owner = QByteArray();
        Done out;
        out.endsBeforeLongLine = job.endsBeforeLongLine;
        if (decoded.first < 0) {
            out.head = std::move(decoded.text);
            return out;
        }
        const QStringView text = decoded.text;
        out.cut = true;
        out.head = text.first(decoded.first).toString();
        out.tail = text.sliced(decoded.last).toString();
        const QStringView lines = text.sliced(decoded.first, decoded.last - decoded.first);
        // An entry takes two lines of a couple of hundred characters.
        out.entries.reserve(size_t(lines.size() / 400 + 1));
        Preparer preparer;
        out.guide = M3ULines::read(
            lines, [&](M3UEntry &&entry) { out.entries.push_back(preparer.prepare(entry)); }, false);
        markRuns(out.entries);
        return out;
    }

    // Takes the oldest waiting piece; false when none waits.
    bool runOne()
    {
        std::unique_lock lock(mutex);
        if (waiting.empty())
            return false;
        Job job = std::move(waiting.front());
        waiting.pop_front();
        std::vector<std::vector<Prepared>> freed = std::exchange(placed, {});
        lock.unlock();
        freed.clear();
        const qint64 index = job.index;
        Done result = process(std::move(job));
        lock.lock();
        done.emplace(index, std::move(result));
        lock.unlock();
        doneOne.notify_all();
        return true;
    }

    // A worker leaves under the same lock that saw no piece waiting: the stream, seeing one running,
    // may wait for it rather than take pieces itself.
    static void work(const std::shared_ptr<Shared> &shared)
    {
        {
            std::lock_guard lock(shared->mutex);
            ++shared->running;
        }
        for (;;) {
            std::unique_lock lock(shared->mutex);
            if (shared->waiting.empty()) {
                --shared->running;
                --shared->workers;
                return;
            }
            lock.unlock();
            shared->runOne();
        }
    }
};

M3UStream::M3UStream(qsizetype pieceBytes, qint64 expectedBytes)
    : m_shared(std::make_shared<Shared>())
    // Under the usual two lines of a couple of hundred bytes per entry: the set grows when needed.
    , m_builder(std::make_unique<Builder>(qsizetype(expectedBytes / 512)))
    , m_pieceBytes(std::max<qsizetype>(pieceBytes, 1))
    , m_window(std::max(4, 2 * QThreadPool::globalInstance()->maxThreadCount()))
{
}

M3UStream::~M3UStream()
{
    // A stream left unfinished drops its waiting pieces; those under way end with the workers.
    std::lock_guard lock(m_shared->mutex);
    m_shared->waiting.clear();
}

void M3UStream::push(QByteArrayView bytes)
{
    push(QByteArray(), bytes);
}

void M3UStream::push(QByteArray &&bytes)
{
    const QByteArray owner = std::move(bytes);
    push(owner, owner);
}

void M3UStream::push(const QByteArray &owner, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        if (m_skipping) {
            const QByteArrayView rest = skipLongLine(bytes);
            // What follows the long line is handed over again, now as bytes of no array.
            if (!rest.isEmpty())
                push(QByteArray(), rest);
            return;
        }
        // The first line feed that makes a piece of at least pieceBytes.
        const qsizetype from = std::max<qsizetype>(0, m_pieceBytes - 1 - m_carry.size());
        const void *lf
            = from < bytes.size() ? std::memchr(bytes.data() + from, '\n', size_t(bytes.size() - from)) : nullptr;
        if (!lf) {
            const qsizetype room = m_pieceBytes + maxLineBytes - m_carry.size();
            if (bytes.size() <= room) {
                m_carry.append(bytes);
                return;
            }
            m_carry.append(bytes.first(room));
            bytes = bytes.sliced(room);
            cutLongCarry();
            continue;
        }
        const qsizetype end = static_cast<const char *>(lf) - bytes.data() + 1;
        if (m_carry.isEmpty() && !owner.isNull()) {
            submit(owner, bytes.first(end));
        } else {
            QByteArray piece;
            piece.reserve(m_carry.size() + end);
            piece.append(m_carry).append(bytes.first(end));
            m_carry = QByteArray();
            submit(piece, piece);
        }
        bytes = bytes.sliced(end);
    }
}

M3UCatalog M3UStream::finish()
{
    if (m_skipping)
        m_carry = QByteArray();
    if (!m_carry.isEmpty()) {
        const QByteArray last = std::exchange(m_carry, QByteArray());
        submit(last, last);
    }
    settle(1);
    return m_builder->finish(std::move(m_guide));
}

void M3UStream::cutLongCarry()
{
    // Past the piece size there is no line feed, but there may be other line breaks: the carry is
    // cut after the last, where decoding and reading may part as well as after a line feed.
    const qsizetype cut = afterLastBreak(m_carry);
    const bool tooLong = m_carry.size() - cut > maxLineBytes;
    const QByteArray carry = std::exchange(m_carry, QByteArray());
    submit(carry, QByteArrayView(carry).first(cut), tooLong);
    if (tooLong) {
        m_skipping = true;
        m_carry = carry.right(2);
    } else {
        m_carry = carry.sliced(cut);
    }
}

QByteArrayView M3UStream::skipLongLine(QByteArrayView bytes)
{
    // A line break may begin among the two bytes kept from before.
    const qsizetype kept = m_carry.size();
    QByteArray seam = m_carry;
    seam.append(bytes.first(std::min<qsizetype>(bytes.size(), 2)));
    qsizetype end = afterFirstBreak(seam, kept);
    if (end >= 0) {
        end -= kept;
    } else {
        end = afterFirstBreak(bytes, 0);
        if (end < 0) {
            m_carry.append(bytes.last(std::min<qsizetype>(bytes.size(), 2)));
            m_carry = m_carry.right(2);
            return {};
        }
    }
    m_skipping = false;
    m_carry = QByteArray();
    return bytes.sliced(end);
}

void M3UStream::submit(const QByteArray &owner, QByteArrayView piece, bool endsBeforeLongLine)
{
    bool startWorker = false;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->waiting.push_back(Job { m_submitted++, owner, piece, endsBeforeLongLine });
        if (m_shared->workers < QThreadPool::globalInstance()->maxThreadCount()) {
            ++m_shared->workers;
            startWorker = true;
        }
    }
    if (startWorker)
        QThreadPool::globalInstance()->start([shared = m_shared] { Shared::work(shared); });
    settle(m_window);
}

void M3UStream::settle(qsizetype limit)
{
    for (;;) {
        std::unique_lock lock(m_shared->mutex);
        auto next = m_shared->done.find(m_placed);
        if (next != m_shared->done.end()) {
            Done done = std::move(next->second);
            m_shared->done.erase(next);
            lock.unlock();
            ++m_placed;
            place(std::move(done));
            continue;
        }
        if (m_submitted - m_placed < limit)
            return;
        // Placing in order is the one step that cannot be shared: this thread takes pieces only
        // when no worker runs (the pool busy elsewhere).
        if (!m_shared->waiting.empty() && m_shared->running == 0) {
            lock.unlock();
            m_shared->runOne();
            continue;
        }
        m_shared->doneOne.wait(lock);
    }
}

void M3UStream::place(Done &&done)
{
    readSeam(done.head);
    if (done.cut) {
        placeEntries(done);
        readSeam(done.tail);
    }
    // The line reader drops a line too long and ends the entry under way there.
    if (done.endsBeforeLongLine)
        m_seam.endEntry();
}

void M3UStream::placeEntries(Done &done)
{
    // The ids' slots are asked for a few entries ahead: placing is the one part done in order.
    constexpr size_t ahead = 8;
    std::vector<Prepared> &entries = done.entries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i + ahead < entries.size())
            m_builder->prefetch(entries[i + ahead].idHash);
        m_builder->add(std::move(entries[i]));
    }
    if (done.guide)
        m_guide = std::move(done.guide);
    std::lock_guard lock(m_shared->mutex);
    // Without a worker to free them they would pile up: they go with `done`, at once.
    if (m_shared->running > 0)
        m_shared->placed.push_back(std::move(entries));
}

void M3UStream::readSeam(QStringView lines)
{
    Preparer preparer;
    std::optional<QString> guide
        = m_seam.read(lines, [&](M3UEntry &&entry) { m_builder->add(preparer.prepare(entry)); });
    if (guide)
        m_guide = std::move(guide);
}
