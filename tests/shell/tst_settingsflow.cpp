/*
 * Runs the whole app and works its settings page by mouse and keyboard, checking the outcome in
 * the rows, in the model and, for the library, on disk. Each test builds its own AppHarness and
 * calls openSettings, which connects a source in French. A later changeLanguage or a click on
 * settingsButton brings up the page, and settingsSettled holds the test back until the page can
 * take input. The demo serves as the source except in the refresh test, where Panel, a local HTTP
 * server, changes its answer between two refreshes.
 */
#include "appharness.h"
#include "appmodel.h"
#include "shelltesting.h"
#include "testhttpserver.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace
{

using ShellTesting::fixture;
using ShellTesting::libraryOnDisk;

// The settings once the rebuilt tabs have faded in and the push has ended: a navigation stack
// takes no input while it moves a page.
bool settingsSettled(const AppHarness &app)
{
    // The page is looked up again on each pass, because a language change rebuilds the tabs and an
    // item found earlier could belong to the old ones.
    return QTest::qWaitFor([&] {
        const QQuickItem *item = app.find(u"settingsView"_s);
        if (!item || !app.waitUntilAtRest(u"home"_s))
            return false;
        // An item's opacity() is its own value and leaves out its ancestors: a page inside tabs
        // faded to 0.4 still reports 1. Walking up to the root catches a fade at any level.
        for (; item; item = item->parentItem()) {
            if (item->opacity() < 1)
                return false;
        }
        return true;
    });
}

// An Xtream panel on the loopback whose live list can be made to fail.
class Panel
{
public:
    Panel()
    {
        m_server.route(api(), { .body = fixture(u"account.json"_s) });
        m_server.route(api() + u"&action=get_live_categories"_s, { .body = fixture(u"live_categories.json"_s) });
        streamsAnswer(200);
    }
    // Sets the same path again with a new status, so the latest call decides: the refresh test
    // goes from 200 to 500 and back. The body stays a valid list, which leaves the status alone to
    // make the loading fail.
    void streamsAnswer(int status)
    {
        m_server.route(
            api() + u"&action=get_live_streams"_s, { .status = status, .body = fixture(u"live_streams.json"_s) });
    }
    // The name and password must match those in api(), since they are part of each routed path.
    [[nodiscard]] Source source() const
    {
        return Source::xtream({ m_server.address(QString()), u"alice"_s, u"s3cret"_s });
    }

private:
    static QString api() { return u"/player_api.php?username=alice&password=s3cret"_s; }
    TestHttpServer m_server;
};

// Starts the app in French on the given source and opens the settings the way a language change
// does: the rebuilt tabs reopen them on the home tab.
bool openSettings(AppHarness &app, const Source &source)
{
    // A stored language lets the launch pass the language screen. As it is French, a later change
    // to English is a real change, which rebuilds the tabs.
    QSettings().setValue(u"appLanguage"_s, u"fr"_s);
    if (!app.launch())
        return false;
    // NeedsSetup marks the end of a start without a source; connecting earlier would overlap with
    // the launch.
    if (!QTest::qWaitFor([&] { return app.model()->phase() == AppModel::Phase::NeedsSetup; }))
        return false;
    bool connected = false;
    // The captures live in the lambda object, not in the coroutine's frame, so the lambda needs a
    // name: a temporary one would be gone after the first suspension. A refused connection leaves
    // connected false, and the wait below then runs out and gives false.
    auto connecting = [&]() -> QCoro::Task<> { connected = (co_await app.model()->connectSource(source)).ok(); };
    connecting();
    return QTest::qWaitFor([&] { return connected; }) && app.waitUntilShown(u"mainTabs"_s);
}

} // namespace

class TestSettingsFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void languagePickerReopensTheSettingsInTheNewLanguage()
    {
        AppHarness app;
        QVERIFY(openSettings(app, Source::demo()));
        app.model()->changeLanguage(u"en"_s);
        // Depth 1 is the home screen alone, depth 2 the settings on top of it.
        QTRY_COMPARE(app.depth(u"home"_s), 2);
        QVERIFY(settingsSettled(app));
        QCOMPARE(app.text(u"settingsSourceRow0Value"_s), u"Demo"_s);

        // Through the picker, by mouse: back to French, the settings open again, in French.
        QVERIFY(app.click(u"settingsLanguage"_s));
        QVERIFY(app.click(u"option_fr"_s));
        // The old stack was at depth 2 as well, so the depth alone would prove nothing. The French
        // tab title shows first that the tabs are the rebuilt ones.
        QTRY_COMPARE(app.text(u"tabTitle_home"_s), u"Accueil"_s);
        QTRY_COMPARE(app.depth(u"home"_s), 2);
        QTRY_COMPARE(app.text(u"settingsSourceRow0Value"_s), u"Démonstration"_s);
        QCOMPARE(app.model()->language(), u"fr"_s);
    }

    // On a phone a navigation title is shown whole when its row has the room: the live tab's and,
    // beside the back button, the legal page's.
    void titlesTakeTheRoomTheirRowLeaves_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("live");
        QTest::addColumn<QString>("legal");
        QTest::addRow("fr") << u"fr"_s << u"TV en direct"_s << u"Licences et confidentialité"_s;
        QTest::addRow("en") << u"en"_s << u"Live TV"_s << u"Licenses and privacy"_s;
    }
    void titlesTakeTheRoomTheirRowLeaves()
    {
        QFETCH(QString, language);
        AppHarness app;
        QVERIFY(openSettings(app, Source::demo()));
        app.window()->resize(390, 844);
        QTRY_COMPARE(app.find(u"mainTabs"_s)->width(), 390.0);
        // The app already runs in French, so that row opens the settings by their button, while
        // the English row gets them from the language change.
        if (language == u"en"_s)
            app.model()->changeLanguage(language);
        else
            QVERIFY(app.click(u"settingsButton"_s));
        QVERIFY(settingsSettled(app));
        QVERIFY(app.click(u"settingsLegal"_s));
        QTRY_COMPARE(app.depth(u"home"_s), 3);
        QVERIFY(app.waitUntilAtRest(u"home"_s));
        QTEST(app.text(u"inlineTitle"_s), "legal");
        // The text property keeps the full string even when the title is drawn with an ellipsis,
        // so the comparison above needs this second check.
        QVERIFY(!app.property(u"inlineTitle"_s, "truncated").toBool());

        QVERIFY(app.click(u"tabButton_live"_s));
        QTRY_VERIFY(app.find(u"liveView"_s));
        QTEST(app.text(u"inlineTitle"_s), "live");
        QVERIFY(!app.property(u"inlineTitle"_s, "truncated").toBool());
    }

    void clearingEmptiesTheLibraryOnDisk()
    {
        AppHarness app;
        QVERIFY(openSettings(app, Source::demo()));
        app.model()->changeLanguage(u"en"_s);
        QVERIFY(settingsSettled(app));
        const QList<LiveChannel> channels = app.model()->visibleChannels(std::nullopt);
        QVERIFY(!channels.isEmpty());
        app.model()->toggleFavorite(channels.first().ref(std::nullopt));
        app.model()->library()->addHistory(channels.first().ref(std::nullopt));
        // addHistory() alone does not write at once, so saveNow() puts something on disk for the
        // clearing to remove.
        app.model()->library()->saveNow();
        QTRY_VERIFY(!libraryOnDisk().favorites.isEmpty());

        // Cancel first: nothing changes; then the real thing, from the keyboard.
        QVERIFY(app.click(u"settingsClear"_s));
        QVERIFY(app.click(u"confirmCancel"_s));
        QVERIFY(app.waitUntilGone(u"confirmCancel"_s));
        QVERIFY(!app.model()->library()->data().favorites.isEmpty());
        QVERIFY(app.click(u"settingsClear"_s));
        QVERIFY(app.waitUntilShown(u"confirmAction"_s));
        // The dialog is confirmed without the mouse: Up moves to the confirming button and Return
        // presses it.
        app.key(Qt::Key_Up);
        app.key(Qt::Key_Return);
        QTRY_VERIFY(libraryOnDisk().favorites.isEmpty());
        // Only the favorites are waited for; the history is read straight after, so both must go
        // in the same write.
        QVERIFY(libraryOnDisk().history.isEmpty());
        QVERIFY(app.model()->hasSource());
    }

    void changingTheSourceReturnsToSetupAndKeepsTheLibrary()
    {
        AppHarness app;
        QVERIFY(openSettings(app, Source::demo()));
        app.model()->changeLanguage(u"en"_s);
        QVERIFY(settingsSettled(app));
        const QList<LiveChannel> channels = app.model()->visibleChannels(std::nullopt);
        // No saveNow() follows: the favorite has to be on disk by the time the setup screen shows,
        // where it is counted without a wait.
        app.model()->toggleFavorite(channels.first().ref(std::nullopt));

        QVERIFY(app.click(u"settingsChangeSource"_s));
        QVERIFY(app.click(u"confirmAction"_s));
        QVERIFY(app.waitUntilShown(u"setupView"_s));
        QVERIFY(!app.model()->hasSource());
        QCOMPARE(libraryOnDisk().favorites.size(), 1);
    }

    // The version row names this build: the project's version and the build number it was
    // configured with.
    void versionRowNamesTheBuild()
    {
        AppHarness app;
        QVERIFY(openSettings(app, Source::demo()));
        QVERIFY(app.click(u"settingsButton"_s));
        QVERIFY(settingsSettled(app));
        // The macro has to expand to a string literal, because QStringLiteral builds its string at
        // compile time.
        QCOMPARE(app.text(u"settingsVersionValue"_s), QStringLiteral(NUVO_EXPECTED_VERSION));
    }

    // The playback and content settings by mouse: each row shows its new state, the store holds
    // it, and the app started again shows it still.
    void pickersAndTogglesKeepTheirChoice()
    {
        AppHarness app;
        QVERIFY(openSettings(app, Source::demo()));
        app.model()->changeLanguage(u"en"_s);
        QVERIFY(settingsSettled(app));
        SettingsStore *store = app.model()->settings();
        // The starting values are read, not assumed, so the test holds whatever the defaults are:
        // a switch found on must end off, and the reverse.
        const bool autoplay = store->autoplayNext();
        const bool hideAdult = store->hideAdult();
        QCOMPARE(app.property(u"settingsAutoplay"_s, "checked").toBool(), autoplay);
        QCOMPARE(app.property(u"settingsHideAdult"_s, "checked").toBool(), hideAdult);

        QVERIFY(app.click(u"settingsAutoplay"_s));
        QTRY_COMPARE(store->autoplayNext(), !autoplay);
        QCOMPARE(app.property(u"settingsAutoplay"_s, "checked").toBool(), !autoplay);
        QVERIFY(app.click(u"settingsHideAdult"_s));
        QTRY_COMPARE(store->hideAdult(), !hideAdult);
        QCOMPARE(app.property(u"settingsHideAdult"_s, "checked").toBool(), !hideAdult);

        QVERIFY(app.click(u"settingsLiveFormat"_s));
        QVERIFY(app.click(u"option_m3u8"_s));
        QTRY_COMPARE(app.property(u"settingsLiveFormat"_s, "valueText").toString(), u"HLS"_s);
        QCOMPARE(store->liveFormat(), u"m3u8"_s);
        // The picker has to be gone before the next row can take a click.
        QVERIFY(app.waitUntilGone(u"option_m3u8"_s));
        QVERIFY(app.click(u"settingsBuffer"_s));
        QVERIFY(app.click(u"option_6000"_s));
        QTRY_COMPARE(app.property(u"settingsBuffer"_s, "valueText").toString(), u"Very long (6 s)"_s);
        // The option's name, the stored number and the label agree: 6000 milliseconds are shown as
        // 6 s.
        QCOMPARE(store->networkCaching(), 6000);

        QVERIFY(app.relaunch());
        QVERIFY(app.waitUntilShown(u"mainTabs"_s));
        QVERIFY(app.click(u"settingsButton"_s));
        QVERIFY(settingsSettled(app));
        QCOMPARE(app.property(u"settingsAutoplay"_s, "checked").toBool(), !autoplay);
        QCOMPARE(app.property(u"settingsHideAdult"_s, "checked").toBool(), !hideAdult);
        QCOMPARE(app.property(u"settingsLiveFormat"_s, "valueText").toString(), u"HLS"_s);
        QCOMPARE(app.property(u"settingsBuffer"_s, "valueText").toString(), u"Very long (6 s)"_s);
    }

    void refreshSaysHowItWent()
    {
        // Built before the app and so destroyed after it, which keeps the server there for as long
        // as the app may ask it something.
        Panel panel;
        AppHarness app;
        QVERIFY(openSettings(app, panel.source()));
        app.model()->changeLanguage(u"en"_s);
        QVERIFY(settingsSettled(app));
        QCOMPARE(app.text(u"settingsSourceRow1Value"_s), u"127.0.0.1"_s);

        // On a phone the failure's text wraps inside its capsule, and a failure has no check mark.
        app.window()->resize(390, 844);
        QTRY_COMPARE(app.find(u"settingsView"_s)->width(), 390.0);
        panel.streamsAnswer(500);
        QVERIFY(app.click(u"settingsRefresh"_s));
        QTRY_VERIFY(!app.model()->toastText().isEmpty());
        QVERIFY(app.model()->toastText() != u"Lists refreshed"_s);
        QVERIFY(app.waitUntilShown(u"toastText"_s));
        QVERIFY(!app.find(u"toastMark"_s));
        // The toast slides in from above and rests at 12; measured earlier, it would still be
        // moving.
        QTRY_VERIFY(app.find(u"toast"_s)->y() >= 12);
        const QQuickItem *capsule = app.find(u"toast"_s);
        const QQuickItem *text = app.find(u"toastText"_s);
        QVERIFY(text->height() > 30); // two lines at least
        // The capsule less its padding, 18 at the sides and 12 above and below. A capsule of 300
        // by 60 at (45, 12) leaves x from 63 to 327 and y from 24 to 60 for the text.
        const QRectF inner
            = capsule->mapRectToScene(QRectF(0, 0, capsule->width(), capsule->height())).adjusted(18, 12, -18, -12);
        const QRectF shown = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
        QVERIFY2(inner.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown),
            qPrintable(u"%1 %2 in %3 %4"_s.arg(shown.left()).arg(shown.right()).arg(inner.left()).arg(inner.right())));
        // A word too long to wrap is painted past the item's edge without widening the item, which
        // the rectangles above would miss.
        QVERIFY(text->property("contentWidth").toReal() <= text->width() + 0.5);
        // The row is disabled while a refresh runs, and a click before it is enabled again would
        // be lost.
        QTRY_VERIFY(app.property(u"settingsRefresh"_s, "enabled").toBool());

        panel.streamsAnswer(200);
        QVERIFY(app.click(u"settingsRefresh"_s));
        QTRY_COMPARE(app.model()->toastText(), u"Lists refreshed"_s);
        QVERIFY(app.waitUntilShown(u"toastMark"_s));
    }
};

QTEST_MAIN(TestSettingsFlow)
#include "tst_settingsflow.moc"
