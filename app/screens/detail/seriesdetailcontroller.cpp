/*
 * Drives a series screen: a pushed series is stored, a coroutine fetches its details, and the
 * getters read whatever has arrived so far. Data moves from m_series to m_resolved to m_details,
 * with title, cover and plot falling back to an earlier stage. A change of series bumps
 * m_generation, which makes loads still in flight drop their results. Season changes pass through
 * setSeason(), which refills the episode model whose rows the play and watched actions address.
 */
#include "seriesdetailcontroller.h"

#include "appmodel.h"
#include "detailrules.h"
#include "repository/repository.h"
#include "text/tr.h"

namespace
{
QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}
} // namespace

SeriesDetailController::SeriesDetailController(QObject *parent)
    : SeriesDetailController(AppModel::instance(), parent)
{
}

SeriesDetailController::SeriesDetailController(AppModel *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_episodes(new EpisodeListModel(app, this))
{
    connect(m_app, &AppModel::libraryChanged, this, &SeriesDetailController::libraryChanged);
}

QVariant SeriesDetailController::seriesValue() const
{
    return m_series ? QVariant::fromValue(*m_series) : QVariant();
}

// A variant holding another type, or nothing, is ignored and the current series stays.
void SeriesDetailController::setSeries(const QVariant &series)
{
    if (series.metaType() == QMetaType::fromType<Series>())
        setSeries(series.value<Series>());
}

void SeriesDetailController::setSeries(const Series &series)
{
    // Compared before m_series is overwritten. The same id pushed again replaces the stored value
    // but keeps the details, the season and any load under way.
    const bool sameId = m_series && m_series->id == series.id;
    m_series = series;
    Q_EMIT seriesChanged();
    if (sameId)
        return;
    ++m_generation;
    m_resolved.reset();
    // Details go before the season: setSeason() refills the episode model from m_details, so with
    // both gone the old rows are cleared.
    m_details.reset();
    m_error.reset();
    setSeason(std::nullopt);
    Q_EMIT detailsChanged();
    // pillTitle and favorite notify through this signal, and both depend on the series too.
    Q_EMIT libraryChanged();
    load();
}

QCoro::Task<> SeriesDetailController::load()
{
    if (!m_app || !m_app->repo() || !m_series)
        co_return;
    m_error.reset();
    Q_EMIT detailsChanged();
    // A copy in the coroutine frame, while m_generation moves on: a load started at 4 is stale
    // once another series makes it 5. stale() tests self first, since the controller may be gone
    // after a co_await.
    const quint64 generation = m_generation;
    // Holding the pointer keeps this repository alive across the awaits even if the app model
    // switches to another.
    const std::shared_ptr<Repository> repo = m_app->repo();
    QPointer<SeriesDetailController> self(this);
    const auto stale = [&] { return !self || generation != m_generation; };

    Series series = *m_series;
    if (!series.episodes && series.id.startsWith(QStringLiteral("m3us:"))) {
        // A playlist series opened from a favourite or the history carries no episodes: take it
        // again from the playlist.
        const auto all = co_await repo->allSeries(false);
        if (stale())
            co_return;
        if (!all.ok()) {
            m_error = all.error().description();
            Q_EMIT detailsChanged();
            co_return;
        }
        for (const Series &entry : all.value()) {
            if (entry.id == series.id) {
                series = entry;
                break;
            }
        }
    }
    // Published before the details arrive, so the title and cover can already come from the full
    // entry. If the playlist has no matching id, this is the series as pushed.
    m_resolved = series;
    Q_EMIT detailsChanged();
    const auto details = co_await repo->seriesDetails(series);
    if (stale())
        co_return;
    if (!details.ok()) {
        m_error = details.error().description();
        Q_EMIT detailsChanged();
        co_return;
    }
    m_details = details.value();
    // m_details stays set here, yet state() reports "error" because it tests m_error first.
    if (m_details->allEpisodes().isEmpty())
        m_error = Tr::pick(
            QStringLiteral("Aucun épisode disponible pour le moment."), QStringLiteral("No episodes available yet."));
    Q_EMIT detailsChanged();
    Q_EMIT libraryChanged();
    setSeason(DetailRules::initialSeason(*m_details, m_app->library()->data()));
    // setSeason() does nothing when the season is unchanged, as after a retry that picks season 1
    // again; this call then puts the new details' episodes in the model.
    updateEpisodes();
}

std::optional<Series> SeriesDetailController::current() const
{
    return m_resolved ? m_resolved : m_series;
}

QList<Episode> SeriesDetailController::allEpisodes() const
{
    return m_details ? m_details->allEpisodes() : QList<Episode>();
}

QString SeriesDetailController::title() const
{
    const auto series = current();
    return series ? series->name : QString();
}

std::optional<QString> SeriesDetailController::coverAddress() const
{
    if (m_details && m_details->cover)
        return m_details->cover;
    const auto series = current();
    return series ? series->cover : std::nullopt;
}

QVariant SeriesDetailController::backdrop() const
{
    if (m_details && m_details->backdrop)
        return *m_details->backdrop;
    return optionalText(coverAddress());
}

QVariant SeriesDetailController::cover() const
{
    return optionalText(coverAddress());
}

QVariantList SeriesDetailController::badges() const
{
    QVariantList list;
    const auto series = current();
    if (!series)
        return list;
    for (const auto &badge : DetailRules::seriesBadges(*series, m_details))
        list.append(
            QVariantMap { { QStringLiteral("text"), badge.text }, { QStringLiteral("style"), int(badge.style) } });
    return list;
}

QString SeriesDetailController::plot() const
{
    if (m_details && m_details->plot)
        return *m_details->plot;
    const auto series = current();
    return series ? series->plot.value_or(QString()) : QString();
}

QString SeriesDetailController::state() const
{
    if (m_error)
        return QStringLiteral("error");
    return m_details ? QStringLiteral("ready") : QStringLiteral("loading");
}

QVariantList SeriesDetailController::seasons() const
{
    QVariantList list;
    if (m_details)
        for (const auto &[number, episodes] : m_details->seasons)
            list.append(number);
    return list;
}

QString SeriesDetailController::pillTitle() const
{
    if (!m_app)
        return QString();
    const auto pill = DetailRules::nextPill(allEpisodes(), m_app->library()->data());
    return pill ? pill->title : QString();
}

bool SeriesDetailController::favorite() const
{
    const auto series = current();
    return m_app && series && m_app->library()->data().isFavorite(series->id);
}

void SeriesDetailController::setSeason(std::optional<int> season)
{
    if (season == m_season)
        return;
    m_season = season;
    Q_EMIT seasonChanged();
    updateEpisodes();
}

// An unset season, missing details or an unknown number leave the list empty, which clears the
// model.
void SeriesDetailController::updateEpisodes()
{
    QList<Episode> episodes;
    if (m_details && m_season) {
        const auto found = m_details->seasons.find(*m_season);
        if (found != m_details->seasons.end())
            episodes = found->second;
    }
    m_episodes->setEpisodes(episodes, coverAddress());
}

void SeriesDetailController::selectSeason(int season)
{
    if (m_details && m_details->seasons.contains(season))
        setSeason(season);
}

void SeriesDetailController::play(const Episode &episode, bool fromStart)
{
    const auto series = current();
    if (m_app && series)
        m_app->play(episode, *series, allEpisodes(), coverAddress(), fromStart);
}

void SeriesDetailController::playNext()
{
    if (!m_app)
        return;
    if (const auto pill = DetailRules::nextPill(allEpisodes(), m_app->library()->data()))
        play(pill->episode, false);
}

// Rows index the episode model, so their meaning changes with the selected season; a row out of
// range does nothing.
void SeriesDetailController::play(int row, bool fromStart)
{
    if (row >= 0 && row < m_episodes->episodes().size())
        play(m_episodes->episodes()[row], fromStart);
}

void SeriesDetailController::setWatched(int row, bool watched)
{
    if (m_app && row >= 0 && row < m_episodes->episodes().size())
        m_app->library()->setWatched(m_episodes->episodes()[row].id, watched);
}

void SeriesDetailController::toggleFavorite()
{
    const auto series = current();
    if (!m_app || !series)
        return;
    ContentRef ref = series->ref(std::nullopt);
    // The favourite takes the cover the screen shows, which the details may have replaced.
    ref.image = coverAddress();
    m_app->toggleFavorite(ref);
}
