#include "repository.h"

#include "common/disposal.h"

#include "common/gzip.h"
#include "demo/demo.h"
#include "http/httpclient.h"
#include "io/mappedfile.h"
#include "m3u/m3u.h"
#include "repository/playlistdownload.h"
#include "repository/playlistfile.h"
#include "repository/replyshape.h"
#include "text/tr.h"
#include "xtream/xtreamparse.h"

#include <QSet>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace
{

// Freshness of the cached files, in seconds.
constexpr double listMaxAge = 43200;
constexpr double playlistMaxAge = 43200;
constexpr double movieInfoMaxAge = 604800;
constexpr double seriesInfoMaxAge = 21600;

const QString playlistFile = u"playlist.m3u"_s;

// QCoro 0.8 moves out of an lvalue handed to co_return when its type is not the task's own:
// values kept in memory leave through a copy.
template <typename T> T copyOf(const T &value)
{
    return value;
}

// Gives channels whose category is not listed a home: one category with the empty id at the end,
// named in the language of the moment. Channels without a category carry the empty id already.
void addOtherCategory(LiveCatalog &catalog)
{
    QSet<QString> listed;
    for (const Category &c : std::as_const(catalog.categories))
        listed.insert(c.id);
    for (const LiveChannel &channel : std::as_const(catalog.channels)) {
        if (!listed.contains(channel.categoryId)) {
            catalog.categories.append(Category::make(QString(), Tr::pick(u"Autres"_s, u"Other"_s)));
            return;
        }
    }
}

// Built outside the coroutines: g++ 12 miscompiles braced lists inside them.
QList<XtreamAccount::Param> param(const QString &name, const QString &value)
{
    return { { name, value } };
}

template <typename T> using Parser = QList<T> (*)(const QByteArray &, const ReadProgress &);

QList<Category> categoryList(const QByteArray &reply, const ReadProgress &progress)
{
    return XtreamParse::categories(reply, progress);
}

// A reply parsed in place from its file, the pages read given back as the parse goes.
template <typename T> QList<T> parseFile(QFile &file, Parser<T> parse)
{
    if (const std::unique_ptr<MappedFile> mapped = MappedFile::map(file))
        return parse(mapped->bytes(), [&mapped](qsizetype read) { mapped->releaseBefore(read); });
    file.seek(0);
    return parse(file.readAll(), {});
}

// The list of the cached file of any age, read in place; absent when there is none.
template <typename T> std::optional<QList<T>> oldList(GuardedCache &cache, const QString &name, Parser<T> parse)
{
    const std::unique_ptr<QFile> old = cache.openAnyAge(name);
    if (!old)
        return std::nullopt;
    return parseFile(*old, parse);
}

// The old list in place of a failed or unusable reply, else the failure.
template <typename T>
Result<QList<T>> oldListOr(GuardedCache &cache, const QString &name, Parser<T> parse, const NuvoError &error)
{
    if (std::optional<QList<T>> old = oldList(cache, name, parse))
        return std::move(*old);
    return error;
}

// The cache rule on a reply that gave no item: an error object or an HTML page in place of the
// list is a failure, not an empty list (only an array gives items, so the check is needed for
// empty results alone), and "[]" never replaces a list the provider gave before. Absent when the
// reply stands.
template <typename T>
std::optional<Result<QList<T>>> emptyReplyRule(
    GuardedCache &cache, const QString &name, const QByteArray &bytes, Parser<T> parse, const ReadProgress &read = {})
{
    if (!ReplyShape::isJsonArray(bytes, read))
        return oldListOr(cache, name, parse, NuvoError::unexpectedResponse());
    if (bytes.size() <= 2) {
        if (std::optional<QList<T>> old = oldList(cache, name, parse))
            return std::move(*old);
    }
    return std::nullopt;
}

// Runs on the thread pool: the cache rule on a reply in a new file of the cache folder, read in
// place through the open file (a clear of the cache may have removed its name already).
template <typename T>
Result<QList<T>> settleListFile(
    GuardedCache &cache, const QString &name, QTemporaryFile &file, Parser<T> parse, quint64 generation)
{
    QList<T> list = parseFile(file, parse);
    if (list.isEmpty()) {
        // Judged in place too: a reply of hundreds of megabytes that gave nothing is not copied.
        const std::unique_ptr<MappedFile> mapped = MappedFile::map(file);
        file.seek(0);
        const ReadProgress read = [&mapped](qsizetype at) {
            if (mapped)
                mapped->releaseBefore(at);
        };
        if (std::optional<Result<QList<T>>> instead
            = emptyReplyRule(cache, name, mapped ? mapped->bytes() : file.readAll(), parse, read))
            return std::move(*instead);
    }
    if (cache.replace(name, file.fileName(), generation))
        file.setAutoRemove(false);
    return list;
}

// Runs on the thread pool: the cache rule once the network has answered, and the parse.
template <typename T>
Result<QList<T>> settleListReply(
    GuardedCache &cache, const QString &name, const Result<QByteArray> &reply, Parser<T> parse, quint64 generation)
{
    if (!reply)
        return oldListOr(cache, name, parse, reply.error());
    QList<T> list = parse(reply.value(), {});
    if (list.isEmpty()) {
        if (std::optional<Result<QList<T>>> instead = emptyReplyRule(cache, name, reply.value(), parse))
            return std::move(*instead);
    }
    cache.write(name, reply.value(), generation);
    return list;
}

// The guide address the user gave wins over the playlist's own.
M3UCatalog withGuide(M3UCatalog catalog, const std::optional<QString> &sourceGuide)
{
    if (sourceGuide && !sourceGuide->isEmpty())
        catalog.epgURL = sourceGuide;
    return catalog;
}

// Runs on the thread pool.
M3UCatalog catalogFromBytes(QByteArray bytes, const std::optional<QString> &sourceGuide)
{
    if (Gzip::isGzip(bytes))
        bytes = Gzip::decompress(bytes).value_or(QByteArray());
    return withGuide(M3U::catalog(bytes), sourceGuide);
}

bool isEmpty(const M3UCatalog &catalog)
{
    return catalog.live.isEmpty() && catalog.movies.isEmpty() && catalog.series.isEmpty();
}

// Jobs for the thread pool. g++ 12 destroys a lambda twice when it is a temporary of a co_await
// expression, so the coroutines start each job in a statement of its own and then await it.
using Cache = std::shared_ptr<GuardedCache>;

QFuture<void> writeFile(const Cache &cache, const QString &name, const QByteArray &bytes, quint64 generation)
{
    return QtConcurrent::run([cache, name, bytes, generation] { cache->write(name, bytes, generation); });
}

template <typename T>
QFuture<std::optional<QList<T>>> readList(const Cache &cache, const QString &name, Parser<T> parse)
{
    return QtConcurrent::run([cache, name, parse]() -> std::optional<QList<T>> {
        if (const std::unique_ptr<QFile> file = cache->open(name, listMaxAge))
            return parseFile(*file, parse);
        return std::nullopt;
    });
}

// A reply downloaded into a new file of the cache folder.
template <typename T>
QFuture<Result<QList<T>>> settleDownload(const Cache &cache, const QString &name,
    const std::shared_ptr<QTemporaryFile> &file, const Result<qint64> &downloaded, Parser<T> parse, quint64 generation)
{
    return QtConcurrent::run([cache, name, file, downloaded, parse, generation] {
        if (!downloaded)
            return oldListOr(*cache, name, parse, downloaded.error());
        return settleListFile(*cache, name, *file, parse, generation);
    });
}

// Takes the reply so that its last reference, and so its memory, goes on the pool too.
template <typename T>
QFuture<Result<QList<T>>> settleList(
    const Cache &cache, const QString &name, Result<QByteArray> &&reply, Parser<T> parse, quint64 generation)
{
    return QtConcurrent::run([cache, name, reply = std::move(reply), parse, generation] {
        return settleListReply<T>(*cache, name, reply, parse, generation);
    });
}

QFuture<Result<AccountInfo>> parseAccount(const QByteArray &bytes)
{
    return QtConcurrent::run([bytes] { return XtreamParse::account(bytes); });
}

QFuture<M3UCatalog> parsePlaylist(const QByteArray &bytes, const std::optional<QString> &sourceGuide)
{
    return QtConcurrent::run([bytes, sourceGuide] { return catalogFromBytes(bytes, sourceGuide); });
}

// The cached playlist, read in parts; none without a file of at most that age.
QFuture<std::optional<M3UCatalog>> readPlaylist(
    const Cache &cache, double maxAgeSecs, const std::optional<QString> &sourceGuide)
{
    return QtConcurrent::run([cache, maxAgeSecs, sourceGuide]() -> std::optional<M3UCatalog> {
        const std::unique_ptr<QFile> file = cache->open(playlistFile, maxAgeSecs);
        if (!file)
            return std::nullopt;
        return withGuide(PlaylistFile::read(*file), sourceGuide);
    });
}

struct Downloaded {
    M3UCatalog catalog;
    bool stored = false;
};

// The downloaded playlist's catalogue, and its file kept in place of the cached one only once it
// proved to hold something: a broken download must not replace a good copy.
QFuture<Downloaded> keepDownload(const Cache &cache, const std::shared_ptr<QTemporaryFile> &downloaded,
    const std::shared_ptr<PlaylistDownload> &read, const std::optional<QString> &sourceGuide, quint64 generation)
{
    return QtConcurrent::run([cache, downloaded, read, sourceGuide, generation] {
        Downloaded out { withGuide(read->finish(), sourceGuide) };
        out.stored = !isEmpty(out.catalog) && cache->replace(playlistFile, downloaded->fileName(), generation);
        return out;
    });
}

QFuture<std::optional<MovieInfo>> readMovieInfo(const Cache &cache, const QString &name)
{
    return QtConcurrent::run([cache, name]() -> std::optional<MovieInfo> {
        if (const std::optional<QByteArray> bytes = cache->read(name, movieInfoMaxAge))
            return XtreamParse::vodInfo(*bytes);
        return std::nullopt;
    });
}

// A details reply is stored only when it has the reply's shape: an empty or refusal object must
// not stand for the details until the file expires.
QFuture<Result<std::optional<MovieInfo>>> keepMovieInfo(
    const Cache &cache, const QString &name, const QByteArray &bytes, quint64 generation)
{
    return QtConcurrent::run([cache, name, bytes, generation]() -> Result<std::optional<MovieInfo>> {
        if (!ReplyShape::isMovieInfo(bytes))
            return NuvoError::unexpectedResponse();
        cache->write(name, bytes, generation);
        return XtreamParse::vodInfo(bytes);
    });
}

// A cached file that is not a details object is passed over, as for movie details.
QFuture<std::optional<SeriesDetails>> readSeriesInfo(const Cache &cache, const QString &name)
{
    return QtConcurrent::run([cache, name]() -> std::optional<SeriesDetails> {
        const std::optional<QByteArray> bytes = cache->read(name, seriesInfoMaxAge);
        if (!bytes || !ReplyShape::isSeriesInfo(*bytes))
            return std::nullopt;
        return XtreamParse::seriesInfo(*bytes);
    });
}

QFuture<Result<SeriesDetails>> keepSeriesInfo(
    const Cache &cache, const QString &name, const QByteArray &bytes, quint64 generation)
{
    return QtConcurrent::run([cache, name, bytes, generation]() -> Result<SeriesDetails> {
        if (!ReplyShape::isSeriesInfo(bytes))
            return NuvoError::unexpectedResponse();
        cache->write(name, bytes, generation);
        return XtreamParse::seriesInfo(bytes);
    });
}

// What differs between the movie and the series lists: cache files, player API actions, parsers
// and the playlist catalogue's parts.
template <typename T> struct Side;

template <> struct Side<Movie> {
    static constexpr QStringView categoriesFile = u"vod_categories.json";
    static constexpr QStringView categoriesAction = u"get_vod_categories";
    static constexpr QStringView filePrefix = u"vod_";
    static constexpr QStringView itemsAction = u"get_vod_streams";
    static constexpr Parser<Movie> parse = &XtreamParse::vodStreams;
    static constexpr QList<Category> M3UCatalog::*categoriesPart = &M3UCatalog::vodCategories;
    static constexpr QList<Movie> M3UCatalog::*itemsPart = &M3UCatalog::movies;
};

template <> struct Side<Series> {
    static constexpr QStringView categoriesFile = u"series_categories.json";
    static constexpr QStringView categoriesAction = u"get_series_categories";
    static constexpr QStringView filePrefix = u"series_";
    static constexpr QStringView itemsAction = u"get_series";
    static constexpr Parser<Series> parse = &XtreamParse::series;
    static constexpr QList<Category> M3UCatalog::*categoriesPart = &M3UCatalog::seriesCategories;
    static constexpr QList<Series> M3UCatalog::*itemsPart = &M3UCatalog::series;
};

template <typename T> QList<T> inCategory(const QList<T> &items, const QString &categoryId)
{
    QList<T> out;
    for (const T &item : items) {
        if (item.categoryId == categoryId)
            out.append(item);
    }
    return out;
}

} // namespace

std::shared_ptr<Repository> Repository::create(
    const Source &source, HTTPClient &http, const std::optional<QString> &cacheBase)
{
    return std::make_shared<Repository>(Private(), source, http, cacheBase);
}

Repository::Repository(Private, const Source &source, HTTPClient &http, const std::optional<QString> &cacheBase)
    : m_source(source)
    , m_http(http)
    , m_cache(std::make_shared<GuardedCache>(DiskCache(source.cacheKey(), cacheBase)))
{
    if (const XtreamAccount *account = source.xtreamAccount())
        m_xtream = XtreamClient { *account, &http };
}

Repository::XtreamList Repository::request(
    const QString &file, const QString &action, double timeoutSecs, const std::optional<QString> &categoryId)
{
    XtreamList list { file, action, {}, timeoutSecs };
    if (categoryId)
        list.params = param(u"category_id"_s, *categoryId);
    return list;
}

QString Repository::cacheDirectory() const
{
    return m_cache->directory();
}

bool Repository::isDemo() const
{
    return m_source.kind() == Source::Kind::Demo;
}

bool Repository::isXtream() const
{
    return m_xtream.has_value();
}

void Repository::clearCache()
{
    m_cache->clear();
    // Large lists are freed on the pool rather than here, on the GUI thread.
    Disposal::later(std::make_tuple(std::exchange(m_playlist, std::nullopt), std::exchange(m_liveCache, std::nullopt),
        std::exchange(m_movies, {}), std::exchange(m_series, {})));
    m_xmltv.reset();
    m_epg.clear();
}

Repository::~Repository()
{
    Disposal::later(std::make_tuple(
        std::move(m_playlist), std::move(m_liveCache), std::move(m_movies), std::move(m_series), std::move(m_epg)));
}

QCoro::Task<Result<std::optional<AccountInfo>>> Repository::checkAccount()
{
    auto self = shared_from_this();
    if (!m_xtream)
        co_return std::optional<AccountInfo>();
    const Result<QByteArray> reply = co_await m_xtream->get(std::nullopt, {}, 15);
    if (!reply)
        co_return reply.error();
    QFuture<Result<AccountInfo>> parsing = parseAccount(reply.value());
    const Result<AccountInfo> info = co_await parsing;
    if (!info)
        co_return info.error();
    if (!info.value().authenticated)
        co_return NuvoError::authRefused();
    m_account = info.value();
    // An absent status counts as active; the provider's word is reported as sent.
    const std::optional<QString> &status = info.value().status;
    if (status && status->toLower() != u"active"_s)
        co_return NuvoError::accountInactive(*status);
    co_return std::optional<AccountInfo>(info.value());
}

QCoro::Task<Result<LiveCatalog>> Repository::live(bool force)
{
    auto self = shared_from_this();
    if (!force && m_liveCache)
        co_return copyOf(*m_liveCache);
    const quint64 generation = m_cache->generation();
    if (isXtream())
        co_return co_await xtreamLive(force, generation);
    const Result<M3UCatalog> catalog = co_await loadPlaylist(force, generation);
    if (!catalog)
        co_return catalog.error();
    m_liveCache = LiveCatalog { catalog.value().liveCategories, catalog.value().live };
    co_return copyOf(*m_liveCache);
}

QCoro::Task<Result<LiveCatalog>> Repository::xtreamLive(bool force, quint64 generation)
{
    const Result<QList<Category>> categories = co_await cached<Category>(
        request(u"live_categories.json"_s, u"get_live_categories"_s, 45), force, &categoryList, generation);
    if (!categories)
        co_return categories.error();
    const Result<QList<LiveChannel>> channels
        = co_await cached<LiveChannel>(request(u"live_streams.json"_s, u"get_live_streams"_s, 90), force,
            Parser<LiveChannel>(&XtreamParse::liveStreams), generation);
    if (!channels)
        co_return channels.error();
    LiveCatalog catalog { categories.value(), channels.value() };
    addOtherCategory(catalog);
    m_liveCache = catalog;
    co_return catalog;
}

template <> Repository::Shelf<Movie> &Repository::shelf<Movie>()
{
    return m_movies;
}

template <> Repository::Shelf<Series> &Repository::shelf<Series>()
{
    return m_series;
}

template <typename T> QCoro::Task<Result<QList<Category>>> Repository::categoriesOf(bool force)
{
    auto self = shared_from_this();
    std::optional<QList<Category>> &kept = shelf<T>().categories;
    if (!force && kept)
        co_return copyOf(*kept);
    Result<QList<Category>> result
        = co_await list<Category>(request(Side<T>::categoriesFile.toString(), Side<T>::categoriesAction.toString(), 45),
            force, &categoryList, Side<T>::categoriesPart, force, m_cache->generation());
    if (result)
        kept = result.value();
    co_return result;
}

template <typename T> QCoro::Task<Result<QList<T>>> Repository::inCategoryOf(QString categoryId, bool force)
{
    auto self = shared_from_this();
    QHash<QString, QList<T>> &kept = shelf<T>().byCategory;
    if (!force && kept.contains(categoryId))
        co_return kept.value(categoryId);
    const QString file = Side<T>::filePrefix.toString() + categoryId + u".json"_s;
    Result<QList<T>> result = co_await list<T>(request(file, Side<T>::itemsAction.toString(), 90, categoryId), force,
        Side<T>::parse, Side<T>::itemsPart, false, m_cache->generation());
    if (!result)
        co_return result;
    if (!isXtream())
        result = inCategory(result.value(), categoryId);
    // The list it replaces may be a whole catalogue: it is freed on the pool.
    if (const auto old = kept.find(categoryId); old != kept.end())
        Disposal::later(std::exchange(*old, result.value()));
    else
        kept.insert(categoryId, result.value());
    co_return result;
}

template <typename T> QCoro::Task<Result<QList<T>>> Repository::allOf(bool force)
{
    auto self = shared_from_this();
    std::optional<QList<T>> &kept = shelf<T>().all;
    if (!force && kept)
        co_return copyOf(*kept);
    const QString file = Side<T>::filePrefix.toString() + u"all.json"_s;
    Result<QList<T>> result = co_await list<T>(request(file, Side<T>::itemsAction.toString(), 180), force,
        Side<T>::parse, Side<T>::itemsPart, false, m_cache->generation());
    if (result) {
        if (kept)
            Disposal::later(std::move(*kept));
        kept = result.value();
    }
    co_return result;
}

QCoro::Task<Result<QList<Category>>> Repository::vodCategories(bool force)
{
    return categoriesOf<Movie>(force);
}

QCoro::Task<Result<QList<Movie>>> Repository::movies(QString categoryId, bool force)
{
    return inCategoryOf<Movie>(std::move(categoryId), force);
}

QCoro::Task<Result<QList<Movie>>> Repository::allMovies(bool force)
{
    return allOf<Movie>(force);
}

QCoro::Task<Result<QList<Category>>> Repository::seriesCategories(bool force)
{
    return categoriesOf<Series>(force);
}

QCoro::Task<Result<QList<Series>>> Repository::series(QString categoryId, bool force)
{
    return inCategoryOf<Series>(std::move(categoryId), force);
}

QCoro::Task<Result<QList<Series>>> Repository::allSeries(bool force)
{
    return allOf<Series>(force);
}

template <typename T>
QCoro::Task<Result<QList<T>>> Repository::list(
    XtreamList request, bool force, Parser<T> parse, QList<T> M3UCatalog::*part, bool forcePlaylist, quint64 generation)
{
    if (isXtream())
        co_return co_await cached<T>(std::move(request), force, parse, generation);
    const Result<M3UCatalog> catalog = co_await loadPlaylist(forcePlaylist, generation);
    if (!catalog)
        co_return catalog.error();
    co_return catalog.value().*part;
}

template <typename T>
QCoro::Task<Result<QList<T>>> Repository::cached(XtreamList request, bool force, Parser<T> parse, quint64 generation)
{
    if (!force) {
        QFuture<std::optional<QList<T>>> reading = readList(m_cache, request.file, parse);
        const std::optional<QList<T>> fresh = co_await reading;
        if (fresh)
            co_return *fresh;
    }
    // Streamed into a file of the cache folder and read in place from there: a list of a hundred
    // thousand items never has its reply whole in memory. A cache cleared since the load began gets
    // no file, and a file that cannot be written (a full disk) costs only the copy on disk.
    const std::shared_ptr<QTemporaryFile> file
        = m_xtream && m_cache->generation() == generation ? m_cache->newFile(request.file) : nullptr;
    if (file) {
        const Result<qint64> downloaded
            = co_await m_xtream->download(request.action, request.params, request.timeoutSecs, file.get());
        if (downloaded || file->error() == QFileDevice::NoError) {
            QFuture<Result<QList<T>>> settling
                = settleDownload(m_cache, request.file, file, downloaded, parse, generation);
            co_return co_await settling;
        }
    }
    Result<QByteArray> reply = co_await raw(request.action, request.params, request.timeoutSecs);
    QFuture<Result<QList<T>>> settling = settleList(m_cache, request.file, std::move(reply), parse, generation);
    co_return co_await settling;
}

QCoro::Task<Result<QByteArray>> Repository::raw(QString action, QList<XtreamAccount::Param> params, double timeoutSecs)
{
    if (!m_xtream)
        co_return NuvoError::badAddress();
    co_return co_await m_xtream->get(action, params, timeoutSecs);
}

QCoro::Task<Result<M3UCatalog>> Repository::loadPlaylist(bool force, quint64 generation)
{
    if (isDemo())
        co_return Demo::catalog();
    if (!force && m_playlist)
        co_return copyOf(*m_playlist);
    if (isXtream())
        co_return M3UCatalog();
    if (!force) {
        QFuture<std::optional<M3UCatalog>> reading
            = readPlaylist(m_cache, playlistMaxAge, m_source.playlistSource()->epg);
        std::optional<M3UCatalog> fresh = co_await reading;
        if (fresh)
            co_return keepPlaylist(std::move(*fresh));
    }
    co_return co_await downloadPlaylist(generation);
}

QCoro::Task<Result<M3UCatalog>> Repository::downloadPlaylist(quint64 generation)
{
    const QUrl url(m_source.playlistSource()->url, QUrl::TolerantMode);
    if (!HTTPClient::isFetchable(url))
        co_return NuvoError::badAddress();
    // Streamed into the cache folder and parsed from there as it grows: a playlist of a hundred
    // megabytes never sits whole in memory. A cache cleared since the load began gets no file.
    const std::shared_ptr<QTemporaryFile> file
        = m_cache->generation() == generation ? m_cache->newFile(playlistFile) : nullptr;
    if (!file)
        co_return co_await fetchPlaylist(url, generation);
    const auto reading = std::make_shared<PlaylistDownload>(file);
    const Result<qint64> downloaded = co_await m_http.download(url, 120, reading->device(), HTTPClient::maxBodySize);
    if (!downloaded)
        reading->abandon();
    // A file that could not be written (a full disk) costs the copy on disk, not the playlist.
    if (!downloaded && file->error() != QFileDevice::NoError)
        co_return co_await fetchPlaylist(url, generation);
    if (!downloaded)
        co_return co_await oldPlaylist(downloaded.error());
    QFuture<Downloaded> keeping = keepDownload(m_cache, file, reading, m_source.playlistSource()->epg, generation);
    Downloaded kept = co_await keeping;
    if (kept.stored)
        file->setAutoRemove(false);
    co_return keepPlaylist(std::move(kept.catalog));
}

QCoro::Task<Result<M3UCatalog>> Repository::oldPlaylist(NuvoError failure)
{
    QFuture<std::optional<M3UCatalog>> reading
        = readPlaylist(m_cache, std::numeric_limits<double>::infinity(), m_source.playlistSource()->epg);
    std::optional<M3UCatalog> old = co_await reading;
    if (!old)
        co_return failure;
    co_return keepPlaylist(std::move(*old));
}

QCoro::Task<Result<M3UCatalog>> Repository::fetchPlaylist(QUrl url, quint64 generation)
{
    Result<QByteArray> bytes = co_await m_http.data(url, 120);
    if (!bytes)
        co_return co_await oldPlaylist(bytes.error());
    QFuture<M3UCatalog> parsing = parsePlaylist(bytes.value(), m_source.playlistSource()->epg);
    M3UCatalog parsed = co_await parsing;
    Result<M3UCatalog> catalog = keepPlaylist(std::move(parsed));
    if (catalog) {
        QFuture<void> writing = writeFile(m_cache, playlistFile, bytes.value(), generation);
        co_await writing;
    }
    Disposal::later(std::move(bytes));
    co_return catalog;
}

Result<M3UCatalog> Repository::keepPlaylist(M3UCatalog &&catalog)
{
    if (isEmpty(catalog))
        return NuvoError::emptyPlaylist();
    if (m_playlist)
        Disposal::later(std::move(*m_playlist));
    m_playlist = std::move(catalog);
    return *m_playlist;
}

QCoro::Task<Result<std::optional<MovieInfo>>> Repository::movieInfo(Movie movie)
{
    auto self = shared_from_this();
    if (isDemo()) {
        const QHash<QString, MovieInfo> demo = Demo::movieInfo();
        const auto found = demo.constFind(movie.id);
        co_return found == demo.cend() ? std::optional<MovieInfo>() : std::optional<MovieInfo>(*found);
    }
    if (!isXtream() || !movie.streamId || movie.url)
        co_return std::optional<MovieInfo>();
    co_return co_await xtreamMovieInfo(*movie.streamId, m_cache->generation());
}

QCoro::Task<Result<std::optional<MovieInfo>>> Repository::xtreamMovieInfo(QString streamId, quint64 generation)
{
    const QString file = u"vodinfo_"_s + streamId + u".json"_s;
    QFuture<std::optional<MovieInfo>> reading = readMovieInfo(m_cache, file);
    const std::optional<MovieInfo> fresh = co_await reading;
    if (fresh)
        co_return fresh;
    const Result<QByteArray> reply = co_await raw(u"get_vod_info"_s, param(u"vod_id"_s, streamId), 45);
    if (!reply)
        co_return reply.error();
    QFuture<Result<std::optional<MovieInfo>>> keeping = keepMovieInfo(m_cache, file, reply.value(), generation);
    co_return co_await keeping;
}

QCoro::Task<Result<SeriesDetails>> Repository::seriesDetails(Series series)
{
    auto self = shared_from_this();
    if (series.episodes)
        co_return M3U::details(series);
    Result<SeriesDetails> details = co_await xtreamSeriesDetails(series.seriesId, m_cache->generation());
    if (!details)
        co_return details;
    if (!details.value().plot)
        details.value().plot = series.plot;
    if (!details.value().cover)
        details.value().cover = series.cover;
    co_return details;
}

QCoro::Task<Result<SeriesDetails>> Repository::xtreamSeriesDetails(QString seriesId, quint64 generation)
{
    const QString file = u"seriesinfo_"_s + seriesId + u".json"_s;
    QFuture<std::optional<SeriesDetails>> reading = readSeriesInfo(m_cache, file);
    const std::optional<SeriesDetails> fresh = co_await reading;
    if (fresh)
        co_return *fresh;
    const Result<QByteArray> reply = co_await raw(u"get_series_info"_s, param(u"series_id"_s, seriesId), 45);
    if (!reply)
        co_return reply.error();
    QFuture<Result<SeriesDetails>> keeping = keepSeriesInfo(m_cache, file, reply.value(), generation);
    co_return co_await keeping;
}

void Repository::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

QDateTime Repository::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTimeUtc();
}
