// The guide side of the repository: short guides of Xtream channels, the XMLTV guide of a
// playlist source, the demo's generated guide.

#include "repository.h"

#include "demo/demo.h"
#include "http/httpclient.h"
#include "xmltv/xmltv.h"

#include <QFile>
#include <QPromise>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace
{

constexpr qint64 shortGuideMaxAgeSecs = 1200;
constexpr int shortGuideLimit = 10;
constexpr double guideFileMaxAge = 21600;
constexpr double guideTimeoutSecs = 180;
// Beyond any real guide; the disk's free space is the other bound.
constexpr qint64 guideMaxBytes = qint64(8) * 1024 * 1024 * 1024;

const QString guideFile = u"epg.xml"_s;

using Cache = std::shared_ptr<GuardedCache>;
using Guide = XMLTV::Guide;

// Jobs for the thread pool, started in statements of their own (see repository.cpp).
QFuture<std::optional<Guide>> readGuide(const Cache &cache, const QSet<QString> &wanted, const QDateTime &now)
{
    return QtConcurrent::run([cache, wanted, now]() -> std::optional<Guide> {
        // Streamed from the file: memory follows the programmes kept, not the guide's size.
        if (const std::unique_ptr<QFile> file = cache->open(guideFile, guideFileMaxAge))
            return XMLTV::parse(*file, wanted, now);
        return std::nullopt;
    });
}

// What became of a downloaded guide: the programmes read, and whether the file took the cached
// one's place.
struct Kept {
    Guide guide;
    bool stored = false;
};

// A download is stored only once it proved to be a guide: an error page or object answered with
// status 200 must not replace a good cached guide, which is then read whatever its age.
QFuture<Kept> keepGuide(const Cache &cache, const std::shared_ptr<QTemporaryFile> &downloaded,
    const QSet<QString> &wanted, const QDateTime &now, quint64 generation)
{
    return QtConcurrent::run([cache, downloaded, wanted, now, generation]() -> Kept {
        // Read through the open file: a clear of the cache may have removed its name already.
        if (downloaded->seek(0)) {
            XMLTV::Reading reading = XMLTV::read(*downloaded, wanted, now);
            if (reading.heldGuideItems) {
                const bool stored = cache->replace(guideFile, downloaded->fileName(), generation);
                return Kept { std::move(reading.guide), stored };
            }
        }
        if (const std::unique_ptr<QFile> old = cache->open(guideFile, std::numeric_limits<double>::infinity()))
            return Kept { XMLTV::parse(*old, wanted, now) };
        return {};
    });
}

// Reused while young and still covering the present; an empty answer (a failed request) only
// while young.
bool isCurrent(const QDateTime &at, const QList<Programme> &list, const QDateTime &now)
{
    if (at.secsTo(now) >= shortGuideMaxAgeSecs)
        return false;
    return list.isEmpty() || list.last().stop > now;
}

// Waits for a request another caller started. Its result is read from the shared future, never
// moved out, so any number of callers get the same list.
QCoro::Task<QList<Programme>> sharedResult(QFuture<QList<Programme>> future)
{
    co_await QFuture<void>(future);
    co_return future.resultCount() > 0 ? future.result() : QList<Programme>();
}

} // namespace

QCoro::Task<QList<Programme>> Repository::programmes(LiveChannel channel)
{
    auto self = shared_from_this();
    if (isDemo())
        co_return Demo::programmes(channel.id, now());
    if (channel.streamId && m_xtream)
        co_return co_await shortGuide(*channel.streamId);
    if (!channel.tvgId)
        co_return QList<Programme>();
    co_await loadXMLTVIfNeeded();
    co_return m_xmltv ? m_xmltv->value(*channel.tvgId) : QList<Programme>();
}

QCoro::Task<QList<Programme>> Repository::shortGuide(QString streamId)
{
    const auto known = m_epg.constFind(streamId);
    if (known != m_epg.cend() && isCurrent(known->at, known->list, now()))
        co_return QList<Programme>(known->list); // a copy: see copyOf in repository.cpp
    const auto running = m_epgInFlight.constFind(streamId);
    if (running != m_epgInFlight.cend())
        co_return co_await sharedResult(*running);

    QPromise<QList<Programme>> promise;
    promise.start();
    m_epgInFlight.insert(streamId, promise.future());
    const Result<QList<Programme>> reply = co_await m_xtream->shortEPG(streamId, shortGuideLimit);
    const QList<Programme> list = reply ? reply.value() : QList<Programme>();
    promise.addResult(list);
    promise.finish();
    m_epgInFlight.remove(streamId);
    m_epg.insert(streamId, ShortGuide { now(), list });
    co_return list;
}

QCoro::Task<> Repository::loadXMLTVIfNeeded()
{
    if (m_xmltv)
        co_return;
    if (m_xmltvTask) {
        co_await QFuture<void>(*m_xmltvTask);
        co_return;
    }
    QPromise<void> promise;
    promise.start();
    m_xmltvTask = promise.future();
    co_await fetchXMLTV();
    promise.finish();
    m_xmltvTask.reset();
}

QCoro::Task<> Repository::fetchXMLTV()
{
    const quint64 generation = m_cache->generation();
    const Result<M3UCatalog> catalog = co_await loadPlaylist(false, generation);
    const QUrl url = catalog && catalog.value().epgURL ? QUrl(*catalog.value().epgURL, QUrl::TolerantMode) : QUrl();
    if (!HTTPClient::isFetchable(url)) {
        m_xmltv = Guide();
        co_return;
    }
    QSet<QString> wanted;
    for (const LiveChannel &channel : catalog.value().live) {
        if (channel.tvgId)
            wanted.insert(*channel.tvgId);
    }
    QFuture<std::optional<Guide>> reading = readGuide(m_cache, wanted, now());
    std::optional<Guide> fresh = co_await reading;
    if (fresh) {
        m_xmltv = std::move(*fresh);
        co_return;
    }
    // Streamed into the cache folder, never whole in memory: guides run to gigabytes.
    const std::shared_ptr<QTemporaryFile> file = m_cache->newFile(guideFile);
    if (!file) {
        m_xmltv = Guide();
        co_return;
    }
    const Result<qint64> downloaded = co_await m_http.download(url, guideTimeoutSecs, file.get(), guideMaxBytes);
    if (!downloaded) {
        m_xmltv = Guide();
        co_return;
    }
    QFuture<Kept> keeping = keepGuide(m_cache, file, wanted, now(), generation);
    Kept kept = co_await keeping;
    if (kept.stored)
        file->setAutoRemove(false);
    m_xmltv = std::move(kept.guide);
}
