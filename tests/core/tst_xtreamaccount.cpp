/*
 * Pins down how XtreamAccount turns typed or pasted text into an account and an account into
 * addresses and JSON. Most tests are table-driven: Qt Test calls the function ending in _data to
 * fill the rows, then runs the test of the same name once per row. Server text goes through
 * normalizeServer, playlist links through fromPlaylistURL, and complete accounts through the
 * functions that build API and stream addresses. Addresses are compared in encoded form, so that a
 * missing or doubled escape shows.
 */
#include "xtream/xtreamaccount.h"

#include <QJsonDocument>
#include <QtTest>

using namespace Qt::StringLiterals;
using Params = QList<XtreamAccount::Param>;

class TestXtreamAccount : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void isComplete_data()
    {
        QTest::addColumn<XtreamAccount>("account");
        QTest::addColumn<bool>("expected");
        QTest::addRow("all filled") << XtreamAccount { u"http://h"_s, u"u"_s, u"p"_s } << true;
        // Completeness asks just whether a field is empty. Nothing is trimmed at this point, so a
        // single space counts as filled.
        QTest::addRow("spaces count") << XtreamAccount { u" "_s, u" "_s, u" "_s } << true;
        QTest::addRow("no server") << XtreamAccount { QString(), u"u"_s, u"p"_s } << false;
        QTest::addRow("no user") << XtreamAccount { u"http://h"_s, QString(), u"p"_s } << false;
        QTest::addRow("no password") << XtreamAccount { u"http://h"_s, u"u"_s, QString() } << false;
    }

    void isComplete()
    {
        QFETCH(XtreamAccount, account);
        QFETCH(bool, expected);
        QCOMPARE(account.isComplete(), expected);
    }

    void normalizeServer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::addRow("empty") << QString() << QString();
        QTest::addRow("blank") << u" \t\n "_s << QString();
        QTest::addRow("no scheme") << u"  line.example.com:8080 \n"_s << u"http://line.example.com:8080"_s;
        QTest::addRow("https kept") << u"https://h.example"_s << u"https://h.example"_s;
        // The scheme is recognised in any case and left as typed, and the port stays even though
        // 80 is the default for http.
        QTest::addRow("scheme in capitals") << u"HTTP://H.example:80"_s << u"HTTP://H.example:80"_s;
        QTest::addRow("get.php with query")
            << u"http://h.example:8080/get.php?username=a&password=b&type=m3u"_s << u"http://h.example:8080"_s;
        QTest::addRow("suffix in capitals") << u"http://h.example/GET.PHP"_s << u"http://h.example"_s;
        QTest::addRow("player_api with fragment") << u"http://h.example/player_api.php#x"_s << u"http://h.example"_s;
        QTest::addRow("prefix kept") << u"http://h.example/iptv/xmltv.php"_s << u"http://h.example/iptv"_s;
        // With a slash behind it the script name stays and just the slash goes.
        QTest::addRow("slash after panel_api")
            << u"http://h.example/panel_api.php/"_s << u"http://h.example/panel_api.php"_s;
        // Script names are removed repeatedly: get.php goes first, which leaves xmltv.php at the
        // end to go as well.
        QTest::addRow("xmltv then get") << u"http://h.example/xmltv.php/get.php"_s << u"http://h.example"_s;
        QTest::addRow("several slashes") << u"http://h.example/a///"_s << u"http://h.example/a"_s;
        QTest::addRow("user info kept") << u"http://me:pw@h.example:8080/"_s << u"http://me:pw@h.example:8080"_s;
        // Without a host, trimming must stop short of the slashes that belong to the scheme.
        QTest::addRow("no host") << u"http:///x/"_s << u"http:///x"_s;
        // A space in the host makes this invalid as a URL, yet the trailing slash still goes, so
        // the result cannot depend on successful parsing.
        QTest::addRow("does not parse") << u"http://my host/"_s << u"http://my host"_s;
        // Slashes and whitespace have to be trimmed together. Removing the last slash uncovers a
        // space, and removing that uncovers another slash; a single pass for each kind could leave
        // one behind.
        QTest::addRow("space between slashes") << u"http://h/ /"_s << u"http://h"_s;
        QTest::addRow("space and slashes mixed") << u"http://h/a/ \t/ /"_s << u"http://h/a"_s;
        QTest::addRow("no host, space before slash") << u"http:///x /"_s << u"http:///x"_s;
    }

    void normalizeServer()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(XtreamAccount::normalizeServer(text), expected);
    }

    // Inputs whose ends mix slashes and whitespace, where one incomplete trim would leave work for
    // a second call.
    void normalizeServerIsStable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addRow("space between slashes") << u"http://h/ /"_s;
        QTest::addRow("spaces and tabs between slashes") << u"http://h/a/ \t/ / "_s;
        QTest::addRow("no host") << u"http:///x /"_s;
        QTest::addRow("does not parse") << u"http://my host /"_s;
        QTest::addRow("prefix") << u"h.example:8080/iptv/ /"_s;
        // The _s literal takes its length from the compiler, so the text keeps all four
        // characters, including the NUL and what follows it.
        QTest::addRow("NUL and space ending the host") << u"1\0 /"_s;
    }

    void normalizeServerIsStable()
    {
        QFETCH(QString, text);
        // Normalizing a result again must change nothing, so text that has already been normalized
        // can go through once more unharmed.
        const QString once = XtreamAccount::normalizeServer(text);
        QCOMPARE(XtreamAccount::normalizeServer(once), once);
        // Stability alone would also hold for a function that trims nothing, so the ending is
        // checked too.
        QVERIFY(!once.endsWith(u' ') && !once.endsWith(u'/'));
    }

    void fromPlaylistURL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("recognised");
        QTest::addColumn<XtreamAccount>("expected");
        QTest::addRow("get.php") << u" http://h.example:8080/get.php?username=bob&password=s3cret&type=m3u_plus "_s
                                 << true << XtreamAccount { u"http://h.example:8080"_s, u"bob"_s, u"s3cret"_s };
        QTest::addRow("names in any case") << u"http://h.example/player_api.php?UserName=bob&PASSWORD=pw"_s << true
                                           << XtreamAccount { u"http://h.example"_s, u"bob"_s, u"pw"_s };
        QTest::addRow("path in capitals") << u"http://h.example/GET.PHP?username=bob&password=pw"_s << true
                                          << XtreamAccount { u"http://h.example"_s, u"bob"_s, u"pw"_s };
        QTest::addRow("xmltv with prefix") << u"https://h.example/tv/xmltv.php?username=bob&password=pw"_s << true
                                           << XtreamAccount { u"https://h.example/tv"_s, u"bob"_s, u"pw"_s };
        // Percent escapes are decoded but a plus is not read as a space: a+b%2Bc%26 becomes
        // a+b+c&.
        QTest::addRow("escapes decoded, plus kept")
            << u"http://h.example/get.php?username=b%20b&password=a+b%2Bc%26"_s << true
            << XtreamAccount { u"http://h.example"_s, u"b b"_s, u"a+b+c&"_s };
        // Trimming comes after decoding, since the space, tab and newline exist only as escapes in
        // the link.
        QTest::addRow("values trimmed") << u"http://h.example/get.php?username=%20bob%09&password=pw%0A"_s << true
                                        << XtreamAccount { u"http://h.example"_s, u"bob"_s, u"pw"_s };
        QTest::addRow("first item wins") << u"http://h.example/get.php?username=a&username=b&password=pw"_s << true
                                         << XtreamAccount { u"http://h.example"_s, u"a"_s, u"pw"_s };
        // An empty password is treated like a missing one, so no half-filled account comes back.
        QTest::addRow("empty password") << u"http://h.example/get.php?username=bob&password="_s << false
                                        << XtreamAccount {};
        QTest::addRow("no user") << u"http://h.example/get.php?password=pw"_s << false << XtreamAccount {};
        // Both credentials are present here, but the path does not end in a known script name, so
        // the link is refused.
        QTest::addRow("playlist.m3u") << u"http://h.example/playlist.m3u?username=bob&password=pw"_s << false
                                      << XtreamAccount {};
        QTest::addRow("no query") << u"http://h.example/get.php"_s << false << XtreamAccount {};
        QTest::addRow("not an address") << u"bob and pw"_s << false << XtreamAccount {};
    }

    void fromPlaylistURL()
    {
        QFETCH(QString, text);
        QFETCH(bool, recognised);
        QFETCH(XtreamAccount, expected);
        const auto account = XtreamAccount::fromPlaylistURL(text);
        QCOMPARE(account.has_value(), recognised);
        // Refused rows carry an empty account just to fill the column; there is no value to
        // compare it with.
        if (recognised)
            QCOMPARE(*account, expected);
    }

    void apiURL_data()
    {
        // Optional, because no action and an empty action differ: the first leaves the parameter
        // out, the second writes action= with nothing after it.
        QTest::addColumn<std::optional<QString>>("action");
        QTest::addColumn<Params>("params");
        QTest::addColumn<QByteArray>("expected");
        QTest::addRow("account check") << std::optional<QString>() << Params {}
                                       << "http://h.example:8080/player_api.php?username=bob&password=a%2Bb%20c"_ba;
        QTest::addRow("empty action kept") << std::optional<QString>(
            u""_s) << Params {} << "http://h.example:8080/player_api.php?username=bob&password=a%2Bb%20c&action="_ba;
        // Parameters follow the action in list order, and names are escaped like values: x y
        // becomes x%20y and 1+1=2 becomes 1%2B1%3D2.
        QTest::addRow("action and params in order")
            << std::optional(u"get_series_info"_s) << Params { { u"series_id"_s, u"42"_s }, { u"x y"_s, u"1+1=2"_s } }
            << "http://h.example:8080/player_api.php?username=bob&password=a%2Bb%20c&action=get_series_info&series_id=42&x%20y=1%2B1%3D2"_ba;
    }

    void apiURL()
    {
        QFETCH(std::optional<QString>, action);
        QFETCH(Params, params);
        QFETCH(QByteArray, expected);
        // The plus in the password must come out as %2B, because servers that decode queries as
        // form data read a bare plus as a space.
        const XtreamAccount account { u"http://h.example:8080"_s, u"bob"_s, u"a+b c"_s };
        const auto url = account.apiURL(action, params);
        QVERIFY(url);
        QCOMPARE(url->toEncoded(), expected);
    }

    void apiURLReplacesQuery()
    {
        // This server text has not been normalized and brings its own query. The expected address
        // keeps the path /x, while the credentials take the place of y=1.
        const XtreamAccount account { u"http://h.example/x?y=1"_s, u"u"_s, u"p"_s };
        QCOMPARE(account.apiURL()->toEncoded(), "http://h.example/x?username=u&password=p"_ba);
        // A server that cannot form a valid URL gives an empty result, which callers have to test
        // before using it.
        QVERIFY(!XtreamAccount({ u"http://my host"_s, u"u"_s, u"p"_s }).apiURL());
    }

    void streamURLs_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray base = "http://h.example:8080/";
        // User and password are path segments here, so characters with a meaning in a URL are
        // escaped. The slash in the password becomes %2F, or it would start a new segment, and its
        // percent sign becomes %25, or it would be read as the start of an escape. The é turns
        // into its two UTF-8 bytes, while - . _ ~ stay as they are.
        const QByteArray creds = "b%40b/a%2Bb%26c%3Dd%23e%25f%20g-._~%C3%A9%2F/";
        QTest::addRow("live") << u"live"_s << u"ts"_s << base + "live/" + creds + "123.ts";
        // Live streams have no default extension, and the dot after the id stays. Movies and
        // episodes fall back to mp4 and mkv.
        QTest::addRow("live without extension") << u"live"_s << QString() << base + "live/" + creds + "123.";
        QTest::addRow("movie") << u"movie"_s << u"avi"_s << base + "movie/" + creds + "123.avi";
        QTest::addRow("movie defaults to mp4") << u"movie"_s << QString() << base + "movie/" + creds + "123.mp4";
        QTest::addRow("episode defaults to mkv") << u"series"_s << QString() << base + "series/" + creds + "123.mkv";
    }

    void streamURLs()
    {
        QFETCH(QString, kind);
        QFETCH(QString, ext);
        QFETCH(QByteArray, expected);
        const XtreamAccount account { u"http://h.example:8080"_s, u"b@b"_s, u"a+b&c=d#e%f g-._~é/"_s };
        // Any kind other than live or movie goes to episodeURL, whose addresses have series in the
        // path.
        const auto url = kind == u"live"_s ? account.liveURL(u"123"_s, ext)
            : kind == u"movie"_s           ? account.movieURL(u"123"_s, ext)
                                           : account.episodeURL(u"123"_s, ext);
        QVERIFY(url);
        QCOMPARE(url->toEncoded(), expected);
    }

    void json_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        QTest::addRow("all three") << R"({"server":"http://h","username":"u","password":"p"})"_ba << true;
        QTest::addRow("other keys ignored")
            << R"({"server":"http://h","username":"u","password":"p","x":1})"_ba << true;
        QTest::addRow("missing password") << R"({"server":"http://h","username":"u"})"_ba << false;
        // Values are not converted: a number or a null in place of a string fails, just like a
        // missing key.
        QTest::addRow("number for user") << R"({"server":"http://h","username":7,"password":"p"})"_ba << false;
        QTest::addRow("null server") << R"({"server":null,"username":"u","password":"p"})"_ba << false;
        QTest::addRow("array") << R"([])"_ba << false;
    }

    void json()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        QString error;
        // Passes an array on as a JSON value too, so that fromJson itself has to refuse something
        // that is not an object.
        const auto account
            = XtreamAccount::fromJson(doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array()), &error);
        QCOMPARE(account.has_value(), ok);
        // The error text must be filled on failure and stay empty on success, so callers can rely
        // on either sign.
        QCOMPARE(error.isEmpty(), ok);
        if (ok) {
            // The extra parentheses keep the commas inside the braces from splitting the macro's
            // arguments.
            QCOMPARE(*account, (XtreamAccount { u"http://h"_s, u"u"_s, u"p"_s }));
            // Writing the account out and reading it back must give an equal account, here without
            // passing an error string.
            QCOMPARE(XtreamAccount::fromJson(account->toJson()), account);
            // QJsonObject returns its keys sorted, hence this order. The exact list also shows
            // that the ignored key x is not written back.
            QCOMPARE(account->toJson().keys(), (QStringList { u"password"_s, u"server"_s, u"username"_s }));
        }
    }
};

QTEST_GUILESS_MAIN(TestXtreamAccount)
#include "tst_xtreamaccount.moc"
