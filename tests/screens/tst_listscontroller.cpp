/*
 * Drives the controller of the movie and series lists against a local server whose replies can be
 * delayed or made to fail. A test sets the server's categories and items, connects an AppModel to
 * it, builds the controller on that model and calls setActive(true), which starts the loading.
 * From then on results arrive through the event loop, so the tests wait for a state and then
 * compare what the controller, its item model and the server's request log say. Delays are chosen
 * to force a given order of replies, and changing a server reply in mid-test affects the requests
 * that come after it.
 */
#include "../model/appmodeltesting.h"
#include "lists/cataloglistcontroller.h"
#include "listsserver.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Kind = CatalogListController::Kind;
using Shown = CatalogListController::Display;

namespace
{

// Upper limit for a wait, far above the longest reply delay of 2000 ms. The waiting macros return
// as soon as their condition holds, so only a failing test spends the whole time.
constexpr int waitMs = 20000;

// What the screen went through: each display it showed, and each load's end.
class Recorder
{
public:
    // Build it before setActive(true): it records changes from its construction on, and the first
    // Loading is set during that call.
    explicit Recorder(CatalogListController &controller)
        : m_controller(controller)
    {
        // The display is read while the signal is being delivered, so a state that is replaced a
        // moment later still lands in the list. Polling from the test could miss it.
        QObject::connect(&controller, &CatalogListController::displayChanged, &controller,
            [this] { m_displays.append(m_controller.display()); });
        QObject::connect(&controller, &CatalogListController::loadEnded, &controller,
            [this](const QString &id, bool applied) { m_loads.append(id + (applied ? u"+"_s : u"-"_s)); });
    }
    [[nodiscard]] const QList<Shown> &displays() const { return m_displays; }
    // "<id>+" for an applied load, "<id>-" for a dropped one, in the order they ended.
    [[nodiscard]] const QStringList &loads() const { return m_loads; }

private:
    CatalogListController &m_controller;
    QList<Shown> m_displays;
    QStringList m_loads;
};

// Reads the titles through the item model, as a view would. Compared with shownNames, which asks
// the controller, it shows that the cards follow the controller's list.
QStringList modelTitles(const CatalogItemModel &model)
{
    QStringList titles;
    for (int i = 0; i < model.rowCount(); ++i)
        titles.append(model.index(i).data(CatalogItemModel::TitleRole).toString());
    return titles;
}

// The kind decides which list is read; a controller serves movies or series, not both.
QStringList shownNames(const CatalogListController &controller)
{
    QStringList names;
    if (controller.kind() == Kind::Movies) {
        for (const Movie &m : controller.shownMovies())
            names.append(m.name);
    } else {
        for (const Series &s : controller.shownSeries())
            names.append(s.name);
    }
    return names;
}

// "Action" comes first, so "1" is the id a first visit is expected to select.
const QList<std::pair<QString, QString>> twoCategories { { u"1"_s, u"Action"_s }, { u"2"_s, u"Comédie"_s } };

} // namespace

// Tests whose data function calls addKindColumn run twice, once for movies and once for series,
// and must derive from the kind whatever differs, such as the server action to count.
class TestListsController : public QObject
{
    Q_OBJECT

private:
    AppModelTesting::Environment m_environment;

    // Returns nothing because QVERIFY leaves the enclosing function with a bare return when it
    // fails.
    static void connectTo(AppModel &model, ListsServer &server)
    {
        QVERIFY(AppModelTesting::connectTo(model, server.source()).ok());
    }

    static void addKindColumn()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addRow("movies") << Kind::Movies;
        QTest::addRow("series") << Kind::Series;
    }

private Q_SLOTS:
    void init() { m_environment.reset(); }

    // The first visit selects the first category and shows the loading view from the moment the
    // categories are asked for (never "no movies" while they load), then the cards.
    void firstVisit_data() { addKindColumn(); }
    void firstVisit()
    {
        QFETCH(Kind, kind);
        ListsServer server;
        // The two delays follow one another: the items of "1" can only be asked for once the
        // categories have come. Loading thus has to last through both replies, about 200 ms.
        server.setCategories(twoCategories, { .delayMs = 100 });
        server.setItems(u"1"_s, { { u"Zulu"_s }, { u"alpha"_s } }, { .delayMs = 100 });
        AppModel app;
        connectTo(app, server);
        CatalogListController controller(&app, kind);
        Recorder recorder(controller);
        // Nothing has been asked for before activation, so the display starts as Empty and not as
        // Loading.
        QCOMPARE(controller.display(), Shown::Empty);
        controller.setActive(true);
        // Compared with no turn of the event loop in between: Loading must be set inside setActive
        // itself.
        QCOMPARE(controller.display(), Shown::Loading);
        QTRY_COMPARE_WITH_TIMEOUT(controller.display(), Shown::Grid, waitMs);
        // Exactly two displays. An Empty between the arrival of the categories and that of the
        // items would show up here as an extra entry.
        QCOMPARE(recorder.displays(), QList<Shown>({ Shown::Loading, Shown::Grid }));
        QCOMPARE(controller.selection(), u"1"_s);
        QCOMPARE(controller.headerTitle(), u"Action"_s);
        QCOMPARE(controller.chips().size(), 2);
        // The order is the server's until a sort is chosen.
        QCOMPARE(shownNames(controller), QStringList({ u"Zulu"_s, u"alpha"_s }));
        CatalogItemModel *items = controller.items();
        QCOMPARE(items->rowCount(), 2);
        QCOMPARE(items->data(items->index(0), CatalogItemModel::TitleRole).toString(), u"Zulu"_s);
        // By title, case is ignored: "alpha" goes before "Zulu", although a capital Z has the
        // lower character code. A list this short is reordered within the call, so the next line
        // can read the result directly.
        controller.setSort(CatalogSort::title);
        QCOMPARE(items->data(items->index(0), CatalogItemModel::TitleRole).toString(), u"alpha"_s);
        QVERIFY(!controller.loading());
        // One request in all: sorting works on the items already there and does not ask the server
        // again.
        QCOMPARE(server.count(kind == Kind::Movies ? u"get_vod_streams"_s : u"get_series"_s, u"1"_s), 1);
    }

    // A → B → A: the first load of A fails late, after the second load of A succeeded; B ends
    // after the user went back. Only the newest load applies.
    void staleResultsDropped_data() { addKindColumn(); }
    void staleResultsDropped()
    {
        QFETCH(Kind, kind);
        const QString action = kind == Kind::Movies ? u"get_vod_streams"_s : u"get_series"_s;
        ListsServer server;
        server.setCategories(twoCategories);
        // Replies a second apart, so that a loaded machine keeps them in this order.
        server.setItems(u"1"_s, {}, { .status = 500, .delayMs = 2000 });
        server.setItems(u"2"_s, { { u"Bravo"_s } }, { .delayMs = 1000 });
        AppModel app;
        connectTo(app, server);
        CatalogListController controller(&app, kind);
        Recorder recorder(controller);
        controller.setActive(true);
        // The first request must be at the server before its reply is swapped. Without this wait
        // it could receive "Alpha" too, and no late failure would take place.
        QTRY_COMPARE_WITH_TIMEOUT(server.count(action, u"1"_s), 1, waitMs);
        server.setItems(u"1"_s, { { u"Alpha"_s } });
        controller.select(u"2"_s);
        QVERIFY(controller.loading());
        controller.select(u"1"_s);
        // Waits for dropped loads as well as applied ones, so the checks below run after the late
        // failure has been handled.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.loads().size(), 3, waitMs);
        // The second load of "1" has no delay and ends first, "2" follows after about 1 s and the
        // first load of "1" after about 2 s. The last two no longer match the newest load, so they
        // end unapplied.
        QCOMPARE(recorder.loads(), QStringList({ u"1+"_s, u"2-"_s, u"1-"_s }));
        QCOMPARE(shownNames(controller), QStringList { u"Alpha"_s });
        // The late 500 must leave no trace: no message, no change to the list and, as the recorded
        // displays show, not even a passing Error.
        QCOMPARE(controller.error(), QString());
        QVERIFY(!controller.loading());
        QCOMPARE(controller.display(), Shown::Grid);
        QVERIFY(!recorder.displays().contains(Shown::Error));
    }

    // A slow, then B slower: A ending first must not end the loading of B, so the screen never
    // claims an empty category meanwhile. With a list on screen, it stays under the next chip's
    // title until that chip's list arrives; a failure then gives way to the error.
    void loadingBelongsToCurrentSelection()
    {
        ListsServer server;
        server.setCategories({ { u"1"_s, u"Action"_s }, { u"2"_s, u"Drame"_s }, { u"3"_s, u"Policier"_s } });
        // "1" answers after 200 ms and "2" after 1500 ms, which leaves over a second in which the
        // dropped load has ended and the wanted one has not.
        server.setItems(u"1"_s, { { u"Alpha"_s } }, { .delayMs = 200 });
        server.setItems(u"2"_s, { { u"Bravo"_s } }, { .delayMs = 1500 });
        server.setItems(u"3"_s, {}, { .status = 404, .delayMs = 200 });
        AppModel app;
        connectTo(app, server);
        CatalogListController controller(&app, Kind::Movies);
        Recorder recorder(controller);
        controller.setActive(true);
        // Makes sure that the load of "1" is under way before the selection moves on, so that
        // there is an outdated load to end first.
        QTRY_COMPARE_WITH_TIMEOUT(server.count(u"get_vod_streams"_s, u"1"_s), 1, waitMs);
        controller.select(u"2"_s);
        QTRY_COMPARE_WITH_TIMEOUT(recorder.loads().size(), 2, waitMs);
        QCOMPARE(recorder.loads(), QStringList({ u"1-"_s, u"2+"_s }));
        // The end of "1-" added nothing here: the display went from Loading straight to the grid
        // of "2".
        QCOMPARE(recorder.displays(), QList<Shown>({ Shown::Loading, Shown::Grid }));
        QCOMPARE(shownNames(controller), QStringList { u"Bravo"_s });

        controller.select(u"3"_s);
        // Loading and display are separate: a load is running while the grid stays up. The title
        // already belongs to "3", the cards are still those of "2".
        QVERIFY(controller.loading());
        QCOMPARE(controller.display(), Shown::Grid);
        QCOMPARE(controller.headerTitle(), u"Policier"_s);
        QCOMPARE(shownNames(controller), QStringList { u"Bravo"_s });
        QTRY_COMPARE_WITH_TIMEOUT(controller.display(), Shown::Error, waitMs);
        // Once the 404 is in, the old cards are gone, so they cannot pass for the content of the
        // failed category. The chips remain, and another category can be chosen.
        QVERIFY(controller.movies().isEmpty());
        QCOMPARE(controller.error(), NuvoError::http(404).description());
        QCOMPARE(controller.chips().size(), 3);
    }

    // The retry of the error message: after a failed category fetch it fetches the categories
    // again; after a failed category load it reloads that category.
    void retry_data()
    {
        QTest::addColumn<bool>("categoriesFail");
        QTest::addRow("category fetch failed") << true;
        QTest::addRow("category load failed") << false;
    }
    void retry()
    {
        QFETCH(bool, categoriesFail);
        ListsServer server;
        if (categoriesFail)
            server.setCategories({}, { .status = 500 });
        else
            server.setCategories(twoCategories);
        // A plain empty reply when the categories are what fails, a 503 otherwise, so each row has
        // a single cause of error and the status in the message tells which one it was.
        server.setItems(u"1"_s, {}, { .status = categoriesFail ? 200 : 503 });
        AppModel app;
        connectTo(app, server);
        CatalogListController controller(&app, Kind::Movies);
        controller.setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(controller.display(), Shown::Error, waitMs);
        QCOMPARE(controller.error(), NuvoError::http(categoriesFail ? 500 : 503).description());
        // Without categories there was nothing to select; after a failed item load the selection
        // stays, and that is what the retry reloads.
        QCOMPARE(controller.selection(), categoriesFail ? QString() : u"1"_s);

        // Both replies are repaired before the retry, whichever had failed, so one set of checks
        // serves both rows.
        server.setCategories(twoCategories);
        server.setItems(u"1"_s, { { u"Alpha"_s } });
        controller.retry();
        QTRY_COMPARE_WITH_TIMEOUT(controller.display(), Shown::Grid, waitMs);
        QCOMPARE(controller.selection(), u"1"_s);
        QCOMPARE(shownNames(controller), QStringList { u"Alpha"_s });
        QCOMPARE(controller.error(), QString());
        // Tells the two retries apart: a failed category fetch is repeated, giving 2 requests,
        // while a failed item load leaves the categories alone, giving 1.
        QCOMPARE(server.count(u"get_vod_categories"_s), categoriesFail ? 2 : 1);
    }

    // The favourites chip heads the bar, loads nothing, shows the favourites in the chosen order
    // even when the category load failed, and goes away with the last favourite.
    void favouritesChip_data() { addKindColumn(); }
    void favouritesChip()
    {
        QFETCH(Kind, kind);
        ListsServer server;
        server.setCategories(twoCategories);
        // The category fails to load so that the favourites are later opened from the error view,
        // proving that they do not depend on it.
        server.setItems(u"1"_s, {}, { .status = 500 });
        AppModel app;
        connectTo(app, server);
        const ContentKind refKind = kind == Kind::Movies ? ContentKind::Movie : ContentKind::Series;
        // The ids carry a prefix for their kind, "vod:1" or "ser:1", and the reference has the
        // matching content kind.
        const QString prefix = kind == Kind::Movies ? u"vod:"_s : u"ser:"_s;
        const QStringList names { u"Zèbre"_s, u"abeille 10"_s, u"Abeille 9"_s };
        for (qsizetype i = 0; i < names.size(); ++i)
            app.toggleFavorite({ .id = prefix + QString::number(i + 1), .kind = refKind, .name = names[i] });

        CatalogListController controller(&app, kind);
        controller.setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(controller.display(), Shown::Error, waitMs);
        QCOMPARE(
            controller.chips().first(), (CatalogListController::Chip { u"__fav"_s, u"Favorites"_s, u"star.fill"_s }));
        // The favourites chip stands first in the bar, yet a first visit opens the first real
        // category.
        QCOMPARE(controller.selection(), u"1"_s);

        controller.setSort(CatalogSort::title);
        controller.select(u"__fav"_s);
        // No waiting: the favourites come from the library, so the error gives way to the grid
        // within the call.
        QCOMPARE(controller.display(), Shown::Grid);
        QCOMPARE(controller.headerTitle(), u"Favorites"_s);
        // Numbers inside titles compare by value, so 9 comes before 10, and case is ignored; by
        // character codes "abeille 10" would come last.
        QCOMPARE(shownNames(controller), QStringList({ u"Abeille 9"_s, u"abeille 10"_s, u"Zèbre"_s }));
        controller.setSort(CatalogSort::recent);
        // For favourites, this sort gives the order in which they were added, that of the names
        // list.
        QCOMPARE(shownNames(controller), names);
        QVERIFY(!controller.loading());
        // The chip's id is internal to the controller and must not be sent to the server as a
        // category.
        for (const auto &request : server.http().requests())
            QVERIFY(!request.query.contains("__fav"));

        // The same calls as above now take each favourite out again, since toggling an existing
        // one removes it.
        for (qsizetype i = 0; i < names.size(); ++i)
            app.toggleFavorite({ .id = prefix + QString::number(i + 1), .kind = refKind, .name = names[i] });
        QCOMPARE(controller.chips().size(), 2);
        // The selection is not moved when the chip disappears. With no chip to name it, the header
        // falls back on the title of the kind and the display becomes Empty.
        QCOMPARE(controller.selection(), u"__fav"_s);
        QCOMPARE(controller.headerTitle(), kind == Kind::Movies ? u"Movies"_s : u"Series"_s);
        QCOMPARE(controller.display(), Shown::Empty);
        QCOMPARE(controller.emptyTitle(), u"Empty category"_s);
    }

    // What shows when there is nothing: a source without categories, an empty category.
    void emptyStates_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("withCategories");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addRow("no movie categories")
            << Kind::Movies << false << u"Movies"_s << u"No movies"_s << u"Your source has no movies."_s;
        QTest::addRow("no series categories")
            << Kind::Series << false << u"Series"_s << u"No series"_s << u"Your source has no series."_s;
        // An empty category has a title but no message; the sentence about the source is kept for
        // a source with no categories at all.
        QTest::addRow("empty category") << Kind::Movies << true << u"Action"_s << u"Empty category"_s << QString();
    }
    void emptyStates()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, withCategories);
        ListsServer server;
        server.setCategories(withCategories ? twoCategories : QList<std::pair<QString, QString>>());
        server.setItems(u"1"_s, {});
        AppModel app;
        connectTo(app, server);
        CatalogListController controller(&app, kind);
        // The spy has to exist before activation, or the signal could be missed.
        QSignalSpy ended(&controller, &CatalogListController::categoriesEnded);
        controller.setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, waitMs);
        // The end of the categories is not the end of the work: with a category present, its items
        // are still to come, and Empty would not be due yet.
        QTRY_VERIFY_WITH_TIMEOUT(!controller.loading(), waitMs);
        QCOMPARE(controller.display(), Shown::Empty);
        QFETCH(QString, header);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QCOMPARE(controller.headerTitle(), header);
        QCOMPARE(controller.emptyTitle(), title);
        QCOMPARE(controller.emptyMessage(), message);
        QCOMPARE(controller.chips().isEmpty(), !withCategories);
        QCOMPARE(controller.selection().isEmpty(), !withCategories);
    }

    // The screen's texts in both languages, for both kinds.
    void texts_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("expected");
        // The strings stand in the order of the getters compared in the test: title, loading,
        // error, empty title, empty message, retry, sort. The first also serves for the header and
        // the last for the sort menu's title.
        QTest::addRow("movies/fr") << Kind::Movies << false
                                   << QStringList { u"Films"_s, u"Chargement des films…"_s,
                                          u"Impossible de charger les films"_s, u"Aucun film"_s,
                                          u"Ta source ne propose pas de films."_s, u"Réessayer"_s, u"Trier"_s };
        QTest::addRow("movies/en") << Kind::Movies << true
                                   << QStringList { u"Movies"_s, u"Loading movies…"_s, u"Couldn't load movies"_s,
                                          u"No movies"_s, u"Your source has no movies."_s, u"Retry"_s, u"Sort"_s };
        QTest::addRow("series/fr") << Kind::Series << false
                                   << QStringList { u"Séries"_s, u"Chargement des séries…"_s,
                                          u"Impossible de charger les séries"_s, u"Aucune série"_s,
                                          u"Ta source ne propose pas de séries."_s, u"Réessayer"_s, u"Trier"_s };
        QTest::addRow("series/en") << Kind::Series << true
                                   << QStringList { u"Series"_s, u"Loading series…"_s, u"Couldn't load series"_s,
                                          u"No series"_s, u"Your source has no series."_s, u"Retry"_s, u"Sort"_s };
    }
    void texts()
    {
        QFETCH(Kind, kind);
        QFETCH(bool, english);
        QFETCH(QStringList, expected);
        // No source is connected and the controller is not activated; the texts depend on the kind
        // and the language alone.
        AppModel app;
        Lang::use(english ? u"en"_s : u"fr"_s);
        CatalogListController controller(&app, kind);
        QCOMPARE(
            QStringList({ controller.title(), controller.loadingText(), controller.errorTitle(),
                controller.emptyTitle(), controller.emptyMessage(), controller.retryTitle(), controller.sortLabel() }),
            expected);
        QCOMPARE(controller.headerTitle(), expected.first());
        QCOMPARE(controller.sortOptions().size(), 4);
        QCOMPARE(controller.sortTitle(), expected.last());
        // The label reads "Sort" until an order is chosen and then names that order.
        controller.setSort(CatalogSort::rating);
        QCOMPARE(controller.sortLabel(), english ? u"Top rated"_s : u"Mieux notés"_s);
    }

    // A new source keeps the selected id when it has that category, else opens on its first.
    void sourceChange_data()
    {
        QTest::addColumn<QString>("secondIds");
        QTest::addColumn<QString>("expected");
        // "2" is listed second on purpose: if the controller merely opened the first category, it
        // would land on "7" and the row would fail.
        QTest::addRow("same id there") << u"7,2"_s << u"2"_s;
        QTest::addRow("id gone") << u"7,8"_s << u"7"_s;
    }
    void sourceChange()
    {
        QFETCH(QString, secondIds);
        QFETCH(QString, expected);
        ListsServer first;
        first.setCategories(twoCategories);
        first.setItems(u"2"_s, { { u"Old"_s } });
        ListsServer second;
        QList<std::pair<QString, QString>> categories;
        for (const QString &id : secondIds.split(u','))
            categories.append({ id, u"Cat "_s + id });
        second.setCategories(categories);
        for (const QString &id : secondIds.split(u','))
            second.setItems(id, { { u"New "_s + id } });
        AppModel app;
        connectTo(app, first);
        CatalogListController controller(&app, Kind::Movies);
        controller.setActive(true);
        // The chips must be there before "2" is selected, so that the choice is made among known
        // categories and is not replaced by the first visit's own selection.
        QTRY_VERIFY_WITH_TIMEOUT(!controller.chips().isEmpty(), waitMs);
        controller.select(u"2"_s);
        QTRY_COMPARE_WITH_TIMEOUT(shownNames(controller), QStringList { u"Old"_s }, waitMs);

        // The same model changes source and the controller is not called: it has to notice the
        // change, fetch the new categories and load one by itself. The "New" items can only come
        // from the second server.
        connectTo(app, second);
        QTRY_COMPARE_WITH_TIMEOUT(shownNames(controller), QStringList { u"New "_s + expected }, waitMs);
        QCOMPARE(controller.selection(), expected);
        QCOMPARE(controller.headerTitle(), u"Cat "_s + expected);
    }

    // A long list is ordered on a worker; the order stays when the chip changes.
    void longListSortedOffThread()
    {
        ListsServer server;
        server.setCategories(twoCategories);
        // Ten above the limit from which sorting goes to a worker, so the test follows a change of
        // that constant.
        const int n = int(CatalogListController::sortOnWorkerFrom) + 10;
        // Numbers that cannot pass for years, which the name rules would take out.
        QList<ListsServer::Item> descending;
        // Delivered from the highest number down to "Titre 3001", so ordering by title is an exact
        // reversal and checking both ends is telling.
        for (int i = n; i > 0; --i)
            descending.append({ u"Titre %1"_s.arg(3000 + i) });
        server.setItems(u"1"_s, descending);
        server.setItems(u"2"_s, { { u"b"_s }, { u"A"_s } });
        AppModel app;
        connectTo(app, server);
        CatalogListController controller(&app, Kind::Movies);
        controller.setActive(true);
        QTRY_COMPARE_WITH_TIMEOUT(controller.count(), n, waitMs);
        const QString firstDelivered = controller.movies().first().name;
        const QString lastDelivered = controller.movies().last().name;
        // Created after the first load, so it counts from zero: one change for the sort, a second
        // for the reload.
        QSignalSpy shown(&controller, &CatalogListController::shownChanged);
        controller.setSort(CatalogSort::title);
        QCOMPARE(shownNames(controller).first(), firstDelivered); // until the worker is done
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, waitMs);
        const QStringList names = shownNames(controller);
        QCOMPARE(names.size(), n);
        QCOMPARE(names.first(), lastDelivered);
        QCOMPARE(names.last(), firstDelivered);
        QCOMPARE(modelTitles(*controller.items()), names);
        // A reload with the same items in the same order moves no card.
        QSignalSpy removed(controller.items(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(controller.items(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(controller.items(), &QAbstractItemModel::dataChanged);
        // Nothing has failed here; the retry serves to load the same category again. The second
        // shownChanged marks the end of the new sort.
        controller.retry();
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, waitMs);
        QCOMPARE(modelTitles(*controller.items()), names);
        // The model must compare the new list with the old one instead of resetting itself, so
        // that a view keeps its cards in place.
        QCOMPARE(removed.size() + inserted.size() + changed.size(), 0);
        // The chip changes at once, with no wait for the long list to be reordered. The items of
        // "2" have no rating set, so sorting by rating leaves them as delivered, "b" then "A".
        controller.setSort(CatalogSort::rating);
        controller.select(u"2"_s);
        QTRY_COMPARE_WITH_TIMEOUT(shownNames(controller), QStringList({ u"b"_s, u"A"_s }), waitMs);
        // Two items are below the worker's limit, so the order is already right on the next line,
        // unlike the long list above.
        controller.setSort(CatalogSort::title);
        QCOMPARE(shownNames(controller), QStringList({ u"A"_s, u"b"_s }));
        QCOMPARE(controller.sortLabel(), u"Title (A \u2192 Z)"_s);
    }
};

QTEST_MAIN(TestListsController)
#include "tst_listscontroller.moc"
