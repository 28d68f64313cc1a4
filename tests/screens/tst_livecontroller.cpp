/*
 * Runs a LiveController on an AppModel connected to a LiveServer and compares the chips, rows,
 * title, count, hint and player it ends up with. The tests build the server first, then the model,
 * then the controller, because each is handed to the next and must outlive it. The library and
 * settings are shared through the model, so a test can change them behind the controller's back
 * and see whether it follows. Selecting a group and showing the screen are separate steps:
 * select() takes an id as it is, while appear() moves a selection that has no chip to the first
 * chip.
 */
#include "../model/appmodeltesting.h"
#include "live/livecontroller.h"
#include "liveserver.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Item = LiveServer::Item;
using Shown = LiveController::Display;

namespace
{

// Upper bound for the waits on answers that come through the event loop. The waiting macros return
// as soon as the values match, so a passing test doesn't spend this time.
constexpr int waitMs = 20000;

// News 1, News 2, Sport 1, Sport 2, Adult 1: ids live:1 ... live:5.
QList<Item> smallCatalogue()
{
    // The second value is the category id. Category 3 gets no channel here, which makes it the
    // empty group, and category 9 is the one hidden as adult. Positions give the ids, so Sport 2,
    // fourth in the list, is live:4.
    return { { u"News 1"_s, u"1"_s }, { u"News 2"_s, u"1"_s }, { u"Sport 1"_s, u"2"_s }, { u"Sport 2"_s, u"2"_s },
        { u"Adult 1"_s, u"9"_s } };
}

// Builds a reference without a catalogue, so that a favourite or a history entry can exist before
// the model has connected. The id has to be one the catalogue will use, or the entry would name no
// channel in it.
ContentRef liveRef(const QString &id, const QString &name)
{
    ContentRef ref;
    ref.id = id;
    ref.kind = ContentKind::Live;
    ref.name = name;
    return ref;
}

// Keeps the order of the chips, so comparing the result checks their order as well as their
// presence.
QStringList chipIds(const LiveController &controller)
{
    QStringList ids;
    for (const LiveRules::Chip &chip : controller.chips())
        ids.append(chip.id);
    return ids;
}

QStringList rowNames(const LiveController &controller)
{
    QStringList names;
    for (const LiveChannel &channel : controller.channels()->channels())
        names.append(channel.name);
    return names;
}

} // namespace

class TestLiveController : public QObject
{
    Q_OBJECT

private:
    // A member rather than a local, so one environment serves the whole class; init() resets it
    // before each test and each data row, keeping favourites, history and settings from reaching
    // the next one.
    AppModelTesting::Environment m_environment;

    // Returns with the live catalogue already in the model, so callers can compare at once instead
    // of waiting. A panel whose catalogue fails can't go through here, since hasLive() is
    // required; display() connects directly for that case.
    static void connectTo(AppModel &model, const LiveServer &server)
    {
        QVERIFY(AppModelTesting::connectTo(model, server.source()).ok());
        QVERIFY(model.hasLive());
    }

private Q_SLOTS:
    void init() { m_environment.reset(); }

    // The screen starts on the favourites; shown with a catalogue (or when one arrives), it moves
    // to the first group that exists.
    void firstDisplayPicksGroup_data()
    {
        // The first three columns set the scene and the last is the group expected at the end.
        // With a favourite the starting selection is already right and must simply stay.
        QTest::addColumn<bool>("favorite");
        QTest::addColumn<bool>("recent");
        QTest::addColumn<bool>("catalogueFirst");
        QTest::addColumn<QString>("selection");
        QTest::addRow("favourites") << true << true << true << u"__fav"_s;
        QTest::addRow("recent only") << false << true << true << u"__recent"_s;
        QTest::addRow("neither") << false << false << true << u"__all"_s;
        QTest::addRow("catalogue arrives, recent only") << false << true << false << u"__recent"_s;
        QTest::addRow("catalogue arrives, neither") << false << false << false << u"__all"_s;
    }
    void firstDisplayPicksGroup()
    {
        QFETCH(bool, favorite);
        QFETCH(bool, recent);
        QFETCH(bool, catalogueFirst);
        QFETCH(QString, selection);
        LiveServer server;
        server.setLive(smallCatalogue());
        AppModel model;
        // The library is filled before the controller is built, so the chips for favourites and
        // recent channels depend on these two flags alone.
        if (favorite)
            model.library()->toggleFavorite(liveRef(u"live:3"_s, u"Sport 1"_s));
        if (recent)
            model.library()->addHistory(liveRef(u"live:2"_s, u"News 2"_s));
        if (catalogueFirst)
            connectTo(model, server);
        LiveController controller(&model);
        // The starting selection doesn't depend on the library: it is the favourites even in the
        // rows that have none.
        QCOMPARE(controller.selectionText(), u"__fav"_s);
        controller.appear();
        // Without a catalogue, appear() must leave the selection alone. In the row "catalogue
        // arrives, recent only" it is still __fav here and becomes __recent only once connectTo()
        // has brought the channels, with no second appear().
        if (!catalogueFirst) {
            QCOMPARE(controller.selectionText(), u"__fav"_s);
            QCOMPARE(controller.display(), Shown::NoChannels);
            connectTo(model, server);
        }
        QCOMPARE(controller.selectionText(), selection);
        QCOMPARE(controller.display(), Shown::Channels);
    }

    // The channels, title, count and hint of each group; adult categories hidden by default.
    void groups_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("hint");
        // Four of the five channels: Adult 1 is left out of the rows and of the count, both for
        // the group of every channel and when nothing is selected.
        const QStringList visible { u"News 1"_s, u"News 2"_s, u"Sport 1"_s, u"Sport 2"_s };
        QTest::addRow("all") << u"__all"_s << visible << u"All"_s << u"4 channels"_s << QString();
        // The null string stands for no selection in groups(). It lists the same channels as
        // __all, but no chip matches, so the title falls back to the general one.
        QTest::addRow("no selection") << QString() << visible << u"Channels"_s << u"4 channels"_s << QString();
        QTest::addRow("category") << u"2"_s << QStringList { u"Sport 1"_s, u"Sport 2"_s } << u"Sport"_s
                                  << u"2 channels"_s << QString();
        // An empty category still has its chip and so keeps its own title. The two rows after it
        // have no chip, which is why a hidden category looks exactly like an unknown id.
        QTest::addRow("category without channels")
            << u"3"_s << QStringList() << u"Empty"_s << u"0 channels"_s << u"No channels in this category."_s;
        QTest::addRow("hidden adult category")
            << u"9"_s << QStringList() << u"Channels"_s << u"0 channels"_s << u"No channels in this category."_s;
        QTest::addRow("unknown id") << u"77"_s << QStringList() << u"Channels"_s << u"0 channels"_s
                                    << u"No channels in this category."_s;
        QTest::addRow("favourites, none") << u"__fav"_s << QStringList() << u"Channels"_s << u"0 channels"_s
                                          << u"Press and hold a channel to add it to your favorites."_s;
    }
    void groups()
    {
        QFETCH(QString, selection);
        QFETCH(QStringList, names);
        QFETCH(QString, title);
        QFETCH(QString, count);
        QFETCH(QString, hint);
        LiveServer server;
        server.setLive(smallCatalogue());
        AppModel model;
        connectTo(model, server);
        LiveController controller(&model);
        // The library is empty, so neither favourites nor recent channels have a chip. Category 9
        // is hidden, while category 3 is offered although it has no channels.
        QCOMPARE(chipIds(controller), QStringList({ u"__all"_s, u"1"_s, u"2"_s, u"3"_s }));
        // A null id is no selection at all; the empty id names the channels without a category.
        if (selection.isNull())
            controller.setSelection(std::nullopt);
        else
            controller.select(selection);
        // appear() is deliberately not called before these checks: it would replace ids without a
        // chip, such as 77 or the hidden 9, with __all.
        QCOMPARE(rowNames(controller), names);
        QCOMPARE(controller.title(), title);
        QCOMPARE(controller.countText(), count);
        QCOMPARE(controller.hint(), hint);
    }

    // Removing the last favourite while the favourites are shown keeps the selection (the
    // catalogue did not change): an empty list with its hint, until the screen is shown again.
    void lastFavouriteRemoved()
    {
        LiveServer server;
        server.setLive(smallCatalogue());
        AppModel model;
        connectTo(model, server);
        LiveController controller(&model);
        controller.select(u"2"_s);
        // The argument is a row of the group shown, not of the catalogue: row 1 of category 2 is
        // Sport 2. The favourite stores the category's name, not its id.
        controller.toggleFavorite(1);
        QCOMPARE(model.library()->data().favorites.first().group, std::optional(u"Sport"_s));
        QCOMPARE(controller.favoriteAction(1).value(u"title"_s), u"Remove from favorites"_s);
        QCOMPARE(controller.favoriteAction(1).value(u"icon"_s), u"star.slash"_s);
        QCOMPARE(controller.favoriteAction(0).value(u"title"_s), u"Add to favorites"_s);
        controller.select(u"__fav"_s);
        QCOMPARE(rowNames(controller), QStringList { u"Sport 2"_s });
        QCOMPARE(controller.title(), u"Favorites"_s);
        QCOMPARE(controller.countText(), u"1 channel"_s);

        // Attached after the favourites were selected, so it sees only the removal. The last row
        // has to go without a model reset.
        QSignalSpy reset(controller.channels(), &QAbstractItemModel::modelReset);
        controller.toggleFavorite(0);
        QCOMPARE(controller.selectionText(), u"__fav"_s);
        QVERIFY(!chipIds(controller).contains(u"__fav"_s));
        QCOMPARE(controller.channels()->rowCount(), 0);
        QCOMPARE(controller.title(), u"Channels"_s);
        QCOMPARE(controller.countText(), u"0 channels"_s);
        QCOMPARE(controller.hint(), u"Press and hold a channel to add it to your favorites."_s);
        QCOMPARE(reset.size(), 0);
        // Showing the screen again repairs the selection: __fav has no chip left and there is no
        // history, so the first chip is __all.
        controller.appear();
        QCOMPARE(controller.selectionText(), u"__all"_s);
    }

    // Favourite and recent channels of an adult category stay in their groups while adult
    // categories are hidden; they are missing only from every channel, and their category is no
    // chip. A selection naming it after the setting was switched on lists nothing until shown again.
    void adultChannels()
    {
        LiveServer server;
        server.setLive(smallCatalogue());
        AppModel model;
        // Switched off before connecting so that category 9 can be opened and its channel added to
        // both favourites and history while it is still listed.
        model.settings()->setHideAdult(false);
        connectTo(model, server);
        LiveController controller(&model);
        controller.select(u"9"_s);
        controller.toggleFavorite(0);
        model.library()->addHistory(controller.channels()->channels().first().ref(u"XXX Adult"_s));
        QCOMPARE(rowNames(controller), QStringList { u"Adult 1"_s });

        // The change must reach the rows and chips at once, without reconnecting or calling
        // appear(); the selected id stays 9 but lists nothing.
        model.settings()->setHideAdult(true);
        QCOMPARE(controller.selectionText(), u"9"_s);
        QCOMPARE(rowNames(controller), QStringList());
        QCOMPARE(chipIds(controller), QStringList({ u"__fav"_s, u"__recent"_s, u"__all"_s, u"1"_s, u"2"_s, u"3"_s }));
        controller.select(u"__fav"_s);
        QCOMPARE(rowNames(controller), QStringList { u"Adult 1"_s });
        controller.select(u"__recent"_s);
        QCOMPARE(rowNames(controller), QStringList { u"Adult 1"_s });
        controller.select(u"__all"_s);
        QVERIFY(!rowNames(controller).contains(u"Adult 1"_s));
        controller.select(u"9"_s);
        // Category 9 has no chip any more, so the repair takes the first one, which is __fav here
        // because the favourite still exists.
        controller.appear();
        QCOMPARE(controller.selectionText(), u"__fav"_s);
    }

    // What the screen shows for each state of the catalogue.
    void display_data()
    {
        QTest::addColumn<QList<Item>>("items");
        QTest::addColumn<int>("status");
        QTest::addColumn<Shown>("display");
        QTest::addColumn<QString>("count");
        QTest::addRow("channels") << smallCatalogue() << 200 << Shown::Channels << u"4 channels"_s;
        QTest::addRow("categories, no channel") << QList<Item>() << 200 << Shown::NoChannels << u"0 channels"_s;
        // The state follows the catalogue, not the visible rows: one hidden channel gives Channels
        // with a count of 0, whereas a catalogue without any channel gives NoChannels.
        QTest::addRow("only adult channels")
            << QList<Item> { { u"Adult 1"_s, u"9"_s } } << 200 << Shown::Channels << u"0 channels"_s;
        QTest::addRow("failed") << QList<Item>() << 500 << Shown::Failed << u"0 channels"_s;
    }
    void display()
    {
        QFETCH(QList<Item>, items);
        QFETCH(int, status);
        QFETCH(Shown, display);
        QFETCH(QString, count);
        LiveServer server;
        server.setLive(items);
        AppModel model;
        LiveController controller(&model);
        QCOMPARE(controller.display(), Shown::NoChannels);
        if (status != 200) {
            // Set after setLive() so that the error answer is the one in force for the stream
            // list.
            server.route(u"get_live_streams"_s, { .status = status });
            // The connection check passes; the catalogue load that follows fails.
            QVERIFY(AppModelTesting::connectTo(model, server.source()).ok());
            QTRY_COMPARE_WITH_TIMEOUT(controller.display(), display, waitMs);
            QVERIFY(!controller.errorText().isEmpty());
            server.setLive(smallCatalogue());
            controller.retry();
            // Compared without waiting, so retry() has to enter the loading state before it
            // returns; the channels arrive later, through the event loop.
            QCOMPARE(controller.display(), Shown::Loading);
            QTRY_COMPARE_WITH_TIMEOUT(controller.display(), Shown::Channels, waitMs);
            return;
        }
        connectTo(model, server);
        // Needed for the selection check below: the library is empty, so this call moves the
        // selection from __fav to __all.
        controller.appear();
        QCOMPARE(controller.display(), display);
        QCOMPARE(controller.selectionText(), u"__all"_s);
        QCOMPARE(controller.countText(), count);
    }

    // A guide arriving for shown rows changes their guide roles, never the row set.
    void guideArrivalKeepsRows()
    {
        LiveServer server;
        server.setLive(LiveServer::numbered(u"News"_s, 50));
        AppModel model;
        connectTo(model, server);
        LiveController controller(&model);
        controller.appear();
        ChannelListModel *rows = controller.channels();
        QCOMPARE(rows->rowCount(), 50);
        // The spies are attached once the rows are in place, so the signals of the initial fill
        // don't count.
        QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy group(&controller, &LiveController::groupChanged);
        for (int row : { 0, 1, 7 })
            rows->requestProgrammes(row);
        // Three requested rows must give exactly three change signals. Row 2 was not requested and
        // keeps an empty guide.
        QTRY_COMPARE_WITH_TIMEOUT(changed.size(), 3, waitMs);
        QCOMPARE(rows->data(rows->index(7), ChannelListModel::NowTitleRole).toString(), LiveServer::nowTitle());
        QCOMPARE(rows->data(rows->index(7), ChannelListModel::NextTitleRole).toString(), LiveServer::nextTitle());
        QVERIFY(rows->data(rows->index(2), ChannelListModel::NowTitleRole).toString().isEmpty());
        // Sizes can't be negative, so a sum of 0 proves that each of the four signals stayed
        // silent.
        QCOMPARE(inserted.size() + removed.size() + reset.size() + group.size(), 0);
    }

    // A row plays its channel with the whole group shown as the player's list.
    void playWithGroup()
    {
        LiveServer server;
        server.setLive(smallCatalogue());
        AppModel model;
        connectTo(model, server);
        LiveController controller(&model);
        controller.select(u"2"_s);
        // Row 1 of category 2 is Sport 2, hence live:4. The index handed to the player counts
        // within the group's two channels, not within the catalogue.
        controller.play(1);
        QVERIFY(model.player().has_value());
        QCOMPARE(model.player()->item.ref.id, u"live:4"_s);
        QCOMPARE(model.player()->channels, controller.channels()->channels());
        QCOMPARE(model.player()->channelIndex, std::optional<qsizetype>(1));
        // Row 5 is past the end of a group of two: the call is ignored and the player keeps its
        // channel.
        controller.play(5);
        QCOMPARE(model.player()->item.ref.id, u"live:4"_s);
    }
};

QTEST_MAIN(TestLiveController)
#include "tst_livecontroller.moc"
