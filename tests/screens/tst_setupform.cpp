/*
 * Covers the setup screen on two levels. SetupForm::check() is run on plain field values and must
 * return either a source or a message, depending on the mode. SetupController is then driven like
 * the screen would drive it, with a real AppModel and, for the refusal, a local HTTP server.
 * Connections finish through the event loop, so busy() and the model's phase are awaited, while
 * errors from the form check are readable right after signIn().
 */
#include "appmodel.h"
#include "setupcontroller.h"
#include "setupform.h"
#include "testhttpserver.h"
#include "text/tr.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

using Mode = SetupForm::Mode;
using OptionalSource = std::optional<Source>;
// Test data columns keep their values through Qt's meta-type system, which this makes the optional
// known to.
Q_DECLARE_METATYPE(OptionalSource)

class TestSetupForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode moves the standard paths away from the user's own files, and the bus address
        // below leads nowhere, so no service of the desktop session is reached. Both are set
        // before the first AppModel is built.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
        Tr::setEnglish(true);
    }

    void check_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QStringList>("fields"); // server, username, password, playlist, guide
        QTest::addColumn<OptionalSource>("expected"); // none: the form's message
        // The account that the link below carries in its query. Several rows reach it by different
        // routes, and all of them must end in exactly these three values.
        const XtreamAccount fromLink { u"http://tv.example.com:8080"_s, u"alice"_s, u"s3cret"_s };
        const QString link = u"http://tv.example.com:8080/get.php?username=alice&password=s3cret&type=m3u_plus"_s;

        // The blanks and the line break around the address go, but its capitals stay: the scheme
        // is compared without regard to case and not rewritten.
        QTest::addRow("playlist: blanks around, scheme in capitals")
            << Mode::Playlist << QStringList { {}, {}, {}, u"  HTTP://h.example/list.m3u \n"_s, {} }
            << OptionalSource(Source::playlist(u"HTTP://h.example/list.m3u"_s));
        QTest::addRow("playlist: empty") << Mode::Playlist << QStringList { {}, {}, {}, {}, {} } << OptionalSource();
        QTest::addRow("playlist: no scheme")
            << Mode::Playlist << QStringList { {}, {}, {}, u"h.example/list.m3u"_s, {} } << OptionalSource();
        QTest::addRow("playlist: other scheme")
            << Mode::Playlist << QStringList { {}, {}, {}, u"ftp://h.example/list.m3u"_s, {} } << OptionalSource();
        // Refused here although it names an account, because playlist mode insists on a scheme.
        // The same kind of link passes in Xtream mode, further down.
        QTest::addRow("playlist: get.php link without scheme")
            << Mode::Playlist
            << QStringList { {}, {}, {}, u"tv.example.com:8080/get.php?username=alice&password=s3cret"_s, {} }
            << OptionalSource();
        // The link turns into an Xtream source even in playlist mode, and that source has no place
        // for the guide address.
        QTest::addRow("playlist: get.php link is an account, guide ignored")
            << Mode::Playlist << QStringList { {}, {}, {}, link, u"http://g.example/guide.xml"_s }
            << OptionalSource(Source::xtream(fromLink));
        QTest::addRow("playlist: guide of blanks is no guide")
            << Mode::Playlist << QStringList { {}, {}, {}, u"http://h.example/list.m3u"_s, u"  \t "_s }
            << OptionalSource(Source::playlist(u"http://h.example/list.m3u"_s));
        QTest::addRow("playlist: guide trimmed")
            << Mode::Playlist
            << QStringList { {}, {}, {}, u"http://h.example/list.m3u"_s, u" http://g.example/guide.xml "_s }
            << OptionalSource(Source::playlist(u"http://h.example/list.m3u"_s, u"http://g.example/guide.xml"_s));

        QTest::addRow("xtream: every field empty")
            << Mode::Xtream << QStringList { {}, {}, {}, {}, {} } << OptionalSource();
        QTest::addRow("xtream: host, port and slash normalised")
            << Mode::Xtream << QStringList { u"tv.example.com:8080/"_s, u"alice"_s, u"s3cret"_s, {}, {} }
            << OptionalSource(Source::xtream(fromLink));
        // "bob" and "other" are valid entries, so this row settles the precedence: the account
        // inside the link replaces both.
        QTest::addRow("xtream: get.php link wins over the other fields")
            << Mode::Xtream << QStringList { link, u"bob"_s, u"other"_s, {}, {} }
            << OptionalSource(Source::xtream(fromLink));
        QTest::addRow("xtream: get.php link without scheme, other fields empty")
            << Mode::Xtream
            << QStringList { u" tv.example.com:8080/get.php?username=alice&password=s3cret "_s, {}, {}, {}, {} }
            << OptionalSource(Source::xtream(fromLink));
        // Trimming comes before the test for emptiness, so blanks count as a field left empty. The
        // row after this one holds the password to the same rule.
        QTest::addRow("xtream: user name of blanks")
            << Mode::Xtream << QStringList { u"http://tv.example.com:8080"_s, u"   "_s, u"s3cret"_s, {}, {} }
            << OptionalSource();
        QTest::addRow("xtream: password of blanks")
            << Mode::Xtream << QStringList { u"http://tv.example.com:8080"_s, u"alice"_s, u" \t"_s, {}, {} }
            << OptionalSource();
        QTest::addRow("xtream: user name and password trimmed")
            << Mode::Xtream << QStringList { u"https://tv.example.com"_s, u" alice "_s, u" s3cret "_s, {}, {} }
            << OptionalSource(Source::xtream({ u"https://tv.example.com"_s, u"alice"_s, u"s3cret"_s }));
        QTest::addRow("xtream: playlist fields play no part")
            << Mode::Xtream << QStringList { {}, {}, {}, link, {} } << OptionalSource();
    }

    void check()
    {
        QFETCH(Mode, mode);
        QFETCH(QStringList, fields);
        QFETCH(OptionalSource, expected);
        // Aggregate initialisation goes by position, so the strings in each row must keep the
        // order server, username, password, playlist, guide.
        const SetupForm form { fields[0], fields[1], fields[2], fields[3], fields[4] };
        const SetupForm::Checked checked = form.check(mode);
        QCOMPARE(checked.source, expected);
        // Source and message exclude each other: a row with a source expects an empty message, and
        // one without expects the message of its mode.
        const QString message = expected
            ? QString()
            : (mode == Mode::Playlist ? SetupForm::playlistMessage() : SetupForm::xtreamMessage());
        QCOMPARE(checked.message, message);
    }

    void messagesFollowTheLanguage()
    {
        Tr::setEnglish(false);
        QCOMPARE(SetupForm {}.check(Mode::Xtream).message,
            u"Remplis le serveur, le nom d'utilisateur et le mot de passe."_s);
        QCOMPARE(SetupForm {}.check(Mode::Playlist).message,
            u"Colle l'adresse complète de ta playlist (elle commence par http)."_s);
        Tr::setEnglish(true);
        QCOMPARE(SetupForm {}.check(Mode::Xtream).message, u"Fill in the server, username and password."_s);
    }

    // This test carries a packaged account (see CMakeLists.txt); the shell's tests carry none and
    // check that the button is absent.
    void packagedAccountOffered()
    {
        AppModel model;
        SetupController setup(&model);
        QVERIFY(setup.hasPackagedAccount());
    }

    // The demo runs no form check, whatever the form holds.
    void demoIsNeverChecked()
    {
        AppModel model;
        SetupController setup(&model);
        setup.setMode(u"playlist"_s);
        setup.setPlaylistURL(u"not an address"_s);
        // The form check fails at once and leaves an error, which gives tryDemo() something to
        // clear.
        setup.signIn();
        QVERIFY(!setup.error().isEmpty());
        setup.tryDemo();
        QVERIFY(setup.error().isEmpty());
        QTRY_COMPARE(model.phase(), AppModel::Phase::Ready);
        QCOMPARE(model.source(), OptionalSource(Source::demo()));
    }

    // While a connection runs, neither the sign-in action (button or Return key) nor another
    // button starts a second one; a refusal then shows and every action works again.
    void oneConnectionAtATime()
    {
        TestHttpServer server;
        // The zero in "auth" is the panel's refusal. The 200 ms delay keeps the connection open
        // while the next two actions are tried.
        server.route(u"/player_api.php"_s, { .body = R"({"user_info":{"auth":0}})", .delayMs = 200 });
        AppModel model;
        SetupController setup(&model);
        setup.setServer(server.address(QString()));
        setup.setUsername(u"alice"_s);
        setup.setPassword(u"wrong"_s);
        QSignalSpy busy(&setup, &SetupController::busyChanged);
        setup.signIn();
        QVERIFY(setup.busy());
        setup.signIn();
        setup.tryDemo();
        QTRY_VERIFY(!setup.busy());
        // One change to busy and one back. Had signIn() or tryDemo() started a connection of its
        // own, there would be more changes, or a second request below.
        QCOMPARE(busy.size(), 2);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(setup.error(), NuvoError::authRefused().description());
        // A refused account leaves the model in the phase it had before the attempt.
        QCOMPARE(model.phase(), AppModel::Phase::Launching);
        // The new attempt clears the old error immediately, before the panel has answered, and
        // brings the total to two requests.
        setup.signIn();
        QVERIFY(setup.error().isEmpty());
        QVERIFY(setup.busy());
        QTRY_VERIFY(!setup.busy());
        QCOMPARE(server.requests().size(), 2);
    }
};

QTEST_MAIN(TestSetupForm)
#include "tst_setupform.moc"
