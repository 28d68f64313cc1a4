/*
 * Holds one movie for the detail screen and exposes it to QML as properties. Setting a movie with
 * another id starts a coroutine that asks the repository for the detail; until it answers, the
 * getters fall back on the movie itself or return empty values. Resume, favourite and watched
 * state is read from the library on each call, never stored, so relaying the library's change
 * signal is enough to refresh it. Both the app model and the movie may be absent, and the getters
 * and actions allow for that.
 */
#include "moviedetailcontroller.h"

#include "appmodel.h"
#include "detailrules.h"
#include "repository/repository.h"

namespace
{
// An invalid QVariant reaches QML as undefined, which keeps a missing address apart from an empty
// one.
QVariant optionalText(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}
} // namespace

MovieDetailController::MovieDetailController(QObject *parent)
    : MovieDetailController(AppModel::instance(), parent)
{
}

MovieDetailController::MovieDetailController(AppModel *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{
    connect(m_app, &AppModel::libraryChanged, this, &MovieDetailController::libraryChanged);
}

QVariant MovieDetailController::movieValue() const
{
    return m_movie ? QVariant::fromValue(*m_movie) : QVariant();
}

void MovieDetailController::setMovie(const QVariant &movie)
{
    // canConvert alone would also accept types that merely convert to Movie; the second test asks
    // for the exact type. Any other value is ignored and the current movie stays.
    if (movie.canConvert<Movie>() && movie.metaType() == QMetaType::fromType<Movie>())
        setMovie(movie.value<Movie>());
}

void MovieDetailController::setMovie(const Movie &movie)
{
    // Must be read before m_movie is overwritten, or the ids would always match and no detail
    // would load.
    const bool sameId = m_movie && m_movie->id == movie.id;
    m_movie = movie;
    Q_EMIT movieChanged();
    // The library properties are looked up by movie id, so they change with the movie even though
    // the library did not.
    Q_EMIT libraryChanged();
    // The same id with other fields keeps the detail already loaded and makes no new request.
    if (!sameId)
        load();
}

QCoro::Task<> MovieDetailController::load()
{
    // Each load takes a new number, even one that ends early below, so older requests become
    // stale. If movie A loads as 1 and movie B as 2, A's late answer finds 1 != 2 and is dropped.
    const quint64 generation = ++m_generation;
    m_loading = true;
    // Cleared before the request so that the previous movie's detail is not shown under the new
    // one.
    m_info.reset();
    Q_EMIT detailChanged();
    if (!m_app || !m_app->repo() || !m_movie) {
        m_loading = false;
        Q_EMIT detailChanged();
        co_return;
    }
    // The request keeps its repository alive; its answer is dropped once the screen is gone or
    // shows another movie.
    const std::shared_ptr<Repository> repo = m_app->repo();
    QPointer<MovieDetailController> self(this);
    const auto info = co_await repo->movieInfo(*m_movie);
    // The controller may have been destroyed during the wait, so self is tested first; reading
    // m_generation goes through this and is valid only while the object lives.
    if (!self || generation != m_generation)
        co_return;
    // A failed request and an answer without a detail end the same way: loading stops and the
    // getters use their fallbacks.
    m_info = info.ok() ? info.value() : std::nullopt;
    m_loading = false;
    Q_EMIT detailChanged();
}

QString MovieDetailController::title() const
{
    return m_movie ? m_movie->name : QString();
}

QVariant MovieDetailController::backdrop() const
{
    // The order is the detail's backdrop, then its cover, then the movie's own poster.
    if (m_info && m_info->backdrop)
        return *m_info->backdrop;
    if (m_info && m_info->cover)
        return *m_info->cover;
    return m_movie ? optionalText(m_movie->poster) : QVariant();
}

QVariant MovieDetailController::poster() const
{
    if (m_info && m_info->cover)
        return *m_info->cover;
    return m_movie ? optionalText(m_movie->poster) : QVariant();
}

QVariantList MovieDetailController::badges() const
{
    QVariantList list;
    if (!m_movie)
        return list;
    for (const auto &badge : DetailRules::movieBadges(*m_movie, m_info))
        list.append(
            QVariantMap { { QStringLiteral("text"), badge.text }, { QStringLiteral("style"), int(badge.style) } });
    return list;
}

QString MovieDetailController::plot() const
{
    return m_info ? m_info->plot.value_or(QString()) : QString();
}

QString MovieDetailController::director() const
{
    return m_info ? m_info->director.value_or(QString()) : QString();
}

QString MovieDetailController::cast() const
{
    return m_info ? m_info->cast.value_or(QString()) : QString();
}

QString MovieDetailController::trailerUrl() const
{
    // The id is checked by the rules, so a trailer value that is not a plain video id gives an
    // empty string, just like a missing one.
    const auto url = DetailRules::trailerUrl(m_info ? m_info->trailer : std::nullopt);
    return url ? url->toString(QUrl::FullyEncoded) : QString();
}

bool MovieDetailController::hasResume() const
{
    return m_app && m_movie && m_app->library()->data().resume(m_movie->id).has_value();
}

QString MovieDetailController::playTitle() const
{
    return DetailRules::moviePlayTitle(m_app && m_movie ? m_app->library()->data().resume(m_movie->id) : std::nullopt);
}

double MovieDetailController::resumeProgress() const
{
    const auto resume = m_app && m_movie ? m_app->library()->data().resume(m_movie->id) : std::nullopt;
    // The duration is checked here because fraction() returns 0 for an unknown one, which would
    // show as an empty line instead of a hidden one.
    return resume && resume->duration > 0 ? DetailRules::fraction(*resume) : -1;
}

QString MovieDetailController::timeLeft() const
{
    const auto resume = m_app && m_movie ? m_app->library()->data().resume(m_movie->id) : std::nullopt;
    return resume && resume->duration > 0 ? DetailRules::timeLeft(*resume) : QString();
}

bool MovieDetailController::favorite() const
{
    return m_app && m_movie && m_app->library()->data().isFavorite(m_movie->id);
}

bool MovieDetailController::watched() const
{
    return m_app && m_movie && m_app->library()->data().watched.contains(m_movie->id);
}

void MovieDetailController::play(bool fromStart)
{
    // The genre comes from the detail, so playing before it has loaded passes none.
    if (m_app && m_movie)
        m_app->play(*m_movie, m_info ? m_info->genre : std::nullopt, fromStart);
}

void MovieDetailController::toggleFavorite()
{
    if (!m_app || !m_movie)
        return;
    ContentRef ref = m_movie->ref(std::nullopt);
    // The movie's own poster comes first here, unlike in poster(), and the detail's cover only
    // fills in when it is missing.
    ref.image = m_movie->poster ? m_movie->poster : (m_info ? m_info->cover : std::nullopt);
    m_app->toggleFavorite(ref);
}

QString MovieDetailController::creditMarkup(const QString &label, const QString &value, const QColor &labelColor)
{
    // QColor::name() gives the "#rrggbb" form, so the label colour's transparency is not carried
    // over.
    return DetailRules::creditMarkup(label, value, labelColor.name());
}
