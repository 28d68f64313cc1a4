#include "appharness.h"
#include "appmodel.h"
#include "chipclicks.h"
#include "liveserver.h"
#include "resulttest.h"
#include "sourcekeychain.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

constexpr int waitMs = 20000;

QString text(const AppHarness &app, const QString &objectName)
{
    return app.property(objectName, "text").toString();
}

// The rows the list has made so far (a lazy list makes only those near the view).
int rowsMade(const AppHarness &app)
{
    QQuickItem *list = app.find(u"liveRows"_s);
    if (!list)
        return -1;
    const auto *content = list->property("contentItem").value<QQuickItem *>();
    int made = 0;
    for (const QQuickItem *child : content->childItems())
        made += child->objectName().startsWith(u"liveRow_"_s) ? 1 : 0;
    return made;
}

QString nowTitleOf(const AppHarness &app, const QString &row)
{
    QQuickItem *button = app.find(row);
    if (!button)
        return {};
    auto *channelRow = button->property("contentItem").value<QObject *>();
    auto *guide = channelRow ? channelRow->property("guide").value<QObject *>() : nullptr;
    return guide ? guide->property("nowTitle").toString() : QString();
}

QString guideText(const AppHarness &app, const QString &row, const char *name)
{
    QQuickItem *button = app.find(row);
    auto *channelRow = button ? button->property("contentItem").value<QObject *>() : nullptr;
    auto *guide = channelRow ? channelRow->property("guide").value<QObject *>() : nullptr;
    return guide ? guide->property(name).toString() : QString();
}

QString nameOf(const AppHarness &app, const QString &row)
{
    return guideText(app, row, "name");
}

// The app in French on the panel, its live tab shown at that width.
bool openLive(AppHarness &app, const LiveServer &server, int width)
{
    QSettings().setValue(u"appLanguage"_s, u"fr"_s);
    if (!TestSupport::wait(SourceKeychain::save(server.source())) || !app.launch())
        return false;
    app.window()->resize(width, 820);
    return app.waitUntilShown(u"mainTabs"_s) && app.click(u"tabButton_live"_s) && app.waitUntilShown(u"liveView"_s);
}

} // namespace

// The live tab of the whole app against a panel of 5,000 channels.
class TestLiveView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void browseScrollFavouriteAndPlay()
    {
        LiveServer server;
        QList<LiveServer::Item> items = LiveServer::numbered(u"News"_s, 4000, u"1"_s);
        items.append(LiveServer::numbered(u"Sport"_s, 1000, u"2"_s));
        server.setLive(items);
        AppHarness app;
        QSettings().setValue(u"appLanguage"_s, u"en"_s);
        QVERIFY(TestSupport::wait(SourceKeychain::save(server.source())));
        QVERIFY(app.launch());
        app.window()->resize(1180, 820);
        QVERIFY(app.waitUntilShown(u"mainTabs"_s));
        QVERIFY(app.click(u"tabButton_live"_s));
        QVERIFY(app.waitUntilShown(u"liveView"_s));

        // No favourite or recent channel yet: every channel, groups in a sidebar.
        QTRY_COMPARE_WITH_TIMEOUT(text(app, u"liveCount"_s), u"5000 channels"_s, waitMs);
        QCOMPARE(text(app, u"liveTitle"_s), u"All"_s);
        QCOMPARE(text(app, u"inlineTitle"_s), u"Live TV"_s);
        QVERIFY(app.find(u"liveSidebar"_s));
        QVERIFY(!app.find(u"liveChips"_s));
        QTRY_COMPARE_WITH_TIMEOUT(nowTitleOf(app, u"liveRow_0"_s), LiveServer::nowTitle(), waitMs);
        const int madeAtTop = rowsMade(app);
        QVERIFY2(madeAtTop > 0 && madeAtTop < 60, qPrintable(QString::number(madeAtTop)));

        // Far down the list only the rows near the view exist and ask for their guide.
        QQuickItem *list = app.find(u"liveRows"_s);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 3000), Q_ARG(int, 1 /* Beginning */));
        QVERIFY(app.waitUntilShown(u"liveRow_3000"_s));
        QTRY_COMPARE_WITH_TIMEOUT(nowTitleOf(app, u"liveRow_3000"_s), LiveServer::nowTitle(), waitMs);
        QVERIFY(rowsMade(app) < 60);
        QVERIFY(server.count(u"get_short_epg"_s) < 200);

        // A category from the sidebar starts at its top.
        QVERIFY(app.click(u"sidebarChip_2"_s));
        QTRY_COMPARE(text(app, u"liveTitle"_s), u"Sport"_s);
        QCOMPARE(text(app, u"liveCount"_s), u"1000 channels"_s);
        QVERIFY(app.waitUntilShown(u"liveRow_0"_s));

        // Phone width: a chip bar instead of the sidebar, the same group.
        app.window()->resize(390, 820);
        QVERIFY(app.waitUntilShown(u"liveChips"_s));
        QVERIFY(app.waitUntilGone(u"liveSidebar"_s));
        QCOMPARE(app.property(u"liveChips"_s, "selection").toString(), u"2"_s);
        QCOMPARE(text(app, u"liveTitle"_s), u"Sport"_s);

        // A right click offers the favourite; the channel keeps its category's name.
        QQuickItem *row = app.find(u"liveRow_1"_s);
        QTest::mouseClick(
            app.window(), Qt::RightButton, {}, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QVERIFY(app.waitUntilShown(u"liveFavoriteToggle"_s));
        QCOMPARE(text(app, u"liveFavoriteToggle"_s), u"Add to favorites"_s);
        QVERIFY(app.click(u"liveFavoriteToggle"_s));
        QTRY_VERIFY(app.model()->library()->data().isFavorite(u"live:4002"_s));
        QCOMPARE(app.model()->library()->data().favorites.first().group, std::optional(u"Sport"_s));
        // Favourites, every channel and the three categories.
        QTRY_COMPARE(app.property(u"liveChips"_s, "count").toInt(), 5);

        // The keyboard reaches the same: down to a row, the menu key, then Return plays.
        app.find(u"liveRows"_s)->forceActiveFocus();
        app.key(Qt::Key_Down);
        app.key(Qt::Key_Menu);
        QVERIFY(app.waitUntilShown(u"liveFavoriteToggle"_s));
        QCOMPARE(text(app, u"liveFavoriteToggle"_s), u"Remove from favorites"_s);
        app.key(Qt::Key_Escape);
        QVERIFY(app.waitUntilGone(u"liveFavoriteToggle"_s));
        app.key(Qt::Key_Return);
        QTRY_VERIFY(app.model()->player().has_value());
        QCOMPARE(app.model()->player()->item.id(), u"live:4002"_s);
        app.model()->closePlayer();

        // A click plays the channel with its whole group.
        QVERIFY(app.click(u"liveRow_1"_s));
        QTRY_VERIFY(app.model()->player().has_value());
        QCOMPARE(app.model()->player()->item.id(), u"live:4002"_s);
        QCOMPARE(app.model()->player()->channels.size(), 1000);
        QCOMPARE(app.model()->player()->channelIndex, std::optional<qsizetype>(1));
    }

    // A row and a home card draw the guide afresh whenever the app publishes a change: once the
    // programme on air has ended, the next change shows the next one with its own progress.
    void endedProgrammeGivesWay()
    {
        LiveServer server;
        server.setLive(LiveServer::numbered(u"News"_s, 3));
        AppHarness app;
        QVERIFY(openLive(app, server, 1180));
        QTRY_COMPARE_WITH_TIMEOUT(nowTitleOf(app, u"liveRow_0"_s), LiveServer::nowTitle(), waitMs);

        // A channel played and closed: the home's recent card shows it with its programme.
        QVERIFY(app.click(u"liveRow_1"_s));
        QVERIFY(app.waitUntilShown(u"playerView"_s));
        app.key(Qt::Key_Escape);
        QVERIFY(app.waitUntilGone(u"playerView"_s));
        QVERIFY(app.click(u"tabButton_home"_s));
        const QString card = u"recentChannelsRow_card_0"_s;
        const auto cardShows = [&app, &card](const char *name) {
            QQuickItem *button = app.find(card);
            QObject *content = button ? button->property("contentItem").value<QObject *>() : nullptr;
            return content ? content->property(name) : QVariant();
        };
        QTRY_COMPARE_WITH_TIMEOUT(cardShows("subtitle").toString(), LiveServer::nowTitle(), waitMs);

        // Six minutes into the next programme, a favourite added from the live tab.
        app.model()->setClock([at = server.nowStop().addSecs(360)] { return at; });
        QVERIFY(app.click(u"tabButton_live"_s));
        QQuickItem *row = app.find(u"liveRow_0"_s);
        QVERIFY(row);
        QTest::mouseClick(
            app.window(), Qt::RightButton, {}, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QVERIFY(app.click(u"liveFavoriteToggle"_s));
        QTRY_COMPARE(nowTitleOf(app, u"liveRow_0"_s), LiveServer::nextTitle());
        QCOMPARE(nowTitleOf(app, u"liveRow_1"_s), LiveServer::nextTitle());
        QCOMPARE(guideText(app, u"liveRow_1"_s, "nowProgress").toDouble(), 0.1);

        QVERIFY(app.click(u"tabButton_home"_s));
        QTRY_COMPARE(cardShows("subtitle").toString(), LiveServer::nextTitle());
        QCOMPARE(cardShows("progress").toDouble(), 0.1);
    }

    // The channels the panel gave no category are a group like any other, in the chip bar and in
    // the sidebar.
    void channelsWithoutCategory_data()
    {
        QTest::addColumn<int>("width");
        QTest::addRow("chips") << 390;
        QTest::addRow("sidebar") << 1180;
    }
    void channelsWithoutCategory()
    {
        QFETCH(int, width);
        LiveServer server;
        QList<LiveServer::Item> items = LiveServer::numbered(u"News"_s, 3, u"1"_s);
        items.append(LiveServer::numbered(u"Libre"_s, 2, QString()));
        server.setLive(items);
        AppHarness app;
        QVERIFY(openLive(app, server, width));
        QTRY_COMPARE_WITH_TIMEOUT(text(app, u"liveCount"_s), u"5 chaînes"_s, waitMs);

        const bool chips = width < 600;
        if (chips)
            QVERIFY(ChipClicks::click(app, u"liveChips"_s, u"Autres"_s));
        else
            QVERIFY(app.click(u"sidebarChip_"_s));
        QTRY_COMPARE(text(app, u"liveTitle"_s), u"Autres"_s);
        QCOMPARE(text(app, u"liveCount"_s), u"2 chaînes"_s);
        QTRY_COMPARE(nameOf(app, u"liveRow_0"_s), u"Libre 1"_s);
        QCOMPARE(nameOf(app, u"liveRow_1"_s), u"Libre 2"_s);
        QVERIFY(chips ? ChipClicks::selected(app, u"liveChips"_s, u"Autres"_s)
                      : app.property(u"sidebarChip_"_s, "selected").toBool());
        QVERIFY(chips ? !ChipClicks::selected(app, u"liveChips"_s, u"Toutes"_s)
                      : !app.property(u"sidebarChip___all"_s, "selected").toBool());
    }

    // The chip bar that comes on screen when the window narrows centres the selected group.
    void chipBarCentresSelectionWhenShown()
    {
        LiveServer server;
        QByteArray categories = "[";
        for (int i = 1; i <= 30; ++i)
            categories += (i > 1 ? "," : "")
                + u"{\"category_id\":\"c%1\",\"category_name\":\"Groupe numéro %1\"}"_s.arg(i).toUtf8();
        server.route(u"get_live_categories"_s, { .body = categories + ']' });
        server.setLive(LiveServer::numbered(u"Chaîne"_s, 3, u"c20"_s));
        AppHarness app;
        QVERIFY(openLive(app, server, 1180));
        QVERIFY(app.waitUntilShown(u"sidebarChip_c20"_s));
        auto *controller = app.property(u"liveView"_s, "controller").value<QObject *>();
        QVERIFY(QMetaObject::invokeMethod(controller, "select", Q_ARG(QString, u"c20"_s)));
        QTRY_COMPARE(text(app, u"liveTitle"_s), u"Groupe numéro 20"_s);

        app.window()->resize(560, 820);
        QVERIFY(app.waitUntilShown(u"liveChips"_s));
        const QQuickItem *bar = app.find(u"liveChips"_s);
        QTRY_VERIFY([&] {
            const QQuickItem *chip = ChipClicks::chip(app, u"liveChips"_s, u"Groupe numéro 20"_s);
            if (!chip || !chip->isVisible())
                return false;
            const QRectF shown = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
            const QRectF area = bar->mapRectToScene(QRectF(0, 0, bar->width(), bar->height()));
            return qAbs(shown.center().x() - area.center().x()) < 1;
        }());
    }
};

QTEST_MAIN(TestLiveView)
#include "tst_liveview.moc"
