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
};

} // namespace

// A piece decoded, its self-contained lines prepared, the rest left for its neighbours.
struct M3UStream::Done {
    // Without an address line the whole text is the head.
    bool cut = false;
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
        // The first line feed that makes a piece of at least pieceBytes.
        const qsizetype from = std::max<qsizetype>(0, m_pieceBytes - 1 - m_carry.size());
        const void *lf
            = from < bytes.size() ? std::memchr(bytes.data() + from, '\n', size_t(bytes.size() - from)) : nullptr;
        if (!lf) {
            m_carry.append(bytes);
            return;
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
    if (!m_carry.isEmpty()) {
        const QByteArray last = std::exchange(m_carry, QByteArray());
        submit(last, last);
    }
    settle(1);
    readSeam();
    return m_builder->finish(std::move(m_guide));
}

void M3UStream::submit(const QByteArray &owner, QByteArrayView piece)
{
    bool startWorker = false;
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->waiting.push_back(Job { m_submitted++, owner, piece });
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
    m_seam += done.head;
    if (!done.cut)
        return;
    readSeam();
    m_seam = std::move(done.tail);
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

void M3UStream::readSeam()
{
    Preparer preparer;
    std::optional<QString> guide = M3ULines::read(
        m_seam, [&](M3UEntry &&entry) { m_builder->add(preparer.prepare(entry)); }, m_seamStartsPlaylist);
    if (guide)
        m_guide = std::move(guide);
    m_seamStartsPlaylist = false;
    m_seam.clear();
}
