/*
 * Runs XtreamClient against a local TestHttpServer and checks both ends of each exchange: the
 * result handed back to the caller and the query the server received. A test registers its route
 * first, builds a client from address, username and password, then blocks in TestSupport::wait
 * until the coroutine task has finished. Results are compared through outcome(), which turns them
 * into short texts such as "ok", "http(401)" or "badAddress". Slots ending in _data supply the
 * rows for the test of the same name.
 */
#include "resulttest.h"
#include "testhttpserver.h"
#include "xtream/xtreamclient.h"
#include "xtream/xtreamparse.h"

#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace
{
// A get_short_epg reply as providers send it: titles and descriptions in base64.
const QByteArray shortEpgReply = R"({"epg_listings":[
 {"id":"1","epg_id":"7","title":"TmV3cw==","lang":"fr","start":"2024-05-01 20:00:00","end":"2024-05-01 20:30:00",
  "description":"VGhlIGRheSdzIG5ld3M=","channel_id":"news.fr","start_timestamp":"1714593600","stop_timestamp":"1714595400"},
 {"id":"2","epg_id":"7","title":"TcOpdMOpbw==","lang":"fr","start":"2024-05-01 20:30:00","end":"2024-05-01 20:35:00",
  "description":"","channel_id":"news.fr","start_timestamp":"1714595400","stop_timestamp":"1714595700"}]})"_ba;
} // namespace

class TestXtreamClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this once before the first test. From then on QStandardPaths answers with test
    // directories, which keeps the run away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Whatever the credentials hold, the server reads them back exactly after standard form
    // decoding, where a bare "+" would have turned into a space.
    void credentialsReachTheServer_data()
    {
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addRow("plus") << u"bob"_s << u"a+b"_s;
        // Left unescaped, "&" would split the password into two parameters and "#" would end the
        // query.
        QTest::addRow("every delimiter") << u"bob"_s << u"+ & = # % ?/"_s;
        // The percent sign itself has to be escaped, or "b%2Bb" would arrive as "b+b".
        QTest::addRow("escape look-alike") << u"b%2Bb"_s << u"%20+%2B"_s;
        QTest::addRow("non-ascii") << u"zoë"_s << u"mot de passe été"_s;
    }

    void credentialsReachTheServer()
    {
        QFETCH(QString, username);
        QFETCH(QString, password);
        TestHttpServer server;
        server.route(u"/line/player_api.php"_s, { .body = "{}" });
        // The address carries its own path, so the request must go to /line/player_api.php and not
        // to the root of the host.
        const XtreamClient client { { server.address(u"/line"_s), username, password } };
        const auto reply = TestSupport::wait(client.get(u"get_vod_info"_s, { { u"vod_id"_s, u"1+2"_s } }, 15));
        QCOMPARE(outcome(reply), u"ok"_s);
        QCOMPARE(reply.value(), "{}"_ba);
        const auto &request = server.requests().first();
        QCOMPARE(request.path, "/line/player_api.php"_ba);
        // The order is part of the check: credentials first, then the action, then the caller's
        // parameters.
        QCOMPARE(request.queryNames(), (QStringList { u"username"_s, u"password"_s, u"action"_s, u"vod_id"_s }));
        QCOMPARE(request.queryValue(u"username"_s), username);
        QCOMPARE(request.queryValue(u"password"_s), password);
        QCOMPARE(request.queryValue(u"vod_id"_s), u"1+2"_s);
        // A literal "+" decodes to a space, so a plus sign must travel as %2B and a space must not
        // be written as "+".
        QVERIFY(!request.query.contains('+'));
    }

    void get_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests");
        QTest::addRow("account check") << u"/"_s << 200 << u"ok"_s << 1;
        QTest::addRow("status passes through") << u"/"_s << 401 << u"http(401)"_s << 1;
        // The space makes the host invalid. The call fails before anything is sent, hence zero
        // requests even though the route would answer 200.
        QTest::addRow("no api address") << u"http://my host"_s << 200 << u"badAddress"_s << 0;
    }

    void get()
    {
        QFETCH(QString, server);
        QFETCH(int, status);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        TestHttpServer http;
        http.route(u"/player_api.php"_s, { .status = status, .body = R"({"user_info":{"auth":1}})" });
        // A leading slash in the row selects the test server; other text is used as the address
        // unchanged.
        const QString address = server.startsWith(u'/') ? http.address(QString()) : server;
        const XtreamClient client { { address, u"u"_s, u"p"_s } };
        // Without an action the query holds the credentials alone, which is the account check.
        const auto reply = TestSupport::wait(client.get(std::nullopt, {}, 15));
        QCOMPARE(outcome(reply), expected);
        QCOMPARE(http.requests().size(), requests);
        // first() needs a non-empty list, and the bad address row leaves it empty.
        if (requests)
            QCOMPARE(http.requests().first().query, "username=u&password=p"_ba);
    }

    void shortEPG()
    {
        TestHttpServer server;
        server.route(u"/player_api.php"_s, { .body = shortEpgReply });
        const XtreamClient client { { server.address(QString()), u"u"_s, u"p"_s } };
        const auto guide = TestSupport::wait(client.shortEPG(u"42"_s, 10));
        QCOMPARE(outcome(guide), u"ok"_s);
        // The expected guide comes from the parser itself, so this checks the hand-over of the
        // reply body, not the parsing rules.
        QCOMPARE(guide.value(), XtreamParse::epgListings(shortEpgReply));
        QCOMPARE(
            server.requests().first().query, "username=u&password=p&action=get_short_epg&stream_id=42&limit=10"_ba);
    }

    // A server error must come back as an error, not as an empty guide that looks like a channel
    // without programmes.
    void shortEPGFailure()
    {
        TestHttpServer server;
        server.route(u"/player_api.php"_s, { .status = 500 });
        const XtreamClient client { { server.address(QString()), u"u"_s, u"p"_s } };
        const auto guide = TestSupport::wait(client.shortEPG(u"42"_s, 10));
        QCOMPARE(outcome(guide), u"http(500)"_s);
    }

    // The request keeps its own copy of the account: the client may be gone before the reply.
    void clientMayGoAway()
    {
        TestHttpServer server;
        server.route(u"/player_api.php"_s, { .body = "late", .delayMs = 100 });
        // The client dies when the lambda returns, while the 100 ms delay still holds the reply
        // back. Only the task outlives it.
        QCoro::Task<Result<QByteArray>> task = [&] {
            const XtreamClient client { { server.address(QString()), u"u"_s, u"p"_s } };
            return client.get(u"get_live_streams"_s, {}, 15);
        }();
        const auto reply = TestSupport::wait(std::move(task));
        QCOMPARE(outcome(reply), u"ok"_s);
        QCOMPARE(server.requests().first().queryValue(u"action"_s), u"get_live_streams"_s);
    }
};

// The guiless main creates a QCoreApplication, which gives the network code an event loop without
// needing a display.
QTEST_GUILESS_MAIN(TestXtreamClient)
#include "tst_xtreamclient.moc"
