/*
 * Builds the home screen from the library, the live channels and the catalogue rows of
 * HomeRowsLoader. wire() connects their signals to updateLibraryRows(), updateChannels() and
 * updateHero(), which recompute from current data and fill the models or the stored maps. The hero
 * is chosen by priority: something to resume, then a favourite or recent channel, then a movie
 * with a poster. The catalogue rows are requested by loadRows(), which the constructor does not
 * call.
 */
#include "homecontroller.h"

#include "appmodel.h"
#include "homerules.h"
#include "kitrules.h"
#include "text/tr.h"

namespace
{
QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}
} // namespace

HomeController::HomeController(QObject *parent)
    : HomeController(
        AppModel::instance(), [] { return QDateTime::currentDateTime(); }, parent)
{
}

HomeController::HomeController(AppModel *app, std::function<QDateTime()> clock, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_clock(std::move(clock))
    , m_rows(new HomeRowsLoader(app, this))
    , m_myChannels(new ChannelListModel(app, this))
    , m_recentChannels(new ChannelListModel(app, this))
    , m_liveChannels(new ChannelListModel(app, this))
    , m_latestMovies(new CatalogItemModel(app, this))
    , m_featuredSeries(new CatalogItemModel(app, this))
    , m_favoriteMovies(new CatalogItemModel(app, this))
    , m_favoriteSeries(new CatalogItemModel(app, this))
{
    wire();
    // The signals report later changes, so the current state is read once by hand after they are
    // connected.
    updateLibraryRows();
    updateChannels();
    updateHero();
}

void HomeController::wire()
{
    connect(m_app, &AppModel::libraryChanged, this, [this] {
        updateLibraryRows();
        updateChannels();
        updateHero();
    });
    // liveChanged is also in the next loop: here it refreshes the channel rows and the hero, there
    // liveState.
    for (auto signal : { &AppModel::liveChanged, &AppModel::settingsChanged }) {
        connect(m_app, signal, this, [this] {
            updateChannels();
            updateHero();
        });
    }
    for (auto signal : { &AppModel::liveLoadingChanged, &AppModel::liveErrorChanged, &AppModel::liveChanged })
        connect(m_app, signal, this, &HomeController::liveStateChanged);
    for (auto signal : { &AppModel::accountChanged, &AppModel::languageChanged })
        connect(m_app, signal, this, &HomeController::headerChanged);
    // Queued: the rows load once the app model has finished taking the new source.
    connect(m_app, &AppModel::sourceChanged, this, &HomeController::loadRows, Qt::QueuedConnection);
    // m_heroChannelId is empty unless the hero is a live channel, so guides of other channels
    // cause no rebuild.
    connect(m_app, &AppModel::programmesChanged, this, [this](const QString &id) {
        if (id == m_heroChannelId)
            updateHero();
    });
    // The model is filled before rowsChanged, and the hero is rebuilt since it may fall back to
    // one of these movies.
    connect(m_rows, &HomeRowsLoader::moviesChanged, this, [this] {
        m_latestMovies->setMovies(m_rows->latestMovies());
        Q_EMIT rowsChanged();
        updateHero();
    });
    connect(m_rows, &HomeRowsLoader::seriesChanged, this,
        [this] { m_featuredSeries->setSeries(m_rows->featuredSeries()); });
}

QString HomeController::greeting() const
{
    return HomeRules::greeting(m_clock().time().hour());
}

// Without an account the rule receives nullopt for the days left. badgeUrgent() repeats the same
// computation, so change both together.
QString HomeController::badgeText() const
{
    const auto &account = m_app->account();
    const auto badge = HomeRules::subscriptionBadge(account ? account->daysLeft(m_clock()) : std::nullopt);
    return badge ? badge->text : QString();
}

bool HomeController::badgeUrgent() const
{
    const auto &account = m_app->account();
    const auto badge = HomeRules::subscriptionBadge(account ? account->daysLeft(m_clock()) : std::nullopt);
    return badge && badge->urgent;
}

// The loader has no group name until a movie category has been applied; the generic title stands
// in until then.
QString HomeController::moviesTitle() const
{
    return m_rows->moviesGroup().value_or(Tr::pick(QStringLiteral("Films"), QStringLiteral("Movies")));
}

// Channels already present hide both states, so a refresh that is loading or fails shows no block.
// Loading outranks an error, so a retry shows progress even if the earlier error is still set.
QString HomeController::liveState() const
{
    if (m_app->hasLive())
        return QString();
    if (m_app->liveLoading())
        return QStringLiteral("loading");
    if (m_app->liveError())
        return QStringLiteral("error");
    return QString();
}

QString HomeController::liveError() const
{
    return m_app->liveErrorText();
}

void HomeController::updateLibraryRows()
{
    const LibraryData &library = m_app->library()->data();
    QVariantList items;
    for (const ContentRef &ref : library.continueWatching(HomeRules::continueLimit)) {
        // A missing fraction becomes an invalid QVariant, which QML sees as undefined, instead of
        // a misleading 0.
        const auto progress = HomeRules::resumeFraction(library, ref.id);
        items.append(QVariantMap {
            { QStringLiteral("id"), ref.id },
            { QStringLiteral("title"), HomeRules::resumeTitle(ref) },
            { QStringLiteral("subtitle"), optionalText(HomeRules::resumeSubtitle(ref, library)) },
            { QStringLiteral("image"), optionalText(ref.image) },
            { QStringLiteral("progress"), progress ? QVariant(*progress) : QVariant() },
        });
    }
    // The maps are compared by value, so a library change that leaves this row alike does not make
    // the view rebuild it.
    if (items != m_resumeItems) {
        m_resumeItems = items;
        Q_EMIT resumeChanged();
    }
    // The favourites are made from the library's references, so no repository request is needed
    // here.
    QList<Movie> movies;
    for (const ContentRef &ref : library.favoritesOf(ContentKind::Movie))
        movies.append(Movie::fromRef(ref));
    m_favoriteMovies->setMovies(movies);
    QList<Series> series;
    for (const ContentRef &ref : library.favoritesOf(ContentKind::Series))
        series.append(Series::fromRef(ref));
    m_favoriteSeries->setSeries(series);
}

void HomeController::updateChannels()
{
    const QList<LiveChannel> favorites = m_app->favoriteChannels();
    const QList<LiveChannel> recent = m_app->recentChannels();
    m_myChannels->setChannels(favorites);
    m_recentChannels->setChannels(HomeRules::recentNotFavorite(recent, favorites));
    // Every library change lands here (a position saved every few seconds while playing): the whole
    // catalogue is walked only when the first channels are actually shown.
    m_liveChannels->setChannels(HomeRules::discovers(favorites, recent)
            ? HomeRules::discoverChannels(favorites, recent, m_app->visibleChannels(std::nullopt))
            : QList<LiveChannel>());
}

std::optional<LiveChannel> HomeController::heroChannel() const
{
    QList<LiveChannel> channels = m_app->favoriteChannels();
    if (channels.isEmpty())
        channels = m_app->recentChannels();
    return channels.isEmpty() ? std::nullopt : std::optional(channels.first());
}

// heroAction() reads kind and id back from this map, so these keys and the kind's value must stay
// in step with it.
QVariantMap HomeController::resumeHero(const ContentRef &ref) const
{
    const LibraryData &library = m_app->library()->data();
    const auto progress = HomeRules::resumeFraction(library, ref.id);
    const bool episode = ref.kind == ContentKind::Episode;
    return {
        { QStringLiteral("kind"), QStringLiteral("resume") },
        { QStringLiteral("id"), ref.id },
        { QStringLiteral("eyebrow"),
            episode ? Tr::pick(QStringLiteral("Reprendre la série"), QStringLiteral("Resume series"))
                    : Tr::pick(QStringLiteral("Reprendre"), QStringLiteral("Resume")) },
        { QStringLiteral("title"), HomeRules::resumeTitle(ref) },
        { QStringLiteral("subtitle"), optionalText(HomeRules::resumeSubtitle(ref, library)) },
        { QStringLiteral("image"), optionalText(ref.image) },
        { QStringLiteral("fitImage"), false },
        { QStringLiteral("progress"), progress ? QVariant(*progress) : QVariant() },
        { QStringLiteral("progressColor"), QStringLiteral("accent") },
        { QStringLiteral("buttonTitle"), Tr::pick(QStringLiteral("Reprendre"), QStringLiteral("Resume")) },
    };
}

// With "News" on air on channel "One", the title is "News" and the subtitle "One"; with no current
// programme the title is "One", and subtitle and progress stay undefined.
QVariantMap HomeController::liveHero(const LiveChannel &channel) const
{
    const auto now = m_app->nowNext(channel).now;
    return {
        { QStringLiteral("kind"), QStringLiteral("live") },
        { QStringLiteral("id"), channel.id },
        { QStringLiteral("eyebrow"), Tr::pick(QStringLiteral("En direct"), QStringLiteral("Live")) },
        { QStringLiteral("title"), now ? now->title : channel.name },
        { QStringLiteral("subtitle"), now ? QVariant(channel.name) : QVariant() },
        { QStringLiteral("image"), optionalText(channel.logo) },
        { QStringLiteral("fitImage"), true },
        { QStringLiteral("progress"),
            now ? QVariant(KitRules::programmeProgress(now->start, now->stop, m_clock())) : QVariant() },
        { QStringLiteral("progressColor"), QStringLiteral("onAir") },
        { QStringLiteral("buttonTitle"), Tr::pick(QStringLiteral("Regarder"), QStringLiteral("Watch")) },
    };
}

void HomeController::updateHero()
{
    QVariantMap hero;
    QString channelId;
    const QList<ContentRef> resume = m_app->library()->data().continueWatching(HomeRules::continueLimit);
    if (!resume.isEmpty()) {
        hero = resumeHero(resume.first());
    } else if (const auto channel = heroChannel()) {
        hero = liveHero(*channel);
        channelId = channel->id;
        // The banner shows the channel: its guide is fetched once, when it first does.
        if (channelId != m_heroChannelId)
            m_app->requestProgrammes(*channel);
    } else {
        // Movies without a poster are passed over; if none has one, the map stays empty and the
        // screen has no hero.
        for (const Movie &movie : m_rows->latestMovies()) {
            if (!movie.poster)
                continue;
            hero = {
                { QStringLiteral("kind"), QStringLiteral("movie") },
                { QStringLiteral("id"), movie.id },
                { QStringLiteral("eyebrow"),
                    m_rows->moviesGroup().value_or(Tr::pick(QStringLiteral("À voir"), QStringLiteral("Featured"))) },
                { QStringLiteral("title"), movie.name },
                { QStringLiteral("subtitle"), movie.year ? QVariant(QString::number(*movie.year)) : QVariant() },
                { QStringLiteral("image"), *movie.poster },
                { QStringLiteral("fitImage"), false },
                { QStringLiteral("progress"), QVariant() },
                { QStringLiteral("progressColor"), QStringLiteral("accent") },
                { QStringLiteral("buttonTitle"),
                    Tr::pick(QStringLiteral("Voir la fiche"), QStringLiteral("View details")) },
                { QStringLiteral("item"), QVariant::fromValue(movie) },
            };
            break;
        }
    }
    // Set after the comparison above, which needs the previous id. A resume or movie hero leaves
    // it empty, so a channel coming back to the banner has its guide requested again.
    m_heroChannelId = channelId;
    // Many signals end here, so an identical hero is not announced.
    if (hero != m_hero) {
        m_hero = hero;
        Q_EMIT heroChanged();
    }
}

// Searches the same limited list that feeds the resume row and the hero. An id that has left it
// since gives nullopt, and playResume() then does nothing.
std::optional<ContentRef> HomeController::resumeRef(const QString &id) const
{
    for (const ContentRef &ref : m_app->library()->data().continueWatching(HomeRules::continueLimit)) {
        if (ref.id == id)
            return ref;
    }
    return std::nullopt;
}

// Acts on the stored map rather than choosing a hero afresh, so the button matches what the banner
// shows.
QVariant HomeController::heroAction()
{
    const QString kind = m_hero.value(QStringLiteral("kind")).toString();
    if (kind == QStringLiteral("resume")) {
        playResume(m_hero.value(QStringLiteral("id")).toString());
    } else if (kind == QStringLiteral("live")) {
        // The map keeps the id, not the channel, which is looked up again: if it is no longer
        // found, nothing plays. The list passed along is the visible channels of its category.
        if (const auto channel = m_app->channel(m_hero.value(QStringLiteral("id")).toString()))
            m_app->play(*channel, m_app->visibleChannels(channel->categoryId));
    } else if (kind == QStringLiteral("movie")) {
        return m_hero.value(QStringLiteral("item"));
    }
    return {};
}

void HomeController::playResume(const QString &id)
{
    if (const auto ref = resumeRef(id))
        m_app->play(*ref);
}

// resumeItems is not edited here; the row changes when libraryChanged runs updateLibraryRows().
void HomeController::removeFromList(const QString &id)
{
    m_app->library()->removeHistory(id);
}

// A null row or an index with no channel is ignored.
void HomeController::playChannel(ChannelListModel *row, int index)
{
    if (!row)
        return;
    if (const auto channel = row->channelAt(index))
        m_app->play(*channel, row->channels());
}

void HomeController::retryLive()
{
    m_app->loadLive(true);
}

// The task is dropped, not awaited: it keeps running and reports through the loader's signals.
// Repeated calls for the same source return early in the loader.
void HomeController::loadRows()
{
    m_rows->load();
}
