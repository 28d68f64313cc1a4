/*
 * Runs a SettingsController against a live AppModel, connected either to a local Xtream server or
 * to the demo source. Each test attaches the controller with setApp(), triggers an action and then
 * watches the model, the toast, the server's request count or the library file. Because refreshing
 * and saving finish later through the event loop, results are awaited with the QTRY macros instead
 * of being read straight after the call.
 */
#include "../model/appmodeltesting.h"
#include "settingscontroller.h"

#include <QSignalSpy>
#include <QTest>

using namespace AppModelTesting;

class TestSettingsController : public QObject
{
    Q_OBJECT

    Environment m_environment;

    // Reads the file afresh on each call, past the copy the model holds in memory. The result is
    // empty when the content doesn't parse, so callers test it before dereferencing.
    static std::optional<LibraryData> libraryOnDisk(const AppModel &model)
    {
        return LibraryData::fromJson(readFile(model.library()->file()));
    }

    // Leaves one favourite and one position, 120 s into 3600 s, then asks for the save at once
    // instead of waiting out the delay.
    static void fillLibrary(AppModel &model)
    {
        ContentRef ref;
        ref.id = QStringLiteral("movie:1");
        ref.kind = ContentKind::Movie;
        ref.name = QStringLiteral("Film");
        model.library()->toggleFavorite(ref);
        model.library()->savePosition(ref, 120, 3600);
        model.library()->saveNow();
    }

private Q_SLOTS:
    void init() { m_environment.reset(); }

    void rowsFollowTheSource()
    {
        AppModel model;
        SettingsController controller;
        controller.setApp(&model);
        QCOMPARE(controller.rows().size(), 1);
        QCOMPARE(controller.rows()[0].toMap()[QStringLiteral("value")], QVariant(QStringLiteral("None")));

        XtreamServer server;
        // Created after the first checks and before connecting, so it counts just the changes the
        // new source brings.
        QSignalSpy rows(&controller, &SettingsController::rowsChanged);
        QVERIFY(connectTo(model, server.source()).ok());
        QVERIFY(rows.count() > 0);
        // Account, server host, then the subscription rows of the account the panel answered.
        const QVariantList shown = controller.rows();
        QVERIFY(shown.size() >= 3);
        QCOMPARE(shown[0].toMap()[QStringLiteral("value")], QVariant(QStringLiteral("u")));
        QCOMPARE(shown[1].toMap()[QStringLiteral("value")], QVariant(QStringLiteral("127.0.0.1")));
        QCOMPARE(shown[2].toMap()[QStringLiteral("label")], QVariant(QStringLiteral("Subscription ends")));
        // "p@" is how the password would look inside an address such as u:p@host.
        for (const QVariant &row : shown)
            QVERIFY(!row.toMap()[QStringLiteral("value")].toString().contains(QStringLiteral("p@")));
    }

    void refreshRunsOnceAtATime()
    {
        AppModel model;
        XtreamServer server;
        QVERIFY(connectTo(model, server.source()).ok());
        // A slow panel keeps the refresh running long enough to try a second one.
        server.route(QStringLiteral("get_live_streams"),
            { .body = fixture(QStringLiteral("live_streams.json")), .delayMs = 300 });
        SettingsController controller;
        controller.setApp(&model);
        QSignalSpy refreshing(&controller, &SettingsController::refreshingChanged);
        controller.refresh();
        QVERIFY(controller.refreshing());
        controller.refresh();
        QTRY_VERIFY(!controller.refreshing());
        // One change to true and one back to false. A second refresh that got through would add to
        // this count.
        QCOMPARE(refreshing.count(), 2);
        QCOMPARE(model.toastText(), QStringLiteral("Lists refreshed"));
        // One request comes from connecting, the other from the single refresh.
        QCOMPARE(server.count(QStringLiteral("get_live_streams")), 2);
    }

    void refreshOutlivesTheScreen()
    {
        AppModel model;
        QVERIFY(connectTo(model, Source::demo()).ok());
        auto *controller = new SettingsController;
        controller->setApp(&model);
        controller->refresh();
        // Deleted while the refresh is still pending; the toast belongs to the model, which lives
        // on.
        delete controller;
        QTRY_COMPARE(model.toastText(), QStringLiteral("Lists refreshed"));
    }

    void clearingWritesAtOnceAndKeepsTheSource()
    {
        AppModel model;
        QVERIFY(connectTo(model, Source::demo()).ok());
        fillLibrary(model);
        // The favourite must be on disk first, or the empty list awaited below would prove
        // nothing.
        QTRY_VERIFY(libraryOnDisk(model) && !libraryOnDisk(model)->favorites.isEmpty());

        SettingsController controller;
        controller.setApp(&model);
        controller.clearLibrary();
        // Written without waiting for the delayed save, so quitting now loses nothing.
        QTRY_VERIFY_WITH_TIMEOUT(
            libraryOnDisk(model) && libraryOnDisk(model)->favorites.isEmpty(), LibraryStore::saveDelayMs / 2);
        const LibraryData onDisk = *libraryOnDisk(model);
        QVERIFY(onDisk.positions.isEmpty());
        QVERIFY(onDisk.history.isEmpty());
        QVERIFY(model.hasSource());
    }

    void changingTheSourceKeepsTheLibrary()
    {
        AppModel model;
        QVERIFY(connectTo(model, Source::demo()).ok());
        fillLibrary(model);
        SettingsController controller;
        controller.setApp(&model);
        controller.signOut();
        QTRY_COMPARE(model.phase(), AppModel::Phase::NeedsSetup);
        QVERIFY(!model.hasSource());
        // Signing out drops the source, while the favourite must survive both in the file and in
        // memory.
        QTRY_VERIFY(libraryOnDisk(model) && !libraryOnDisk(model)->favorites.isEmpty());
        QVERIFY(!model.library()->data().favorites.isEmpty());
    }
};

QTEST_MAIN(TestSettingsController)
#include "tst_settingscontroller.moc"
