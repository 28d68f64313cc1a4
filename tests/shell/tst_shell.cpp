/*
 * Takes the whole app through its life: first start, sign-in, tabs, language change, player,
 * sign-out, quitting and starting again. The screens are checked together with what stays behind
 * in QSettings, the keychain and the library file. Apart from the first test, which goes through
 * the language screen, each test stores English with chooseEnglishBefore() ahead of launch().
 * Panel plays the account and playlist server and lets a test ask which requests arrived. The last
 * tests call or raise the events that end or leave the app, then read the library from disk.
 */
#include "appharness.h"
#include "appmodel.h"
#include "demo/demo.h"
#include "library/librarydata.h"
#include "lifecyclesaves.h"
#include "quitonsignal.h"
#include "resulttest.h"
#include "shelltesting.h"
#include "sourcekeychain.h"
#include "testhttpserver.h"
#include "text/tr.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <csignal>

using namespace Qt::Literals::StringLiterals;

namespace
{

using ShellTesting::fixture;
using ShellTesting::libraryOnDisk;

// An Xtream panel on the loopback that knows one account, alice with the password s3cret.
class Panel
{
public:
    Panel()
    {
        // Both passwords get the category and stream lists, so with the wrong one it is the
        // account answer alone that refuses the sign-in, not a path without a route.
        for (const QString &password : { u"wrong"_s, u"s3cret"_s }) {
            const QString api = u"/player_api.php?username=alice&password="_s + password;
            const bool right = password == u"s3cret";
            // The refusal comes a little later, so that a second Return meets a running connection.
            m_server.route(
                api, { .body = fixture(right ? u"account.json"_s : u"refused.json"_s), .delayMs = right ? 0 : 200 });
            m_server.route(api + u"&action=get_live_categories"_s, { .body = fixture(u"live_categories.json"_s) });
            m_server.route(api + u"&action=get_live_streams"_s, { .body = fixture(u"live_streams.json"_s) });
        }
        m_server.route(u"/list.m3u"_s, { .body = fixture(u"list.m3u"_s) });
        m_server.route(u"/guide.xml"_s, { .body = fixture(u"guide.xml"_s) });
    }
    [[nodiscard]] QString address(const QString &path = QString()) const { return m_server.address(path); }
    // Counts sign-in attempts. The list requests use the same path but carry an action, so they
    // are left out: an account request followed by one with action=get_live_streams counts as 1.
    [[nodiscard]] qsizetype accountChecks() const
    {
        qsizetype n = 0;
        for (const auto &request : m_server.requests())
            n += request.path == "/player_api.php" && request.queryValue(u"action"_s).isEmpty() ? 1 : 0;
        return n;
    }
    // Compares the path without its query, so the parameters of a request play no part.
    [[nodiscard]] bool asked(const QByteArray &path) const
    {
        return std::any_of(m_server.requests().cbegin(), m_server.requests().cend(),
            [&](const auto &request) { return request.path == path; });
    }

private:
    TestHttpServer m_server;
};

// Belongs between building the AppHarness and launch(): a start that finds no stored language
// stops at the language screen.
void chooseEnglishBefore()
{
    QSettings().setValue(u"appLanguage"_s, u"en"_s);
}

QString text(const AppHarness &app, const QString &objectName)
{
    return app.property(objectName, "text").toString();
}

// Reads the depth from the stack that the tab item holds in its view property. A tab that is not
// there gives -1, which equals no real depth, so a QTRY_COMPARE keeps polling while the tabs are
// being rebuilt.
int depthOf(const AppHarness &app, const QString &tab)
{
    QQuickItem *item = app.find(tab);
    return item ? item->property("view").value<QObject *>()->property("depth").toInt() : -1;
}

} // namespace

// Each test counts on a new AppHarness starting without the source of the one before: the demo
// saved in the first test must not keep the second from its setup screen.
class TestShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The device prefers German, then French (see CMakeLists.txt).
    void firstRunToTheDemoThenRelaunch()
    {
        AppHarness app;
        QVERIFY(app.launch());
        QVERIFY(app.waitUntilShown(u"languageView"_s));
        QVERIFY(!Tr::english());
        // German comes first on the device but French is suggested: a preferred language that is
        // not on offer gives way to the next one.
        QVERIFY(app.property(u"languageOption_fr"_s, "suggested").toBool());
        QVERIFY(!app.property(u"languageOption_en"_s, "suggested").toBool());
        QVERIFY(app.find(u"languageOption_fr"_s)->hasActiveFocus());
        // Nothing starts before a language is chosen.
        QCOMPARE(app.model()->phase(), AppModel::Phase::Launching);

        // A keyboard user moves to English and chooses it with Return.
        app.key(Qt::Key_Tab);
        QVERIFY(app.find(u"languageOption_en"_s)->hasActiveFocus());
        app.key(Qt::Key_Return);
        QVERIFY(app.waitUntilShown(u"setupView"_s));
        QVERIFY(app.waitUntilGone(u"languageView"_s));
        QVERIFY(Tr::english());
        QCOMPARE(QSettings().value(u"appLanguage"_s).toString(), u"en"_s);
        // On Apple systems this key sets the language that the system's own frameworks use for the
        // app, so it has to follow the choice made here.
        QCOMPARE(QSettings().value(u"AppleLanguages"_s).toStringList(), QStringList { u"en"_s });
        QCOMPARE(app.model()->language(), u"en"_s);

        QVERIFY(app.click(u"demoButton"_s));
        QVERIFY(app.waitUntilShown(u"mainTabs"_s));
        QVERIFY(app.waitUntilGone(u"setupView"_s));
        QCOMPARE(text(app, u"tabTitle_home"_s), u"Home"_s);
        // The home screen draws its own header in place of the bar.
        QVERIFY(app.waitUntilShown(u"homeGreeting"_s));
        QVERIFY(app.click(u"tabButton_movies"_s));
        QTRY_COMPARE(text(app, u"inlineTitle"_s), u"Movies"_s);
        QCOMPARE(app.model()->settings()->lastTab(), u"movies"_s);

        QVERIFY(app.relaunch());
        QVERIFY(app.waitUntilShown(u"mainTabs"_s));
        QVERIFY(!app.find(u"languageView"_s));
        QVERIFY(!app.find(u"setupView"_s));
        // The tab stored in lastTab before the relaunch is the one that opens.
        QCOMPARE(text(app, u"inlineTitle"_s), u"Movies"_s);
        QCOMPARE(app.model()->source(), std::optional(Source::demo()));
    }

    void xtreamAccountRefusedThenAccepted()
    {
        Panel panel;
        AppHarness app;
        chooseEnglishBefore();
        QVERIFY(app.launch());
        QVERIFY(app.waitUntilShown(u"setupView"_s));
        // This build carries no packaged account.
        QVERIFY(!app.find(u"packagedButton"_s));
        QVERIFY(app.type(u"serverField"_s, panel.address()));
        QVERIFY(app.type(u"usernameField"_s, u"alice"_s));
        QVERIFY(app.type(u"passwordField"_s, u"wrong"_s));
        app.key(Qt::Key_Return);
        // The disabled button shows that the connection is running. The refusal is held back for
        // 200 ms, which leaves time to see this and to press Return again.
        QTRY_VERIFY(!app.property(u"signInButton"_s, "enabled").toBool());
        // Return again while the first connection runs starts nothing.
        app.key(Qt::Key_Return);
        QTRY_COMPARE(text(app, u"setupErrorText"_s), NuvoError::authRefused().description());
        QVERIFY(app.property(u"signInButton"_s, "enabled").toBool());
        QVERIFY(app.property(u"demoButton"_s, "enabled").toBool());
        // One account request after two presses of Return: the second one started nothing.
        QCOMPARE(panel.accountChecks(), 1);
        // A refused account must not reach the keychain, or the next start would try it again.
        QVERIFY(!TestSupport::wait(SourceKeychain::load()));

        QVERIFY(app.type(u"passwordField"_s, u"s3cret"_s));
        QVERIFY(app.click(u"signInButton"_s));
        QVERIFY(app.waitUntilShown(u"mainTabs"_s));
        const XtreamAccount account { panel.address(), u"alice"_s, u"s3cret"_s };
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), std::optional(Source::xtream(account)));
    }

    void playlistSources_data()
    {
        QTest::addColumn<QString>("playlist"); // path on the panel
        QTest::addColumn<QString>("guide");
        QTest::addColumn<bool>("xtream");
        // The first row stays a playlist and keeps its guide. The pasted link is taken apart
        // instead: alice and s3cret come from its query, and the source saved is an Xtream account
        // on the same address, without the guide.
        QTest::addRow("playlist with its guide") << u"/list.m3u"_s << u"/guide.xml"_s << false;
        QTest::addRow("pasted get.php link")
            << u"/get.php?username=alice&password=s3cret&type=m3u_plus"_s << u"/guide.xml"_s << true;
    }
    void playlistSources()
    {
        QFETCH(QString, playlist);
        QFETCH(QString, guide);
        QFETCH(bool, xtream);
        Panel panel;
        AppHarness app;
        chooseEnglishBefore();
        QVERIFY(app.launch());
        QVERIFY(app.click(u"segment_1"_s));
        QVERIFY(app.waitUntilShown(u"playlistField"_s));
        QVERIFY(app.type(u"playlistField"_s, panel.address(playlist)));
        QVERIFY(app.type(u"epgField"_s, panel.address(guide)));
        QVERIFY(app.click(u"signInButton"_s));
        QVERIFY(app.waitUntilShown(u"mainTabs"_s));
        const Source expected = xtream ? Source::xtream({ panel.address(), u"alice"_s, u"s3cret"_s })
                                       : Source::playlist(panel.address(playlist), panel.address(guide));
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), std::optional(expected));
        // The requests confirm the route taken: the playlist is fetched with no account check, the
        // pasted link makes one check and never asks for the list.
        QCOMPARE(panel.asked("/list.m3u"), !xtream);
        QCOMPARE(panel.accountChecks(), xtream ? 1 : 0);
    }

    void languageChangeRebuildsTheTabs()
    {
        AppHarness app;
        chooseEnglishBefore();
        QVERIFY(app.launch());
        QVERIFY(app.click(u"demoButton"_s));
        QVERIFY(app.waitUntilShown(u"mainTabs"_s));
        QVERIFY(app.click(u"tabButton_search"_s));
        QTRY_COMPARE(text(app, u"largeTitle"_s), u"Search"_s);

        app.model()->changeLanguage(u"fr"_s);
        QTRY_COMPARE(text(app, u"tabTitle_home"_s), u"Accueil"_s);
        QCOMPARE(text(app, u"tabTitle_search"_s), u"Recherche"_s);
        // The home tab, with the settings open on it.
        QTRY_COMPARE(depthOf(app, u"tab_home"_s), 2);
        // The request to reopen the settings has been used up once they are open.
        QVERIFY(!app.model()->reopenSettings());
        QCOMPARE(app.model()->settings()->lastTab(), u"home"_s);
        QVERIFY(app.find(u"backButton"_s));

        // The mouse's back button goes back.
        QTest::mouseClick(app.window(), Qt::BackButton, Qt::NoModifier, QPoint(600, 400));
        QTRY_COMPARE(depthOf(app, u"tab_home"_s), 1);
        // Only the beginning is compared, so Bonjour and Bonsoir both pass, and likewise Good
        // morning and Good evening further down.
        QTRY_VERIFY(text(app, u"homeGreeting"_s).startsWith(u"Bon"_s));

        // Back to English: the settings open again, and Escape goes back.
        app.model()->changeLanguage(u"en"_s);
        QTRY_COMPARE(text(app, u"tabTitle_home"_s), u"Home"_s);
        QTRY_COMPARE(depthOf(app, u"tab_home"_s), 2);
        app.key(Qt::Key_Escape);
        QTRY_COMPARE(depthOf(app, u"tab_home"_s), 1);
        QTRY_VERIFY(text(app, u"homeGreeting"_s).startsWith(u"Good"_s));
    }

    // Signing out leaves the tabs for the setup screen; a new source brings fresh tabs on the
    // last tab.
    void signOutAndBack()
    {
        AppHarness app;
        chooseEnglishBefore();
        QVERIFY(app.launch());
        QVERIFY(app.click(u"demoButton"_s));
        QVERIFY(app.waitUntilShown(u"mainTabs"_s));
        QVERIFY(app.click(u"tabButton_series"_s));
        app.model()->signOut();
        QVERIFY(app.waitUntilShown(u"setupView"_s));
        QVERIFY(app.waitUntilGone(u"mainTabs"_s));
        // Signing out also empties the keychain, so a restart would not bring the source back.
        QVERIFY(!TestSupport::wait(SourceKeychain::load()));
        QVERIFY(app.click(u"demoButton"_s));
        QVERIFY(app.waitUntilShown(u"mainTabs"_s));
        // The last tab outlives the sign-out: Series was open before it and is open again.
        QCOMPARE(text(app, u"inlineTitle"_s), u"Series"_s);
    }

    // The player covers everything, the toast included, until it is closed.
    void playerAboveEverything()
    {
        AppHarness app;
        chooseEnglishBefore();
        QVERIFY(app.launch());
        QVERIFY(app.click(u"demoButton"_s));
        QVERIFY(app.waitUntilShown(u"mainTabs"_s));
        // The tabs can show before the channels have been loaded.
        QTRY_VERIFY(app.model()->hasLive());
        QList<LiveChannel> channels = app.model()->visibleChannels(std::nullopt);
        QVERIFY(!channels.isEmpty());
        // The player opens what it is given: nothing beyond the loopback (a closed port).
        for (LiveChannel &channel : channels)
            channel.url = u"http://127.0.0.1:9/"_s + channel.id;

        app.model()->play(channels.first(), channels);
        QVERIFY(app.waitUntilShown(u"playerCover"_s));
        QCOMPARE(text(app, u"playerTitle"_s), channels.first().name);
        app.model()->showToast(u"Hello"_s);
        QVERIFY(app.waitUntilShown(u"toast"_s));
        QQuickItem *toast = app.find(u"toast"_s);
        // The toast must be fully opaque and in its final place before the picture is taken; a
        // faint or absent one would pass for a covered one.
        QTRY_COMPARE(toast->opacity(), 1.0);
        QTRY_COMPARE(toast->y(), 12.0);
        const QImage picture = app.window()->grabWindow();
        const QPointF centre = toast->mapToScene(QPointF(toast->width() / 2, toast->height() / 2));
        // The grabbed picture is in device pixels, the toast's position in logical ones: at a
        // ratio of 2, the point (590, 30) is read at (1180, 60).
        const qreal dpr = app.window()->devicePixelRatio();
        // The second pixel lies at the left edge at the same height, clear of the toast. Equal
        // colors mean that the player's cover is what is seen at both points.
        QCOMPARE(picture.pixelColor((centre * dpr).toPoint()), picture.pixelColor(QPoint(2, int(centre.y() * dpr))));

        app.key(Qt::Key_Escape);
        QVERIFY(app.waitUntilGone(u"playerCover"_s));
        QVERIFY(app.model()->playerId().isEmpty());
        // Without the focus back on the tabs, the keyboard would do nothing after the player
        // closes.
        QVERIFY(app.find(u"mainTabs"_s)->hasActiveFocus());
        app.model()->play(channels.last(), channels);
        QVERIFY(app.click(u"playerClose"_s));
        QVERIFY(app.waitUntilGone(u"playerCover"_s));
        // The keys are the tabs' again.
        QVERIFY(app.find(u"mainTabs"_s)->hasActiveFocus());
    }

    // A change made just before quitting or leaving the app is on disk at once.
    void libraryWrittenOnQuitAndOnLeaving()
    {
        AppHarness app;
        chooseEnglishBefore();
        QVERIFY(app.launch());
        const QList<LiveChannel> channels = Demo::channels();
        app.model()->library()->addHistory(channels.at(0).ref(std::nullopt));
        LifecycleSaves saves(qGuiApp);
        // Called directly, since a test cannot count on the window system to take the app out of
        // the foreground. The file is read without a wait, so the write has to be finished when
        // the call returns.
        saves.applicationStateChanged(Qt::ApplicationInactive);
        QCOMPARE(libraryOnDisk().history.size(), 1);

        app.model()->library()->addHistory(channels.at(1).ref(std::nullopt));
        app.quit();
        const LibraryData data = libraryOnDisk();
        QCOMPARE(data.history.size(), 2);
        // The history has the newest entry first: channel 1 was added after channel 0.
        QCOMPARE(data.history.first().id, channels.at(1).id);
    }

    // Logout, Ctrl+C or a closed terminal end the app as quitting does: the change is written.
    void signalQuitsAndWrites_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalQuitsAndWrites()
    {
        QFETCH(int, signal);
        AppHarness app;
        chooseEnglishBefore();
        QVERIFY(app.launch());
        LifecycleSaves saves(qGuiApp);
        // Has to come before the signal is raised, as the default action of all three signals ends
        // the process.
        QuitOnSignal::install(qGuiApp);
        const QList<LiveChannel> channels = Demo::channels();
        app.model()->library()->addHistory(channels.at(2).ref(std::nullopt));
        // The file is still empty here, so what is read at the end was written on the way out.
        QVERIFY(libraryOnDisk().history.isEmpty());

        // A timer of zero fires only once exec() is running. A quit asked for before that would
        // have no effect on the loop started afterwards.
        QTimer::singleShot(0, qGuiApp, [signal] { std::raise(signal); });
        QTimer stuck;
        stuck.setSingleShot(true);
        // If the signal does not end the loop, this does after 10 seconds with code 7, so the
        // comparison with 0 fails and the test does not hang.
        connect(&stuck, &QTimer::timeout, qGuiApp, [] { QCoreApplication::exit(7); });
        stuck.start(10000);
        QCOMPARE(QCoreApplication::exec(), 0);
        const LibraryData data = libraryOnDisk();
        QCOMPARE(data.history.size(), 1);
        QCOMPARE(data.history.first().id, channels.at(2).id);
    }

    void windowPlaceRemembered()
    {
        AppHarness app;
        chooseEnglishBefore();
        QVERIFY(app.launch());
        QCOMPARE(app.window()->size(), QSize(1180, 820));
        // Larger than the minimum of 360 by 600 in both directions, so the window takes this size
        // unchanged.
        const QRect place(40, 30, 700, 640);
        app.window()->setGeometry(place);
        // The window system may apply the geometry later, and the relaunch must not come before it
        // has.
        QTRY_COMPARE(app.window()->geometry(), place);
        QVERIFY(app.relaunch());
        QCOMPARE(app.window()->geometry(), place);
        QCOMPARE(app.window()->minimumSize(), QSize(360, 600));
    }
};

// QTEST_MAIN supplies main() and the application object. The .moc is included below because the
// Q_OBJECT class is defined in a .cpp; without it the class would have no meta-object code to
// link.
QTEST_MAIN(TestShell)
#include "tst_shell.moc"
