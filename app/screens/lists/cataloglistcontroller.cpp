/*
 * Drives a list of movies or series from the category fetch to the cards on screen. loadCategories
 * fetches the categories, rebuilds the chips, repairs the selection and awaits load; load stores
 * the list through apply, then updateShown orders it and shownChanged passes it to the item model.
 * The fetches and the long sorts are coroutines that can overlap, so each takes a number from its
 * own counter and compares it again after waiting. State changes end in notifyState, which derives
 * the display and the header title from the members.
 */
#include "cataloglistcontroller.h"

#include "appmodel.h"
#include "common/disposal.h"
#include "repository/repository.h"
#include "text/tr.h"

#include <QPointer>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace
{

QString texts(CatalogListController::Kind kind, const QString &movies, const QString &series)
{
    return kind == CatalogListController::Kind::Movies ? movies : series;
}

} // namespace

CatalogListController::CatalogListController(QObject *parent)
    : CatalogListController(AppModel::instance(), Kind::Movies, parent)
{
    // Made by QML: the kind is set before the component completes.
    m_complete = false;
}

// Built from C++, the controller keeps m_complete at its default of true, so setActive can load
// straight away.
CatalogListController::CatalogListController(AppModel *app, Kind kind, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_items(new CatalogItemModel(app, this))
    , m_kind(kind)
{
    // Connected first, so the model already holds the new cards when slots connected later hear
    // the signal. The exchange uses up the prepared change, so it cannot be applied a second time
    // to other rows.
    connect(this, &CatalogListController::shownChanged, this, [this] {
        if (m_kind == Kind::Movies)
            m_items->setMovies(m_shownMovies, std::exchange(m_preparedMovies, {}));
        else
            m_items->setSeries(m_shownSeries, std::exchange(m_preparedSeries, {}));
    });
    // This direct connection drops the old source's requests at once; the queued one below starts
    // the new fetch.
    connect(m_app, &AppModel::sourceChanged, this, &CatalogListController::onSourceChanged);
    // Queued: the app model lets go of the old source's catalogue just after it announces the new one.
    connect(
        m_app, &AppModel::sourceChanged, this,
        [this] {
            // Tested on delivery, not when the signal was sent. A hidden screen fetches nothing
            // here and waits for setActive.
            if (m_active && m_complete)
                loadCategories();
        },
        Qt::QueuedConnection);
    connect(m_app, &AppModel::libraryChanged, this, &CatalogListController::onLibraryChanged);
    connect(m_app->settings(), &SettingsStore::hideAdultChanged, this, [this] {
        m_chips = chips();
        Q_EMIT chipsChanged();
        notifyState();
    });
    // The favourites chip carries a translated title, so the chips are rebuilt too. sortChanged
    // goes out although the order is the same, because sortLabel is announced by that signal.
    connect(m_app, &AppModel::languageChanged, this, [this] {
        m_chips = chips();
        Q_EMIT chipsChanged();
        Q_EMIT textsChanged();
        Q_EMIT sortChanged();
        notifyState();
    });
}

CatalogListController::~CatalogListController() = default;

void CatalogListController::componentComplete()
{
    // While this was false, setActive only recorded its value; the load it held back starts below.
    m_complete = true;
    m_chips = chips();
    if (m_active)
        loadCategories();
}

void CatalogListController::setKind(Kind kind)
{
    if (kind == m_kind)
        return;
    m_kind = kind;
    Q_EMIT kindChanged();
    Q_EMIT textsChanged();
    m_chips = chips();
    Q_EMIT chipsChanged();
    notifyState();
}

void CatalogListController::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    if (m_active && m_complete)
        loadCategories();
}

// --- chips and selection

QList<CatalogListController::Chip> CatalogListController::chips() const
{
    QList<Chip> list;
    // The favourites chip comes first, and only when there is a favourite of this kind. This
    // builds a fresh list; m_chips is the last one published, which callers compare or replace.
    const ContentKind favourites = m_kind == Kind::Movies ? ContentKind::Movie : ContentKind::Series;
    if (!m_app->library()->data().favoritesOf(favourites).isEmpty())
        list.append({ favoritesId, Tr::pick(QStringLiteral("Favoris"), QStringLiteral("Favorites")),
            QStringLiteral("star.fill") });
    for (const Category &category : m_app->visible(m_categories))
        list.append({ category.id, category.name, QString() });
    return list;
}

QVariantList CatalogListController::chipsForQml() const
{
    QVariantList list;
    for (const Chip &chip : m_chips)
        list.append(QVariantMap { { QStringLiteral("id"), chip.id }, { QStringLiteral("title"), chip.title },
            { QStringLiteral("icon"), chip.icon } });
    return list;
}

void CatalogListController::select(const QString &id)
{
    if (id == m_selection)
        return;
    // The selection has to change before load, which reads m_selection. The cards of the last
    // loaded category stay until the new list is applied.
    setSelection(id);
    if (!id.isEmpty() && !favoritesSelected())
        load(false);
}

void CatalogListController::setSelection(const QString &id)
{
    if (id == m_selection)
        return;
    m_selection = id;
    // The favourites chip and no selection load nothing: a category load still under way belongs
    // to a selection that is gone.
    if (id.isEmpty() || favoritesSelected())
        supersedeLoads();
    Q_EMIT selectionChanged();
    updateShown();
}

QString CatalogListController::headerTitle() const
{
    // Falls back to the list's own title when nothing is selected or when the selected chip is
    // gone, as after the last favourite is removed.
    for (const Chip &chip : m_chips) {
        if (chip.id == m_selection && !m_selection.isEmpty())
            return chip.title;
    }
    return title();
}

// --- loading

QCoro::Task<> CatalogListController::loadCategories()
{
    // The coroutine holds its own reference, so the repository survives the wait even if the app
    // model moves to another source.
    const std::shared_ptr<Repository> repo = m_app->repo();
    if (!repo)
        co_return;
    // The controller can be destroyed during the wait, so no member may be touched afterwards
    // before this pointer is tested.
    QPointer self(this);
    // If fetch 1 is still waiting when fetch 2 starts, it resumes with ticket 1 against a counter
    // of 2 and is dropped.
    const quint64 ticket = ++m_categoriesTicket;
    setCategoriesLoading(true);
    auto fetch = m_kind == Kind::Movies ? repo->vodCategories(false) : repo->seriesCategories(false);
    Result<QList<Category>> result = co_await std::move(fetch);
    if (!self)
        co_return;
    // A fetch for a source no longer in use, or overtaken by a newer one, changes nothing.
    const bool current = ticket == m_categoriesTicket;
    Q_EMIT categoriesEnded(current);
    // The loading flag is left alone here: it belongs to the newer fetch, or onSourceChanged has
    // already cleared it.
    if (!current)
        co_return;
    if (!result) {
        m_categoriesFailed = true;
        // Set before the loading flag drops; the other way round, an empty list would pass through
        // the Empty display on its way to Error.
        setError(result.error().description());
        setCategoriesLoading(false);
        co_return;
    }
    m_categoriesFailed = false;
    setCategories(result.value());
    setError(QString());

    // Selection repair: a new list opens on its first visible category, not on the favourites.
    bool kept = false;
    QString firstCategory;
    for (const Chip &chip : m_chips) {
        kept = kept || chip.id == m_selection;
        if (firstCategory.isEmpty() && chip.id != favoritesId)
            firstCategory = chip.id;
    }
    // With chips favourites, 12 and 15 and a lost selection 9, this picks 12. With only the
    // favourites chip it picks that, and with no chips it clears the selection. It uses
    // setSelection because select would start a load of its own.
    if (!kept)
        setSelection(!firstCategory.isEmpty() ? firstCategory : m_chips.isEmpty() ? QString() : favoritesId);
    // One load, whether or not the selection changed (a kept id loads the new source's list). It
    // takes over the loading view before the categories let go of it.
    auto loading = load(false);
    // A QCoro task runs at once up to its first wait, so load has already raised its own flag if
    // it had a category to fetch.
    setCategoriesLoading(false);
    co_await std::move(loading);
}

QCoro::Task<> CatalogListController::load(bool force)
{
    const std::shared_ptr<Repository> repo = m_app->repo();
    if (!repo || m_selection.isEmpty() || favoritesSelected())
        co_return;
    QPointer self(this);
    // A copy, because m_selection can change while the fetch is under way.
    const QString requested = m_selection;
    const quint64 ticket = ++m_loadTicket;
    setLoading(true);
    if (m_kind == Kind::Movies) {
        auto fetch = repo->movies(requested, force);
        Result<QList<Movie>> result = co_await std::move(fetch);
        // The test of self must come first, since isCurrent reads members. isCurrent also sends
        // loadEnded for a dropped load, so nothing more is signalled here.
        if (!self || !isCurrent(ticket, requested)) {
            Disposal::later(std::move(result));
            co_return;
        }
        apply(result, m_movies);
    } else {
        auto fetch = repo->series(requested, force);
        Result<QList<Series>> result = co_await std::move(fetch);
        if (!self || !isCurrent(ticket, requested)) {
            Disposal::later(std::move(result));
            co_return;
        }
        apply(result, m_series);
    }
    setLoading(false);
    // Runs after a failure too, so that the cards of the previous list go away.
    updateShown();
    // True means that the outcome was applied, and a failure counts as one. A long list may still
    // be with the sorting worker at this point.
    Q_EMIT loadEnded(requested, true);
}

// Only the newest load applies; it always belongs to the current selection, since every change of
// selection starts a newer load or drops the ones under way.
bool CatalogListController::isCurrent(quint64 ticket, const QString &requested)
{
    const bool current = ticket == m_loadTicket && requested == m_selection;
    if (!current)
        Q_EMIT loadEnded(requested, false);
    return current;
}

// Success replaces the loaded list and clears the error; failure empties it and says why. The list
// it replaces may be a whole catalogue: it goes on the pool.
template <typename Item> void CatalogListController::apply(const Result<QList<Item>> &result, QList<Item> &loaded)
{
    // QList shares its data, so taking the value out of the result copies no items.
    Disposal::later(std::exchange(loaded, result ? result.value() : QList<Item>()));
    setError(result ? QString() : result.error().description());
}

void CatalogListController::retry()
{
    // Only a successful category fetch clears this flag, so until then a retry goes back to the
    // categories.
    if (m_categoriesFailed)
        loadCategories();
    else
        load(true);
}

void CatalogListController::supersedeLoads()
{
    // Waiting loads now hold an old ticket. They return before clearing the loading flag, so it is
    // cleared here for them.
    ++m_loadTicket;
    setLoading(false);
}

void CatalogListController::onSourceChanged()
{
    // Outcomes of the old source's requests never reach the screen.
    ++m_categoriesTicket;
    // On a hidden screen no new fetch follows, so nothing else would lower this flag.
    setCategoriesLoading(false);
    supersedeLoads();
}

void CatalogListController::onLibraryChanged()
{
    const QList<Chip> chips = this->chips();
    // The library can change without touching the chips, so they are published only when they
    // differ, as when the first favourite adds its chip.
    if (chips != m_chips) {
        m_chips = chips;
        Q_EMIT chipsChanged();
    }
    // Library changes affect the cards only while the favourites are shown; otherwise the header
    // may still need its fallback title.
    if (favoritesSelected())
        updateShown();
    else
        notifyState();
}

// --- shown cards

QList<Movie> CatalogListController::favoriteMovies() const
{
    // Cards are built from the references kept in the library, so the favourites need no request
    // to the repository.
    QList<Movie> list;
    for (const ContentRef &ref : m_app->library()->data().favoritesOf(ContentKind::Movie))
        list.append(Movie::fromRef(ref));
    return list;
}

QList<Series> CatalogListController::favoriteSeries() const
{
    QList<Series> list;
    for (const ContentRef &ref : m_app->library()->data().favoritesOf(ContentKind::Series))
        list.append(Series::fromRef(ref));
    return list;
}

void CatalogListController::updateShown()
{
    // The last argument is what the model holds now, the starting point for the change worked out
    // by the worker.
    if (m_kind == Kind::Movies)
        showSorted(
            favoritesSelected() ? favoriteMovies() : m_movies, m_shownMovies, m_preparedMovies, m_items->movies());
    else
        showSorted(
            favoritesSelected() ? favoriteSeries() : m_series, m_shownSeries, m_preparedSeries, m_items->series());
    // Does not wait for a sort on the worker: the display depends on the loaded list or the
    // favourites, not on the ordered cards.
    notifyState();
}

// Long lists are ordered on a worker so the screen never stalls, and the cards' change from the
// rows shown (`rows`) is worked out there too; the cards shown so far stay until the newest order
// is ready.
template <typename Item>
void CatalogListController::showSorted(
    QList<Item> items, QList<Item> &shown, RowListModel::Change<Item> &prepared, QList<Item> rows)
{
    // Taken on the short path too, so a quick update overtakes a slow sort. If a sort of 5000
    // items holds ticket 3 and a list of 50 then takes 4, the long result is dropped when it
    // arrives.
    const quint64 ticket = ++m_sortTicket;
    const CatalogSort sort = m_sort;
    // The provider's order stays on this thread at any length. For the other orders, 3999 items
    // are sorted here and 4000 go to the worker.
    if (sort == CatalogSort::provider || items.size() < sortOnWorkerFrom) {
        prepared = {};
        Disposal::later(std::exchange(shown, CatalogSorting::sorted(items, sort)));
        Q_EMIT shownChanged();
        return;
    }
    QPointer self(this);
    using Sorted = std::pair<QList<Item>, RowListModel::Change<Item>>;
    // The job owns its lists and reads no member, so this thread can replace the controller's
    // lists meanwhile.
    auto job = QtConcurrent::run([items = std::move(items), sort, rows = std::move(rows)] {
        QList<Item> sorted = CatalogSorting::sorted(items, sort);
        // The change leads from these rows to this order, so it must not be applied once a newer
        // update has taken over.
        RowListModel::Change<Item> change = RowListModel::change(rows, sorted);
        return Sorted { std::move(sorted), std::move(change) };
    });
    // Everything is passed as a parameter because a coroutine keeps its parameters, while captures
    // would die with this temporary lambda at the end of the statement. The two references point
    // to members of the controller.
    [](QPointer<CatalogListController> self, QFuture<Sorted> job, quint64 ticket, QList<Item> &shown,
        RowListModel::Change<Item> &prepared) -> QCoro::Task<> {
        Sorted sorted = co_await job;
        // Out of the job's store, so the order overtaken or replaced here is freed on the pool.
        (void)job.takeResult();
        // Must come before any use of shown or prepared, which are gone if the controller is.
        if (!self || ticket != self->m_sortTicket) {
            Disposal::later(std::move(sorted));
            co_return;
        }
        // Both members are set before the signal, because its handler reads the change and the
        // list together.
        prepared = std::move(sorted.second);
        Disposal::later(std::exchange(shown, std::move(sorted.first)));
        Q_EMIT self->shownChanged();
    }(self, job, ticket, shown, prepared);
}

bool CatalogListController::loadedEmpty() const
{
    return m_kind == Kind::Movies ? m_movies.isEmpty() : m_series.isEmpty();
}

bool CatalogListController::shownEmpty() const
{
    // Asks the lists the cards come from, not the shown cards, which can lag behind during a sort
    // on the worker.
    if (!favoritesSelected())
        return loadedEmpty();
    return m_app->library()
        ->data()
        .favoritesOf(m_kind == Kind::Movies ? ContentKind::Movie : ContentKind::Series)
        .isEmpty();
}

int CatalogListController::count() const
{
    // Counts the cards on display, which may still be the previous ones while a new order is
    // prepared.
    return int(m_kind == Kind::Movies ? m_shownMovies.size() : m_shownSeries.size());
}

QVariant CatalogListController::itemAt(int row) const
{
    // A row of -1 or one equal to the count gives an invalid QVariant, so a stale row from QML
    // reads nothing out of range.
    if (m_kind == Kind::Movies)
        return row >= 0 && row < m_shownMovies.size() ? QVariant::fromValue(m_shownMovies[row]) : QVariant();
    return row >= 0 && row < m_shownSeries.size() ? QVariant::fromValue(m_shownSeries[row]) : QVariant();
}

CatalogListController::Display CatalogListController::display() const
{
    // The favourites show whatever a category load left behind.
    if (favoritesSelected())
        return shownEmpty() ? Display::Empty : Display::Grid;
    // Loading shows only when there are no cards to keep; a reload over a filled list leaves the
    // grid in place.
    if ((m_loading || m_categoriesLoading) && loadedEmpty())
        return Display::Loading;
    // A failed load has emptied the list in apply, so its error shows. A failed category fetch
    // leaves loaded cards alone, and the grid stays.
    if (!m_error.isEmpty() && loadedEmpty())
        return Display::Error;
    if (!shownEmpty() || m_loading)
        return Display::Grid;
    return Display::Empty;
}

void CatalogListController::notifyState()
{
    const Display display = this->display();
    // The new value is stored before the signal, so a slot that leads back here finds no
    // difference and does not signal again.
    if (display != m_display) {
        m_display = display;
        Q_EMIT displayChanged();
    }
    const QString header = headerTitle();
    if (header != m_headerTitle) {
        m_headerTitle = header;
        Q_EMIT headerTitleChanged();
    }
}

// --- sort

void CatalogListController::setSort(CatalogSort sort)
{
    if (sort == m_sort)
        return;
    m_sort = sort;
    Q_EMIT sortChanged();
    // Sorting starts again from the loaded list, which keeps the order it arrived in, so the
    // provider's order can be restored without a load.
    updateShown();
}

void CatalogListController::setSortIndex(int index)
{
    // Indexes outside the list, such as -1, are ignored. sortIndex returns the enum value while
    // this takes a position in allCases, so the two agree only if allCases follows the enum's
    // order.
    if (index >= 0 && index < int(CatalogSorting::allCases.size()))
        setSort(CatalogSorting::allCases[size_t(index)]);
}

QStringList CatalogListController::sortOptions() const
{
    QStringList labels;
    // Labels keep the order of allCases, so a label's position is the index setSortIndex expects.
    for (CatalogSort sort : CatalogSorting::allCases)
        labels.append(CatalogSorting::label(sort));
    return labels;
}

QString CatalogListController::sortTitle() const
{
    return Tr::pick(QStringLiteral("Trier"), QStringLiteral("Sort"));
}

// --- state setters

void CatalogListController::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
    notifyState();
}

void CatalogListController::setCategoriesLoading(bool loading)
{
    if (loading == m_categoriesLoading)
        return;
    m_categoriesLoading = loading;
    // This flag has no signal of its own and reaches the screen only through the display.
    notifyState();
}

void CatalogListController::setError(const QString &error)
{
    if (error == m_error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
    notifyState();
}

void CatalogListController::setCategories(const QList<Category> &categories)
{
    // Stored first because chips() reads it.
    m_categories = categories;
    const QList<Chip> chips = this->chips();
    if (chips != m_chips) {
        m_chips = chips;
        Q_EMIT chipsChanged();
    }
    // The empty message depends on whether there are categories at all.
    Q_EMIT textsChanged();
    notifyState();
}

// --- texts

QString CatalogListController::title() const
{
    // Texts are picked at each read, so textsChanged is enough for QML to show the new kind or
    // language.
    return texts(m_kind, Tr::pick(QStringLiteral("Films"), QStringLiteral("Movies")),
        Tr::pick(QStringLiteral("Séries"), QStringLiteral("Series")));
}

QString CatalogListController::loadingText() const
{
    return texts(m_kind, Tr::pick(QStringLiteral("Chargement des films…"), QStringLiteral("Loading movies…")),
        Tr::pick(QStringLiteral("Chargement des séries…"), QStringLiteral("Loading series…")));
}

QString CatalogListController::errorTitle() const
{
    return texts(m_kind,
        Tr::pick(QStringLiteral("Impossible de charger les films"), QStringLiteral("Couldn't load movies")),
        Tr::pick(QStringLiteral("Impossible de charger les séries"), QStringLiteral("Couldn't load series")));
}

QString CatalogListController::emptyTitle() const
{
    // Tests the fetched categories before the visibility filter, so the source counts as having no
    // movies or series only when it returned no category at all.
    if (!m_categories.isEmpty())
        return Tr::pick(QStringLiteral("Catégorie vide"), QStringLiteral("Empty category"));
    return texts(m_kind, Tr::pick(QStringLiteral("Aucun film"), QStringLiteral("No movies")),
        Tr::pick(QStringLiteral("Aucune série"), QStringLiteral("No series")));
}

QString CatalogListController::emptyMessage() const
{
    // With categories present the title says enough, so there is no second line.
    if (!m_categories.isEmpty())
        return QString();
    return texts(m_kind,
        Tr::pick(QStringLiteral("Ta source ne propose pas de films."), QStringLiteral("Your source has no movies.")),
        Tr::pick(QStringLiteral("Ta source ne propose pas de séries."), QStringLiteral("Your source has no series.")));
}

QString CatalogListController::retryTitle() const
{
    return Tr::pick(QStringLiteral("Réessayer"), QStringLiteral("Retry"));
}
