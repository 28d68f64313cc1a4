#include "appharness.h"
#include "appmodel.h"
#include "chipclicks.h"
#include "lists/cataloglistcontroller.h"
#include "listsserver.h"
#include "qmlrender.h"
#include "text/tr.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;
using Kind = CatalogListController::Kind;
using Shown = CatalogListController::Display;

namespace
{

constexpr int waitMs = 8000;
constexpr int bigCount = 50000;

// A large category of movies and series with dates and ratings on most, and a small one.
QList<ListsServer::Item> bigCategory()
{
    QList<ListsServer::Item> items;
    items.reserve(bigCount);
    const QStringList words { u"Nuit"_s, u"Été"_s, u"océan"_s, u"Zèbre"_s, u"alpha"_s, u"Retour"_s, u"île"_s };
    for (int i = 0; i < bigCount; ++i) {
        const QString name
            = words[i % words.size()] + u' ' + words[(i / 7) % words.size()] + u' ' + QString::number(i % 997 + 3000);
        const QString added = i % 5 == 0 ? QString() : QString::number(1'500'000'000 + (i * 7919) % 200'000'000);
        const QString rating = i % 4 == 0 ? QString() : QString::number((i * 37) % 100 / 10.0);
        items.append({ name, added, rating });
    }
    return items;
}

void serve(ListsServer &server)
{
    server.setCategories({ { u"1"_s, u"Tous les films"_s }, { u"2"_s, u"Drame"_s }, { u"3"_s, u"Policier"_s } });
    server.setItems(u"3"_s, {}, { .status = 500 });
    server.setItems(u"1"_s, bigCategory());
    server.setItems(u"2"_s,
        { { u"Le Grand Bleu"_s, u"1700000000"_s, u"7.5"_s }, { u"Amélie"_s, u"1600000000"_s, u"8.1"_s },
            { u"Zodiac"_s }, { u"Mulholland Drive"_s, u"1650000000"_s, u"7.9"_s },
            { u"Ponyo"_s, u"1620000000"_s, u"6.8"_s } });
}

// Two small categories, the same for movies and series; each order puts another item first.
void serveSmall(ListsServer &server)
{
    server.setCategories({ { u"1"_s, u"Action"_s }, { u"2"_s, u"Comédie"_s } });
    server.setItems(u"1"_s, { { u"Heat"_s }, { u"Ronin"_s } });
    server.setItems(u"2"_s,
        { { u"Zodiac"_s, QString(), u"6.0"_s }, { u"Le Grand Bleu"_s, u"1700000000"_s, u"7.5"_s },
            { u"Amélie"_s, u"1600000000"_s, u"8.1"_s }, { u"Ponyo"_s, u"1650000000"_s, u"9.0"_s } });
}

QString actionOf(Kind kind)
{
    return kind == Kind::Movies ? u"get_vod_streams"_s : u"get_series"_s;
}

QString tabOf(Kind kind)
{
    return kind == Kind::Movies ? u"movies"_s : u"series"_s;
}

// The app started in that language and signed in to the server, its tabs on screen.
bool signIn(AppHarness &app, ListsServer &server, const QString &language)
{
    QSettings().setValue(u"appLanguage"_s, language);
    return app.launch() && app.waitUntilShown(u"setupView"_s)
        && app.type(u"serverField"_s, server.http().address(QString())) && app.type(u"usernameField"_s, u"u"_s)
        && app.type(u"passwordField"_s, u"p"_s) && app.click(u"signInButton"_s) && app.waitUntilShown(u"mainTabs"_s);
}

// The list controller of a tab's first page, once the tab has made it.
CatalogListController *shownList(const AppHarness &app, Kind kind)
{
    QQuickItem *tab = app.find(kind == Kind::Movies ? u"tab_movies"_s : u"tab_series"_s);
    QObject *stack = tab ? tab->property("view").value<QObject *>() : nullptr;
    auto *page = stack ? stack->property("currentItem").value<QObject *>() : nullptr;
    return page ? page->property("controller").value<CatalogListController *>() : nullptr;
}

QQuickItem *gridOf(const AppHarness &app)
{
    return app.find(u"posterGrid"_s);
}

// The cards the grid has made, whether on screen or kept in its cache.
QList<QQuickItem *> cards(QQuickItem *grid)
{
    QList<QQuickItem *> list;
    auto *content = grid->property("contentItem").value<QQuickItem *>();
    for (QQuickItem *child : content->childItems()) {
        if (child->objectName() == u"posterCardButton" && child->isVisible())
            list.append(child);
    }
    return list;
}

// The card drawn first (top, then left) inside the grid's view.
QQuickItem *firstVisibleCard(QQuickItem *grid)
{
    QQuickItem *best = nullptr;
    QPointF bestAt;
    for (QQuickItem *card : cards(grid)) {
        const QPointF at = card->mapToItem(grid, QPointF(0, 0));
        if (at.y() + card->height() <= 0 || at.y() >= grid->height())
            continue;
        if (!best || at.y() < bestAt.y() - 1 || (qAbs(at.y() - bestAt.y()) <= 1 && at.x() < bestAt.x())) {
            best = card;
            bestAt = at;
        }
    }
    return best;
}

QString titleOf(QQuickItem *card)
{
    return card ? card->property("title").toString() : QString();
}

QString firstCardTitle(const AppHarness &app)
{
    QQuickItem *grid = gridOf(app);
    return grid ? titleOf(firstVisibleCard(grid)) : QString();
}

// Whether the grid's first `count` cards each have their centre on their column's centre.
bool cardsCentred(QQuickItem *grid, int count)
{
    const qreal column = grid->property("columnWidth").toReal();
    QList<qreal> centres;
    for (QQuickItem *card : cards(grid))
        centres.append(card->mapToItem(grid, QPointF(card->width() / 2, 0)).x());
    std::sort(centres.begin(), centres.end());
    for (int i = 0; i < centres.size(); ++i) {
        if (qAbs(centres.at(i) - (20 + i * (column + 14) + column / 2)) > 0.5)
            return false;
    }
    return centres.size() == count;
}

// Whether the row of the open sort menu shows its check mark.
bool sortChecked(const AppHarness &app, int row)
{
    QQuickItem *option = app.find(u"sortOption"_s + QString::number(row));
    if (!option)
        return false;
    const QList<QQuickItem *> marks = option->findChildren<QQuickItem *>(u"menuSymbol"_s);
    return !marks.isEmpty() && marks.first()->opacity() > 0;
}

} // namespace

class TestListsView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The real app with 50,000 movies: the first category opens, every order applies, the grid
    // scrolls without making every card, and a card opens the movie's detail screen.
    void largeCategory()
    {
        ListsServer server;
        serve(server);
        AppHarness app;
        QVERIFY(signIn(app, server, u"en"_s));
        QVERIFY(app.click(u"tabButton_movies"_s));
        QTRY_VERIFY_WITH_TIMEOUT(shownList(app, Kind::Movies), waitMs);
        CatalogListController *list = shownList(app, Kind::Movies);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), bigCount, waitMs);
        QCOMPARE(list->display(), Shown::Grid);
        QCOMPARE(app.property(u"headerTitle"_s, "text").toString(), u"Tous les films"_s);
        QQuickItem *grid = gridOf(app);
        QVERIFY(grid);
        QTRY_COMPARE_WITH_TIMEOUT(grid->property("count").toInt(), bigCount, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(firstVisibleCard(grid), waitMs);

        for (CatalogSort sort :
            { CatalogSort::recent, CatalogSort::title, CatalogSort::rating, CatalogSort::provider }) {
            QSignalSpy shown(list, &CatalogListController::shownChanged);
            list->setSort(sort);
            QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty(), waitMs);
            QTRY_COMPARE_WITH_TIMEOUT(titleOf(firstVisibleCard(grid)), list->shownMovies().constFirst().name, waitMs);
            QCOMPARE(app.property(u"sortLabel"_s, "text").toString(), list->sortLabel());
        }
        QVERIFY2(cards(grid).size() < 300, qPrintable(QString::number(cards(grid).size())));

        // Far down the list: still about a screenful of cards.
        grid->setProperty("contentY", grid->property("contentHeight").toReal() / 2);
        QTRY_VERIFY_WITH_TIMEOUT(firstVisibleCard(grid), waitMs);
        QVERIFY2(cards(grid).size() < 300, qPrintable(QString::number(cards(grid).size())));

        // A card opens its movie on the tab's stack.
        QQuickItem *card = firstVisibleCard(grid);
        const QString title = titleOf(card);
        const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
        QTest::mouseClick(app.window(), Qt::LeftButton, {}, centre.toPoint());
        QObject *stack = app.find(u"tab_movies"_s)->property("view").value<QObject *>();
        QTRY_COMPARE_WITH_TIMEOUT(stack->property("depth").toInt(), 2, waitMs);
        auto *detail = stack->property("currentItem").value<QQuickItem *>();
        QVERIFY(detail);
        QCOMPARE(detail->property("movie").value<Movie>().name, title);
    }

    // A click on a chip shows that chip's list under its name; a category is asked of the panel,
    // the favourites never are.
    void chips_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("firstCard");
        QTest::addColumn<QString>("requested");
        QTest::addRow("movies, category") << Kind::Movies << u"Comédie"_s << u"Zodiac"_s << u"2"_s;
        QTest::addRow("series, category") << Kind::Series << u"Comédie"_s << u"Zodiac"_s << u"2"_s;
        QTest::addRow("movies, favourites") << Kind::Movies << u"Favoris"_s << u"Mon film"_s << QString();
        QTest::addRow("series, favourites") << Kind::Series << u"Favoris"_s << u"Ma série"_s << QString();
    }
    void chips()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, chip);
        QFETCH(QString, firstCard);
        QFETCH(QString, requested);
        ListsServer server;
        serveSmall(server);
        AppHarness app;
        QVERIFY(signIn(app, server, u"fr"_s));
        app.model()->toggleFavorite({ .id = u"vod:77"_s, .kind = ContentKind::Movie, .name = u"Mon film"_s });
        app.model()->toggleFavorite({ .id = u"ser:77"_s, .kind = ContentKind::Series, .name = u"Ma série"_s });
        QVERIFY(app.click(u"tabButton_"_s + tabOf(kind)));
        QTRY_COMPARE_WITH_TIMEOUT(firstCardTitle(app), u"Heat"_s, waitMs);
        QCOMPARE(app.text(u"headerTitle"_s), u"Action"_s);

        QVERIFY(ChipClicks::click(app, u"chips"_s, chip));
        QTRY_COMPARE_WITH_TIMEOUT(app.text(u"headerTitle"_s), chip, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(firstCardTitle(app), firstCard, waitMs);
        QVERIFY(ChipClicks::selected(app, u"chips"_s, chip));
        QVERIFY(!ChipClicks::selected(app, u"chips"_s, u"Action"_s));
        QCOMPARE(server.count(actionOf(kind), requested), requested.isEmpty() ? 0 : 1);
        QCOMPARE(server.count(actionOf(kind), u"__fav"_s), 0);
    }

    // Each card sits centred in its column, also after the window changed width.
    void cardsCentredInColumns_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addRow("started at 560") << 560 << 560;
        QTest::addRow("1180 to 560") << 1180 << 560;
        QTest::addRow("900 to 560") << 900 << 560;
        QTest::addRow("390 to 1180") << 390 << 1180;
    }
    void cardsCentredInColumns()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        ListsServer server;
        serveSmall(server);
        AppHarness app;
        QVERIFY(signIn(app, server, u"fr"_s));
        app.window()->resize(from, 820);
        QTRY_COMPARE(app.find(u"mainTabs"_s)->width(), qreal(from));
        QVERIFY(app.click(u"tabButton_movies"_s));
        QTRY_COMPARE_WITH_TIMEOUT(firstCardTitle(app), u"Heat"_s, waitMs);
        shownList(app, Kind::Movies)->select(u"2"_s);
        QTRY_COMPARE_WITH_TIMEOUT(cards(gridOf(app)).size(), 4, waitMs);
        app.window()->resize(to, 820);
        QQuickItem *grid = gridOf(app);
        QTRY_COMPARE(grid->width(), qreal(to));
        QTRY_VERIFY(cardsCentred(grid, 4));
    }

    // Started again on a list tab, the app lays the page out as when the tab is chosen by hand: the
    // chips under the navigation bar, the header under the chips (the page is built hidden, behind
    // the launch, and a grid taller than the screen does not follow its header by itself).
    void relaunchOnTheTab_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addRow("movies") << Kind::Movies;
        QTest::addRow("series") << Kind::Series;
    }
    void relaunchOnTheTab()
    {
        QFETCH(Kind, kind);
        ListsServer server;
        serveSmall(server);
        QList<ListsServer::Item> screenfuls { { u"Heat"_s } };
        for (int i = 1; i < 80; ++i)
            screenfuls.append({ u"Film %1"_s.arg(i) });
        server.setItems(u"1"_s, screenfuls);
        AppHarness app;
        QVERIFY(signIn(app, server, u"fr"_s));
        QVERIFY(app.click(u"tabButton_"_s + tabOf(kind)));
        QTRY_COMPARE_WITH_TIMEOUT(firstCardTitle(app), u"Heat"_s, waitMs);
        const auto top = [&app](const QString &name) {
            QQuickItem *item = app.find(name);
            return item ? item->mapToScene(QPointF(0, 0)).y() : -1.0;
        };
        const qreal chipsByHand = top(u"chips"_s);
        const qreal headerByHand = top(u"headerTitle"_s);
        QQuickItem *bar = app.find(u"inlineTitle"_s);
        QVERIFY(chipsByHand >= bar->mapToScene(QPointF(0, bar->height())).y());
        QVERIFY(headerByHand > chipsByHand);

        QVERIFY(app.relaunch());
        QVERIFY(app.waitUntilShown(u"mainTabs"_s));
        QTRY_COMPARE_WITH_TIMEOUT(firstCardTitle(app), u"Heat"_s, waitMs);
        QTRY_COMPARE(top(u"chips"_s), chipsByHand);
        QCOMPARE(top(u"headerTitle"_s), headerByHand);
    }

    // The sort menu names the active order, checks it, and the grid shows it.
    void sortMenu_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("firstCard");
        QTest::addRow("recent") << 1 << u"Ajouts récents"_s << u"Le Grand Bleu"_s;
        QTest::addRow("title") << 2 << u"Titre (A \u2192 Z)"_s << u"Amélie"_s;
        QTest::addRow("rating") << 3 << u"Mieux notés"_s << u"Ponyo"_s;
    }
    void sortMenu()
    {
        QFETCH(int, row);
        ListsServer server;
        serveSmall(server);
        AppHarness app;
        QVERIFY(signIn(app, server, u"fr"_s));
        QVERIFY(app.click(u"tabButton_movies"_s));
        QVERIFY(ChipClicks::click(app, u"chips"_s, u"Comédie"_s));
        QTRY_COMPARE_WITH_TIMEOUT(firstCardTitle(app), u"Zodiac"_s, waitMs);
        QCOMPARE(app.text(u"sortLabel"_s), u"Trier"_s);

        QVERIFY(app.click(u"sortMenu"_s));
        QVERIFY(app.waitUntilShown(u"sortOption3"_s));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sortChecked(app, i), i == 0);
        QVERIFY(app.click(u"sortOption"_s + QString::number(row)));
        QVERIFY(app.waitUntilGone(u"sortOption3"_s));
        QFETCH(QString, firstCard);
        QTRY_COMPARE_WITH_TIMEOUT(firstCardTitle(app), firstCard, waitMs);
        QTEST(app.text(u"sortLabel"_s), "label");

        QVERIFY(app.click(u"sortMenu"_s));
        QVERIFY(app.waitUntilShown(u"sortOption3"_s));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sortChecked(app, i), i == row);
        app.key(Qt::Key_Escape);
        QVERIFY(app.waitUntilGone(u"sortOption3"_s));
    }

    // Only the newest order applies: the title order of a long list, still being worked out when the
    // provider's order is chosen, never lands over it.
    void onlyNewestSortApplies()
    {
        ListsServer server;
        serve(server);
        AppHarness app;
        QVERIFY(signIn(app, server, u"en"_s));
        QVERIFY(app.click(u"tabButton_movies"_s));
        QTRY_COMPARE_WITH_TIMEOUT(app.property(u"posterGrid"_s, "count").toInt(), bigCount, waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!firstCardTitle(app).isEmpty(), waitMs);
        const QString delivered = firstCardTitle(app);
        CatalogListController *list = shownList(app, Kind::Movies);
        QSignalSpy shown(list, &CatalogListController::shownChanged);

        QSignalSpy sorted(list, &CatalogListController::sortChanged);
        QVERIFY(app.click(u"sortMenu"_s));
        QVERIFY(app.waitUntilShown(u"sortOption3"_s));
        // The title order, then at once the provider's: no event is handled in between, so the
        // title order cannot come back from its worker before the provider's is chosen.
        for (Qt::Key key :
            { Qt::Key_Down, Qt::Key_Down, Qt::Key_Return, Qt::Key_Return, Qt::Key_Up, Qt::Key_Up, Qt::Key_Return }) {
            qt_handleKeyEvent(app.window(), QEvent::KeyPress, key, Qt::NoModifier);
            qt_handleKeyEvent(app.window(), QEvent::KeyRelease, key, Qt::NoModifier);
        }
        QCOMPARE(sorted.size(), 2);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(app.text(u"sortLabel"_s), u"Sort"_s);
        // Once the worker has ended and its outcome reached the screen, the title order is dropped.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        // The grid may make its first card again after the change: wait until it is drawn.
        QTRY_VERIFY_WITH_TIMEOUT(!firstCardTitle(app).isEmpty(), waitMs);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(firstCardTitle(app), delivered);
    }

    // Every action by keyboard: the sort menu opens and chooses with keys, a card opens with
    // Return, Escape comes back.
    void keyboard()
    {
        ListsServer server;
        serve(server);
        AppHarness app;
        QVERIFY(signIn(app, server, u"en"_s));
        QVERIFY(app.click(u"tabButton_series"_s));
        QTRY_VERIFY_WITH_TIMEOUT(shownList(app, Kind::Series), waitMs);
        CatalogListController *list = shownList(app, Kind::Series);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), bigCount, waitMs);
        list->select(u"2"_s);
        QTRY_COMPARE_WITH_TIMEOUT(list->count(), 5, waitMs);

        auto focusOn = [&app](const QString &name) {
            for (int i = 0; i < 30 && !app.find(name)->hasActiveFocus(); ++i)
                app.key(Qt::Key_Tab);
            return app.find(name)->hasActiveFocus();
        };
        QVERIFY(focusOn(u"sortMenu"_s));
        app.key(Qt::Key_Return);
        QTRY_VERIFY(app.find(u"sortOption3"_s));
        // The menu opens on the active order (the provider's); two rows down is the title order.
        app.key(Qt::Key_Down);
        app.key(Qt::Key_Down);
        app.key(Qt::Key_Return);
        QTRY_COMPARE(int(list->sort()), int(CatalogSort::title));
        QCOMPARE(app.property(u"sortLabel"_s, "text").toString(), u"Title (A \u2192 Z)"_s);

        // The menu hands the focus back to its capsule as it finishes closing, and the grid shows the
        // new order: only then does the keyboard move on.
        QVERIFY(app.waitUntilGone(u"sortOption3"_s));
        QTRY_COMPARE(app.property(u"posterCardButton"_s, "title").toString(), list->itemAt(0).value<Series>().name);
        QVERIFY(focusOn(u"posterCardButton"_s));
        const QString title = app.property(u"posterCardButton"_s, "title").toString();
        app.key(Qt::Key_Return);
        QObject *stack = app.find(u"tab_series"_s)->property("view").value<QObject *>();
        QTRY_COMPARE_WITH_TIMEOUT(stack->property("depth").toInt(), 2, waitMs);
        QCOMPARE(stack->property("currentItem").value<QObject *>()->property("series").value<Series>().name, title);
        app.key(Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(stack->property("depth").toInt(), 1, waitMs);
    }

    // Both tabs in both languages at a phone's and a tablet's width, the sort menu and an error:
    // every card on screen lies within the window, and nothing warns along the way. Pictures of
    // them are saved when NUVO_LISTS_SHOTS names a folder.
    void widthsAndLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addRow("fr") << u"fr"_s;
        QTest::addRow("en") << u"en"_s;
    }
    void widthsAndLanguages()
    {
        QFETCH(QString, language);
        ListsServer server;
        serve(server);
        AppHarness app;
        const QString folder = qEnvironmentVariable("NUVO_LISTS_SHOTS");
        const auto shoot = [&](const QString &name) {
            if (folder.isEmpty())
                return true;
            QDir().mkpath(folder);
            return QmlRender::waitUntilDrawn(app.window(), 2) && app.window()->grabWindow().save(folder + u'/' + name);
        };
        QVERIFY(signIn(app, server, language));
        // The sign-in screen fades out; nothing of it stays over the tabs.
        QVERIFY(app.waitUntilGone(u"setupView"_s));
        for (const auto &[tab, kind] : { std::pair(u"movies"_s, Kind::Movies), std::pair(u"series"_s, Kind::Series) }) {
            QVERIFY(app.click(u"tabButton_"_s + tab));
            QTRY_VERIFY_WITH_TIMEOUT(shownList(app, kind), waitMs);
            CatalogListController *list = shownList(app, kind);
            QTRY_VERIFY_WITH_TIMEOUT(!list->chips().isEmpty(), waitMs);
            list->select(u"2"_s);
            QTRY_COMPARE_WITH_TIMEOUT(list->count(), 5, waitMs);
            list->setSort(CatalogSort::rating);
            for (int width : { 390, 1180 }) {
                app.window()->resize(width, width < 600 ? 844 : 820);
                QTRY_COMPARE_WITH_TIMEOUT(app.window()->width(), width, waitMs);
                QTRY_COMPARE_WITH_TIMEOUT(cards(gridOf(app)).size(), 5, waitMs);
                QVERIFY(QmlRender::waitUntilDrawn(app.window()));
                for (QQuickItem *card : cards(gridOf(app))) {
                    const QRectF at = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
                    QVERIFY2(at.left() >= 0 && at.right() <= width,
                        qPrintable(u"a card from %1 to %2"_s.arg(at.left()).arg(at.right())));
                }
                QVERIFY(shoot(u"%1-%2-%3.png"_s.arg(tab, language).arg(width)));
            }
        }
        QVERIFY(app.click(u"sortMenu"_s));
        QVERIFY(app.waitUntilShown(u"sortOption3"_s));
        QVERIFY(shoot(u"menu-%1.png"_s.arg(language)));
        app.key(Qt::Key_Escape);
        QVERIFY(app.waitUntilGone(u"sortOption3"_s));
        shownList(app, Kind::Series)->select(u"3"_s);
        QTRY_VERIFY_WITH_TIMEOUT(app.find(u"errorMessage"_s), waitMs);
        app.window()->resize(390, 844);
        QTRY_COMPARE_WITH_TIMEOUT(app.window()->width(), 390, waitMs);
        QVERIFY(shoot(u"error-%1.png"_s.arg(language)));
    }
};

QTEST_MAIN(TestListsView)
#include "tst_listsview.moc"
