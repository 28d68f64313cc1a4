/*
 * Fetches two rows with one coroutine, movies first and then series, sorting each list on a worker
 * thread and announcing it through its own signal. After each co_await the code tests self before
 * touching members, then whether the source key is still the one the run began with.
 */
#include "homerowsloader.h"

#include "appmodel.h"
#include "catalogsort.h"
#include "homerules.h"
#include "repository/repository.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

HomeRowsLoader::HomeRowsLoader(AppModel *app, QObject *parent)
    : QObject(parent)
    , m_app(app)
{
}

bool HomeRowsLoader::stillCurrent(const QString &key) const
{
    return m_app && m_app->source() && m_app->source()->cacheKey() == key;
}

QCoro::Task<> HomeRowsLoader::load()
{
    if (!m_app || !m_app->repo() || !m_app->source())
        co_return;
    const QString key = m_app->source()->cacheKey();
    if (m_loadedFor == key)
        co_return;
    // Set before the first co_await, so a second call made while this run is suspended returns at
    // once.
    m_loadedFor = key;
    // Every request of this run goes to this repository, which the run keeps alive.
    const std::shared_ptr<Repository> repo = m_app->repo();
    QPointer<HomeRowsLoader> self(this);

    const auto movieCategories = co_await repo->vodCategories(false);
    // A failure in the movie part skips that row and still lets the series part run.
    if (self && movieCategories.ok() && stillCurrent(key)) {
        const QList<Category> visible = m_app->visible(movieCategories.value());
        const qsizetype chosen = HomeRules::newReleasesCategory(visible);
        // Negative when no visible category qualifies.
        if (chosen >= 0) {
            const Category category = visible[chosen];
            auto movies = co_await repo->movies(category.id, false);
            if (self && movies.ok() && stillCurrent(key)) {
                // A category can be a whole catalogue: it is ordered, and its order freed, on a worker.
                auto job = QtConcurrent::run([list = std::move(movies).value()] {
                    return CatalogSorting::sorted(list, CatalogSort::recent).mid(0, HomeRules::rowLength);
                });
                QList<Movie> latest = co_await job;
                if (self && stillCurrent(key)) {
                    // The name and the list are both in place before the signal, since
                    // HomeController reads them from its handler.
                    m_moviesGroup = category.name;
                    m_latestMovies = std::move(latest);
                    Q_EMIT moviesChanged();
                }
            }
        }
    }
    if (!self || !stillCurrent(key))
        co_return;
    const auto seriesCategories = co_await repo->seriesCategories(false);
    if (!self || !seriesCategories.ok() || !stillCurrent(key))
        co_return;
    const QList<Category> visible = m_app->visible(seriesCategories.value());
    if (visible.isEmpty())
        co_return;
    auto series = co_await repo->series(visible.first().id, false);
    if (!self || !series.ok() || !stillCurrent(key))
        co_return;
    // The lambda owns the moved list and uses no member, so the worker does not depend on this
    // object's lifetime. mid() copes with a list shorter than rowLength.
    auto job = QtConcurrent::run([list = std::move(series).value()] {
        return CatalogSorting::sorted(list, CatalogSort::recent).mid(0, HomeRules::rowLength);
    });
    QList<Series> featured = co_await job;
    if (!self || !stillCurrent(key))
        co_return;
    m_featuredSeries = std::move(featured);
    Q_EMIT seriesChanged();
}
