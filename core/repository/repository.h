#pragma once

#include "catalog/category.h"
#include "catalog/livechannel.h"
#include "catalog/movie.h"
#include "catalog/movieinfo.h"
#include "catalog/programme.h"
#include "catalog/series.h"
#include "catalog/seriesdetails.h"
#include "common/result.h"
#include "io/readprogress.h"
#include "m3u/m3ucatalog.h"
#include "repository/guardedcache.h"
#include "repository/livecatalog.h"
#include "source/source.h"
#include "xtream/accountinfo.h"
#include "xtream/xtreamclient.h"

#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// Serves the catalogue of one source: from memory, else a fresh file of the source's disk cache,
// else the network, else (lists and playlist only) a cached file of any age.
//
// Lives on the thread of its HTTP client (the GUI thread) and is only called there; downloads are
// awaited and parsing runs on the thread pool. Always owned through a shared_ptr: every running
// operation holds one, so the owner may drop the repository while a load is under way and the
// load still ends cleanly (its result then goes to a caller that ignores it).
class Repository : public std::enable_shared_from_this<Repository>
{
    struct Private {
        explicit Private() = default;
    };

public:
    // Nothing is read or fetched. `cacheBase` replaces the user's caches folder (tests).
    [[nodiscard]] static std::shared_ptr<Repository> create(
        const Source &source, HTTPClient &http, const std::optional<QString> &cacheBase = std::nullopt);
    Repository(Private, const Source &source, HTTPClient &http, const std::optional<QString> &cacheBase);
    ~Repository();
    Repository(const Repository &) = delete;
    Repository &operator=(const Repository &) = delete;

    [[nodiscard]] const Source &source() const { return m_source; }
    // The last information read by checkAccount.
    [[nodiscard]] const std::optional<AccountInfo> &account() const { return m_account; }
    // The folder of the source's cached replies.
    [[nodiscard]] QString cacheDirectory() const;

    // Forgets every list and guide in memory and deletes the disk folder. Loads under way still
    // store their results in memory when they end, but none of them writes to disk any more.
    void clearCache();

    // Always asks the network. Absent for a playlist or demo source.
    [[nodiscard]] QCoro::Task<Result<std::optional<AccountInfo>>> checkAccount();

    [[nodiscard]] QCoro::Task<Result<LiveCatalog>> live(bool force);
    [[nodiscard]] QCoro::Task<Result<QList<Category>>> vodCategories(bool force);
    [[nodiscard]] QCoro::Task<Result<QList<Movie>>> movies(QString categoryId, bool force);
    [[nodiscard]] QCoro::Task<Result<QList<Movie>>> allMovies(bool force);
    [[nodiscard]] QCoro::Task<Result<std::optional<MovieInfo>>> movieInfo(Movie movie);
    [[nodiscard]] QCoro::Task<Result<QList<Category>>> seriesCategories(bool force);
    [[nodiscard]] QCoro::Task<Result<QList<Series>>> series(QString categoryId, bool force);
    [[nodiscard]] QCoro::Task<Result<QList<Series>>> allSeries(bool force);
    [[nodiscard]] QCoro::Task<Result<SeriesDetails>> seriesDetails(Series series);

    // The channel's guide; never fails, empty when no guide is known.
    [[nodiscard]] QCoro::Task<QList<Programme>> programmes(LiveChannel channel);

    // The clock of the guide's ages and windows (tests move it).
    void setClock(std::function<QDateTime()> clock);

private:
    // One Xtream list: its cache file and its request.
    struct XtreamList {
        QString file;
        QString action;
        QList<XtreamAccount::Param> params;
        double timeoutSecs = 0;
    };
    struct ShortGuide {
        QDateTime at;
        QList<Programme> list;
    };
    using Guide = QHash<QString, QList<Programme>>;

    [[nodiscard]] static XtreamList request(const QString &file, const QString &action, double timeoutSecs,
        const std::optional<QString> &categoryId = std::nullopt);

    // The cache rule of the Xtream lists, and their parse. In these helpers `generation` is the
    // cache generation when the caller's operation began: once the cache has been cleared since,
    // the operation's downloads are no longer written to disk.
    template <typename T>
    QCoro::Task<Result<QList<T>>> cached(XtreamList request, bool force,
        QList<T> (*parse)(const QByteArray &, const ReadProgress &), quint64 generation);
    template <typename T>
    QCoro::Task<Result<QList<T>>> list(XtreamList request, bool force,
        QList<T> (*parse)(const QByteArray &, const ReadProgress &), QList<T> M3UCatalog::*part, bool forcePlaylist,
        quint64 generation);

    // The movie and the series side of the catalogue keep the same three kinds of list, each in
    // memory once loaded; `Side<T>` (repository.cpp) names their files, actions and parsers.
    template <typename T> struct Shelf {
        std::optional<QList<Category>> categories;
        QHash<QString, QList<T>> byCategory;
        std::optional<QList<T>> all;
    };
    template <typename T> Shelf<T> &shelf();
    template <typename T> QCoro::Task<Result<QList<Category>>> categoriesOf(bool force);
    template <typename T> QCoro::Task<Result<QList<T>>> inCategoryOf(QString categoryId, bool force);
    template <typename T> QCoro::Task<Result<QList<T>>> allOf(bool force);

    QCoro::Task<Result<LiveCatalog>> xtreamLive(bool force, quint64 generation);
    QCoro::Task<Result<M3UCatalog>> loadPlaylist(bool force, quint64 generation);
    QCoro::Task<Result<M3UCatalog>> downloadPlaylist(quint64 generation);
    // The download held in memory, where the cache folder takes no file.
    QCoro::Task<Result<M3UCatalog>> fetchPlaylist(QUrl url, quint64 generation);
    // The cached playlist of any age in place of a failed download, else the failure.
    QCoro::Task<Result<M3UCatalog>> oldPlaylist(NuvoError failure);
    // The catalogue kept in memory; a playlist with nothing in it is an error.
    Result<M3UCatalog> keepPlaylist(M3UCatalog &&catalog);
    QCoro::Task<Result<QByteArray>> raw(QString action, QList<XtreamAccount::Param> params, double timeoutSecs);
    QCoro::Task<Result<std::optional<MovieInfo>>> xtreamMovieInfo(QString streamId, quint64 generation);
    QCoro::Task<Result<SeriesDetails>> xtreamSeriesDetails(QString seriesId, quint64 generation);

    QCoro::Task<QList<Programme>> shortGuide(QString streamId);
    QCoro::Task<> loadXMLTVIfNeeded();
    QCoro::Task<> fetchXMLTV();

    [[nodiscard]] QDateTime now() const;
    [[nodiscard]] bool isXtream() const;
    [[nodiscard]] bool isDemo() const;

    Source m_source;
    HTTPClient &m_http;
    std::shared_ptr<GuardedCache> m_cache;
    std::optional<XtreamClient> m_xtream;
    std::optional<AccountInfo> m_account;
    std::optional<M3UCatalog> m_playlist;
    std::optional<LiveCatalog> m_liveCache;
    Shelf<Movie> m_movies;
    Shelf<Series> m_series;
    QHash<QString, ShortGuide> m_epg;
    QHash<QString, QFuture<QList<Programme>>> m_epgInFlight;
    std::optional<Guide> m_xmltv;
    std::optional<QFuture<void>> m_xmltvTask;
    std::function<QDateTime()> m_clock;
};
