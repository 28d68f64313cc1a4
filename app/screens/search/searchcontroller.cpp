/*
 * Searches channels, movies and series by name while the user types, keeping the heavy work on
 * pool threads. A changed query restarts a timer; when it fires, search takes a snapshot of the
 * shared indexes, matches on a worker and publishes through setResults. The first real search also
 * starts loadCatalogs, which schedules another search once movies and series are indexed. The
 * channel index is built by whichever search finds none, and a generation counter keeps one built
 * from an outdated catalogue from being stored. Both coroutines can outlive the controller, so
 * they check a QPointer after waiting.
 */
#include "searchcontroller.h"

#include "appmodel.h"
#include "common/disposal.h"
#include "repository/repository.h"
#include "text/texttools.h"
#include "text/tr.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace
{

// Ids of the categories to leave out, kept apart for movies and series because each index is built
// with its own set.
struct HiddenCategories {
    QSet<QString> vod;
    QSet<QString> series;
};

// A failed result gives an empty set, the same as a list without adult categories.
QSet<QString> adultIds(const Result<QList<Category>> &categories)
{
    QSet<QString> ids;
    if (categories.ok()) {
        for (const Category &category : categories.value()) {
            if (category.isAdult)
                ids.insert(category.id);
        }
    }
    return ids;
}

// The movie and series categories the hide-adult setting hides; a failed fetch hides nothing.
QCoro::Task<HiddenCategories> hiddenCategories(std::shared_ptr<Repository> repo, bool hideAdult)
{
    HiddenCategories hidden;
    // With the setting off, neither category list is fetched.
    if (!hideAdult)
        co_return hidden;
    // The repository is a by-value parameter, so the coroutine holds its own reference while it is
    // suspended.
    const Result<QList<Category>> vod = co_await repo->vodCategories(false);
    hidden.vod = adultIds(vod);
    const Result<QList<Category>> series = co_await repo->seriesCategories(false);
    hidden.series = adultIds(series);
    co_return hidden;
}

// Carries both finished indexes from the worker back to loadCatalogs.
struct Catalogs {
    std::shared_ptr<const MovieIndex> movies;
    std::shared_ptr<const SeriesIndex> series;
};

// Brings the channel index back along with the results, so one built during the job can be kept
// for later searches.
struct Matched {
    std::shared_ptr<const ChannelIndex> channels;
    SearchResults results;
};

} // namespace

SearchController::SearchController(QObject *parent)
    : SearchController(AppModel::instance(), parent)
{
}

SearchController::SearchController(AppModel *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_channelModel(new ChannelListModel(app, this))
    , m_movieModel(new CatalogItemModel(app, this))
    , m_seriesModel(new CatalogItemModel(app, this))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMs);
    connect(&m_debounce, &QTimer::timeout, this, [this] { search(m_pending); });
    // Each of these three signals can change which channels are visible, so the index built from
    // the old list is dropped. The next search builds a new one.
    connect(m_app, &AppModel::liveChanged, this, &SearchController::forgetChannels);
    connect(m_app, &AppModel::sourceChanged, this, &SearchController::forgetChannels);
    connect(m_app->settings(), &SettingsStore::hideAdultChanged, this, &SearchController::forgetChannels);
}

SearchController::~SearchController() = default;

QVariantMap SearchController::texts()
{
    return {
        { QStringLiteral("title"), Tr::pick(QStringLiteral("Recherche"), QStringLiteral("Search")) },
        { QStringLiteral("placeholder"),
            Tr::pick(QStringLiteral("Chaînes, films, séries"), QStringLiteral("Channels, movies, series")) },
        { QStringLiteral("promptTitle"), Tr::pick(QStringLiteral("Rechercher"), QStringLiteral("Search")) },
        { QStringLiteral("promptMessage"),
            Tr::pick(
                QStringLiteral("Une chaîne, un film, une série… Les accents et les majuscules n'ont pas d'importance."),
                QStringLiteral("A channel, a movie, a series… Accents and capital letters don't matter.")) },
        { QStringLiteral("loading"),
            Tr::pick(
                QStringLiteral("Recherche dans tout le catalogue…"), QStringLiteral("Searching the whole catalog…")) },
        { QStringLiteral("emptyTitle"), Tr::pick(QStringLiteral("Aucun résultat"), QStringLiteral("No results")) },
        { QStringLiteral("emptyMessage"),
            Tr::pick(QStringLiteral("Essaie avec un autre mot."), QStringLiteral("Try another word.")) },
        { QStringLiteral("channels"), Tr::pick(QStringLiteral("Chaînes"), QStringLiteral("Channels")) },
        { QStringLiteral("movies"), Tr::pick(QStringLiteral("Films"), QStringLiteral("Movies")) },
        { QStringLiteral("series"), Tr::pick(QStringLiteral("Séries"), QStringLiteral("Series")) },
        { QStringLiteral("loadingLine"),
            Tr::pick(QStringLiteral("Recherche dans les films et les séries…"),
                QStringLiteral("Searching movies and series…")) },
    };
}

void SearchController::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    Q_EMIT queryChanged();
    // Runs without waiting for the timer, so a text that has become too short brings the prompt
    // back at once.
    updateDisplay();
    scheduleSearch();
}

QString SearchController::categoryName(const QVariant &channel) const
{
    // The value comes from QML and may hold something other than a channel; that gives an empty
    // name.
    if (!channel.canConvert<LiveChannel>())
        return {};
    return m_app->categoryName(channel.value<LiveChannel>().categoryId).value_or(QString());
}

void SearchController::playChannel(int row)
{
    // The row may come from a view that is behind the current results, so it is checked against
    // them before indexing.
    if (row >= 0 && row < m_results.channels.size())
        m_app->play(m_results.channels[row], m_results.channels);
}

// Only the last text typed within the delay is searched.
void SearchController::scheduleSearch()
{
    m_pending = m_query;
    // Starting a running timer restarts it: letters typed at 0 and 100 ms give a single search at
    // 350 ms.
    m_debounce.start();
}

QCoro::Task<> SearchController::search(QString text)
{
    // The text is taken by value because m_pending may change while this coroutine is suspended,
    // and the comparison at the end needs the text this search began with.
    const QStringList words = TextTools::queryWords(text);
    if (SearchMatcher::isTooShort(text) || words.isEmpty()) {
        // Clears the old rows directly, with no job started.
        setResults({});
        co_return;
    }
    // Not awaited: this search goes on with the indexes at hand, so channels can appear before
    // movies and series are ready. The two flags prevent a second load, while a call that found no
    // repository sets neither and is tried again by the next search.
    if (!m_catalogsLoaded && !m_loadingCatalogs)
        loadCatalogs();
    Q_EMIT searchStarted(text);

    // The controller may be destroyed while the job runs, so no member is touched after the wait
    // until this pointer has been checked.
    QPointer self(this);
    // Copies shared pointers, not indexes. The worker's references keep them alive even if the
    // controller replaces its own meanwhile.
    SearchSnapshot snapshot { m_channels, m_movies, m_series };
    QList<LiveChannel> channels;
    // The list is read from the app model here, before the job starts, so the worker only handles
    // its own copy. An existing index makes it unnecessary.
    if (!snapshot.channels)
        channels = m_app->visibleChannels(std::nullopt);
    // Remembered to notice a forgetChannels during the job: if this is 3 and the counter has
    // reached 4 afterwards, the index built here belongs to an old list and isn't stored.
    const quint64 generation = m_channelsGeneration;
    auto job = QtConcurrent::run([snapshot = std::move(snapshot), words, channels = std::move(channels)]() mutable {
        if (!snapshot.channels)
            snapshot.channels = ChannelIndex::build(std::move(channels));
        return Matched { snapshot.channels, SearchMatcher::match(snapshot, words) };
    });
    Matched matched = co_await job;
    // Out of the job's store: a channel index built for a catalogue gone since is freed on the pool.
    (void)job.takeResult();
    // The order of the tests matters: the members are read only if the controller still exists.
    // When an index is already stored, this one is just an extra reference to let go.
    if (!self || m_channels || generation != m_channelsGeneration)
        Disposal::later(std::exchange(matched.channels, {}));
    if (!self)
        co_return;
    // Of several overlapping searches that each built an index, the first to finish stores its own
    // and the later ones find the place taken.
    if (!m_channels && generation == m_channelsGeneration)
        m_channels = matched.channels;
    // The field moved on: these results belong to a text no longer there.
    if (m_query == text)
        setResults(std::move(matched.results));
}

QCoro::Task<> SearchController::loadCatalogs()
{
    const std::shared_ptr<Repository> repo = m_app->repo();
    if (!repo)
        co_return;
    QPointer self(this);
    // Read before the first wait, because m_app can't be reached through this object once it has
    // been destroyed.
    const bool hideAdult = m_app->settings()->hideAdult();
    setLoadingCatalogs(true);
    // Both requests are created before either is awaited, so the series don't have to wait for the
    // movies to finish.
    auto moviesTask = repo->allMovies(false);
    auto seriesTask = repo->allSeries(false);
    Result<QList<Movie>> movies = co_await std::move(moviesTask);
    Result<QList<Series>> series = co_await std::move(seriesTask);
    const HiddenCategories hidden = co_await hiddenCategories(repo, hideAdult);
    // A failed catalogue simply finds nothing.
    QList<Movie> movieList = movies.ok() ? std::move(movies).value() : QList<Movie>();
    QList<Series> seriesList = series.ok() ? std::move(series).value() : QList<Series>();
    // Indexing whole catalogues is left to the pool; the lists are moved into the job rather than
    // copied.
    auto job
        = QtConcurrent::run([movieList = std::move(movieList), seriesList = std::move(seriesList), hidden]() mutable {
              return Catalogs {
                  MovieIndex::build(std::move(movieList), hidden.vod),
                  SeriesIndex::build(std::move(seriesList), hidden.series),
              };
          });
    Catalogs catalogs = co_await job;
    (void)job.takeResult();
    // The indexes have no owner left, so they are handed over for disposal and no member is
    // touched.
    if (!self) {
        Disposal::later(std::move(catalogs));
        co_return;
    }
    // Puts the new indexes in place and hands the previous ones over for disposal in one step. On
    // a first load the previous ones are null.
    Disposal::later(std::make_tuple(
        std::exchange(m_movies, std::move(catalogs.movies)), std::exchange(m_series, std::move(catalogs.series))));
    setLoadingCatalogs(false);
    m_catalogsLoaded = true;
    Q_EMIT catalogsLoadedChanged();
    // Earlier searches ran without these movies and series, so the current text is searched again,
    // through the usual delay.
    scheduleSearch();
}

void SearchController::setResults(SearchResults results)
{
    // Stored before the models and signals, because updateDisplay at the end tests m_results for
    // emptiness.
    m_results = std::move(results);
    m_channelModel->setChannels(m_results.channels);
    m_movieModel->setMovies(m_results.movies);
    m_seriesModel->setSeries(m_results.series);
    Q_EMIT resultsChanged();
    updateDisplay();
}

void SearchController::setLoadingCatalogs(bool loading)
{
    if (loading == m_loadingCatalogs)
        return;
    m_loadingCatalogs = loading;
    Q_EMIT loadingCatalogsChanged();
    // The same empty result shows as Loading or NoResults depending on this flag, so the display
    // has to be recomputed.
    updateDisplay();
}

void SearchController::forgetChannels()
{
    // The index of a whole live catalogue: freed on the pool.
    Disposal::later(std::exchange(m_channels, {}));
    // Emptying m_channels isn't enough: a job already running could still put its outdated index
    // there. The new number makes that search discard it.
    ++m_channelsGeneration;
}

void SearchController::updateDisplay()
{
    // Results stands unless a test below replaces it, so channels already found stay visible while
    // movies and series are loading. A text that is too short gives Prompt even if old results are
    // still held.
    Display display = Display::Results;
    if (SearchMatcher::isTooShort(m_query))
        display = Display::Prompt;
    else if (m_results.isEmpty())
        display = m_loadingCatalogs ? Display::Loading : Display::NoResults;
    if (display == m_display)
        return;
    m_display = display;
    Q_EMIT displayChanged();
}
