#include "pieceparser.h"
#include "expatreader.h"
#include "markup.h"
#include "programmefilter.h"

#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace
{

// A piece with no place to cut grows to this many times the piece size before one parser takes
// over, so that memory stays bounded.
constexpr qsizetype maxPieceFactor = 16;
const QByteArray rootEnd = QByteArrayLiteral("</tv>");

// Encodings in which the bytes of markup are ASCII's, so that cutting at "<programme" cuts at a tag.
bool asciiBased(QByteArrayView name)
{
    const QByteArray lower = name.toByteArray().toLower();
    return lower == "utf-8" || lower == "us-ascii" || lower.startsWith("iso-8859-") || lower.startsWith("windows-125");
}

// The encoding named by an XML declaration, or an empty view when it names none.
QByteArrayView declaredEncoding(QByteArrayView declaration)
{
    const qsizetype at = declaration.indexOf("encoding");
    if (at < 0)
        return {};
    qsizetype i = at + 8;
    while (i < declaration.size() && (Markup::isSpace(declaration[i]) || declaration[i] == '='))
        ++i;
    if (i >= declaration.size() || (declaration[i] != '"' && declaration[i] != '\''))
        return "?";
    const qsizetype close = declaration.indexOf(declaration[i], i + 1);
    return close < 0 ? QByteArrayView("?") : declaration.sliced(i + 1, close - i - 1);
}

} // namespace

namespace XMLTV
{

struct PieceJob {
    // The bytes, and where the bytes of each call of feed() end in them.
    QByteArray bytes;
    std::vector<qsizetype> ends;
    // Where the bytes begin in the document as passed on.
    qint64 at = 0;
    bool first = false;
    bool last = false;

    QSet<QByteArray> wanted;
    qint64 from = 0;
    qint64 to = 0;
    std::shared_ptr<const QByteArray> prolog;

    std::atomic<bool> claimed { false };
    std::atomic<bool> done { false };
    std::mutex mutex;
    std::condition_variable finished;

    std::unique_ptr<Collector> collector;
    // Where the document proved malformed, in bytes passed on.
    std::optional<qint64> failedAt;
    // Closed by the root's end tag: the piece ends between two top-level elements.
    bool endsClean = false;

    void run()
    {
        collector = std::make_unique<Collector>(wanted, from, to);
        ExpatReader reader(*collector, at);
        if (!first && !reader.feedProlog(*prolog))
            return;
        qsizetype begin = 0;
        for (size_t i = 0; i < ends.size(); ++i) {
            if (!reader.feed(QByteArrayView(bytes).sliced(begin, ends[i] - begin))) {
                failedAt = reader.errorAt();
                return;
            }
            begin = ends[i];
        }
        if (last) {
            // The document's own end: what failed there still leaves what came before.
            reader.feed({}, true);
            endsClean = true;
        } else {
            endsClean = reader.feed(rootEnd, true);
        }
    }

    // Runs the job here unless a thread of the pool took it already.
    bool claim()
    {
        if (claimed.exchange(true))
            return false;
        run();
        {
            const std::lock_guard lock(mutex);
            done = true;
        }
        finished.notify_all();
        return true;
    }

    void await()
    {
        if (claim())
            return;
        std::unique_lock lock(mutex);
        finished.wait(lock, [this] { return done.load(); });
    }
};

PieceParser::PieceParser(QSet<QByteArray> wanted, qint64 from, qint64 to, qsizetype pieceBytes)
    : m_wanted(std::move(wanted))
    , m_from(from)
    , m_to(to)
    , m_pieceBytes(pieceBytes)
    , m_result(std::make_unique<Collector>(m_wanted, from, to))
{
    // Pieces waiting or being parsed, at most: enough to keep the pool busy, leaving cores to the
    // threads that read, inflate and cut (which no parsing may slow down), and bounding memory.
    m_maxJobs = std::max(2, QThreadPool::globalInstance()->maxThreadCount() - 2);
    m_piece = std::make_shared<PieceJob>();
    m_piece->first = true;
    if (pieceBytes <= 0)
        readOnFrom(nullptr);
}

PieceParser::~PieceParser()
{
    cancelJobs();
}

bool PieceParser::feed(QByteArrayView bytes)
{
    m_passed += bytes.size();
    switch (m_mode) {
    case Mode::Stopped:
        return false;
    case Mode::OneParser:
        return feedOne(bytes);
    case Mode::Pieces:
        break;
    }
    m_piece->bytes.append(bytes);
    m_piece->ends.push_back(m_piece->bytes.size());
    if (m_piece->bytes.size() >= m_pieceBytes)
        cutIfDue();
    settle(false);
    return m_mode != Mode::Stopped;
}

void PieceParser::cutIfDue()
{
    if (!m_prolog) {
        switch (findProlog()) {
        case Prolog::Found:
            break;
        case Prolog::NeedMore:
            if (m_piece->bytes.size() <= maxPieceFactor * m_pieceBytes)
                return;
            [[fallthrough]];
        case Prolog::Unsafe:
            readOnFrom(nullptr);
            return;
        }
    }
    const qint64 cut = m_filter ? m_filter->lastProgrammeAt() : -1;
    const qint64 lowest = m_piece->at + (m_piece->first ? m_prologLength : 0);
    if (cut <= lowest || cut >= m_passed) {
        if (m_piece->bytes.size() > maxPieceFactor * m_pieceBytes)
            readOnFrom(nullptr);
        return;
    }
    const qsizetype local = qsizetype(cut - m_piece->at);
    auto next = std::make_shared<PieceJob>();
    next->at = cut;
    next->bytes.reserve(m_pieceBytes + (m_piece->bytes.size() - local));
    next->bytes.append(QByteArrayView(m_piece->bytes).sliced(local));
    std::vector<qsizetype> &ends = m_piece->ends;
    const auto split = std::upper_bound(ends.begin(), ends.end(), local);
    for (auto it = split; it != ends.end(); ++it)
        next->ends.push_back(*it - local);
    ends.erase(split, ends.end());
    if (ends.empty() || ends.back() < local)
        ends.push_back(local);
    m_piece->bytes.truncate(local);
    submit(std::exchange(m_piece, next));
}

void PieceParser::submit(std::shared_ptr<PieceJob> job)
{
    job->wanted = m_wanted;
    job->from = m_from;
    job->to = m_to;
    job->prolog = m_prolog;
    m_jobs.push_back(job);
    if (!job->last)
        QThreadPool::globalInstance()->start([job] { job->claim(); });
}

void PieceParser::settle(bool wait)
{
    while (m_mode == Mode::Pieces && !m_jobs.empty()) {
        const std::shared_ptr<PieceJob> job = m_jobs.front();
        if (!wait && !job->done && qsizetype(m_jobs.size()) <= m_maxJobs)
            return;
        job->await();
        m_jobs.pop_front();
        take(job);
    }
}

void PieceParser::take(const std::shared_ptr<PieceJob> &job)
{
    if (job->failedAt || job->endsClean) {
        m_result->append(std::move(*job->collector));
        ++m_joined;
        // The pool's queue may still hold the job, done, until a thread comes by to find it so.
        job->bytes = QByteArray();
        job->ends = {};
        if (job->failedAt)
            stopAt(*job->failedAt);
    } else {
        // The cut was not between two top-level elements after all.
        readOnFrom(job);
    }
}

void PieceParser::readOnFrom(std::shared_ptr<PieceJob> job)
{
    std::vector<std::shared_ptr<PieceJob>> pieces;
    if (job)
        pieces.push_back(std::move(job));
    pieces.insert(pieces.end(), m_jobs.begin(), m_jobs.end());
    if (m_piece)
        pieces.push_back(std::exchange(m_piece, nullptr));
    cancelJobs();
    m_mode = Mode::OneParser;
    m_oneCollector = std::make_unique<Collector>(m_wanted, m_from, m_to);
    m_oneReader = std::make_unique<ExpatReader>(*m_oneCollector, pieces.empty() ? 0 : pieces.front()->at);
    if (pieces.empty())
        return;
    if (!pieces.front()->first && !m_oneReader->feedProlog(*m_prolog)) {
        stopAt(pieces.front()->at);
        return;
    }
    for (const std::shared_ptr<PieceJob> &piece : pieces) {
        qsizetype begin = 0;
        for (const qsizetype end : piece->ends) {
            if (!feedOne(QByteArrayView(piece->bytes).sliced(begin, end - begin)))
                return;
            begin = end;
        }
    }
}

bool PieceParser::feedOne(QByteArrayView bytes)
{
    if (m_oneReader->feed(bytes))
        return true;
    stopAt(m_oneReader->errorAt());
    return false;
}

void PieceParser::stopAt(qint64 at)
{
    m_failedAt = at;
    m_mode = Mode::Stopped;
    m_piece.reset();
    cancelJobs();
}

void PieceParser::cancelJobs()
{
    // A job a thread of the pool runs already finishes on its own, on its own data.
    for (const std::shared_ptr<PieceJob> &job : m_jobs)
        job->claimed = true;
    m_jobs.clear();
}

Reading PieceParser::finish()
{
    if (m_mode == Mode::Pieces) {
        std::shared_ptr<PieceJob> last = std::exchange(m_piece, nullptr);
        last->last = true;
        submit(last);
        last->claim();
        settle(true);
    }
    if (m_mode == Mode::OneParser)
        m_oneReader->feed({}, true);
    if (m_oneCollector && m_joined == 0)
        m_result = std::move(m_oneCollector);
    else if (m_oneCollector)
        m_result->append(std::move(*m_oneCollector));
    // The filter runs ahead of the parsers: a programme it dropped past the place the document
    // failed at would not have been met. Places in bytes, so that the reads do not matter.
    const bool dropped = m_filter && m_filter->droppedAny() && (!m_failedAt || *m_failedAt >= m_filter->firstDropAt());
    const bool held = m_result->sawGuideItem() || dropped;
    return Reading { m_result->takeResult(), held };
}

PieceParser::Prolog PieceParser::findProlog()
{
    const QByteArrayView b = m_piece->bytes;
    if (b.size() < 4)
        return Prolog::NeedMore;
    if (Markup::looksLikeUtf16(b))
        return Prolog::Unsafe;
    qsizetype pos = b.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype start = pos;
    while (true) {
        while (pos < b.size() && Markup::isSpace(b[pos]))
            ++pos;
        const QByteArrayView rest = b.sliced(pos);
        if (rest.size() < 10)
            return Prolog::NeedMore;
        if (rest[0] != '<')
            return Prolog::Unsafe;
        if (rest.startsWith("<?")) {
            const qsizetype end = rest.indexOf("?>");
            if (end < 0)
                return Prolog::NeedMore;
            if (pos == start && rest.startsWith("<?xml") && Markup::isSpace(rest[5])) {
                const QByteArrayView encoding = declaredEncoding(rest.first(end));
                if (!encoding.isEmpty() && !asciiBased(encoding))
                    return Prolog::Unsafe;
            }
            pos += end + 2;
        } else if (rest.startsWith("<!--")) {
            const qsizetype end = rest.indexOf("-->", 4);
            if (end < 0)
                return Prolog::NeedMore;
            pos += end + 3;
        } else if (rest.startsWith("<!DOCTYPE") && Markup::isSpace(rest[9])) {
            // An internal subset may declare entities holding markup: never cut such a document.
            const qsizetype end = Markup::tagEnd(rest, 0, '[');
            if (end == -2)
                return Prolog::Unsafe;
            if (end < 0)
                return Prolog::NeedMore;
            pos += end + 1;
        } else {
            if (!rest.startsWith("<tv") || (!Markup::isSpace(rest[3]) && rest[3] != '>'))
                return Prolog::Unsafe;
            const qsizetype end = Markup::tagEnd(rest, 0);
            if (end < 0)
                return Prolog::NeedMore;
            if (rest[end - 1] == '/')
                return Prolog::Unsafe;
            m_prologLength = pos + end + 1;
            m_prolog = std::make_shared<const QByteArray>(b.first(m_prologLength).toByteArray());
            return Prolog::Found;
        }
    }
}

} // namespace XMLTV
