#include "http/httpclient.h"
#include "resulttest.h"
#include "testhttpserver.h"
#include "text/tr.h"

#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QtTest>
#include <qcoro/qcorotask.h>

using namespace Qt::StringLiterals;
using Reply = TestHttpServer::Reply;

namespace
{
Result<QByteArray> fetch(HTTPClient &client, const QUrl &url, double timeout = 5)
{
    return TestSupport::wait(client.data(url, timeout));
}
} // namespace

class TestHttp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { Tr::setEnglish(false); }

    void status_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addRow("200 with body") << 200 << "{\"a\":1}"_ba << true;
        QTest::addRow("200 without body") << 200 << QByteArray() << true;
        QTest::addRow("204") << 204 << QByteArray() << true;
        QTest::addRow("299") << 299 << "x"_ba << true;
        QTest::addRow("304") << 304 << QByteArray() << false;
        QTest::addRow("401 with body") << 401 << "denied"_ba << false;
        QTest::addRow("403") << 403 << QByteArray() << false;
        QTest::addRow("404 with body") << 404 << "<html>nope</html>"_ba << false;
        QTest::addRow("499") << 499 << QByteArray() << false;
        QTest::addRow("500") << 500 << "oops"_ba << false;
        QTest::addRow("599") << 599 << QByteArray() << false;
        QTest::addRow("600") << 600 << QByteArray() << false;
    }

    void status()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        TestHttpServer server;
        server.route(u"/get"_s, { .status = status, .body = body });
        const auto result = fetch(HTTPClient::shared(), server.url(u"/get?x=1"_s));
        if (ok) {
            QVERIFY(result.ok());
            QCOMPARE(result.value(), body);
        } else {
            QCOMPARE(result, Result<QByteArray>(NuvoError::http(status)));
        }
        // One plain GET with the fixed User-Agent, never a conditional one.
        QCOMPARE(server.requests().size(), 1);
        const auto &request = server.requests().first();
        QCOMPARE(request.method, "GET"_ba);
        QCOMPARE(request.query, "x=1"_ba);
        QCOMPARE(request.header("User-Agent"), HTTPClient::userAgent());
        QCOMPARE(request.header("User-Agent").size(), 135);
        QVERIFY(request.header("If-None-Match").isEmpty());
        QVERIFY(request.header("If-Modified-Since").isEmpty());
    }

    void queryGoesOutAsWritten()
    {
        TestHttpServer server;
        const auto result = fetch(HTTPClient::shared(), server.url(u"/p?password=a%2Bb%26c%3D%23%25%20&u=%C3%A9"_s));
        QCOMPARE(result, Result<QByteArray>(NuvoError::http(404)));
        QCOMPARE(server.requests().first().query, "password=a%2Bb%26c%3D%23%25%20&u=%C3%A9"_ba);
        QCOMPARE(server.requests().first().queryValue(u"password"_s), u"a+b&c=#% "_s);
    }

    void timeout_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<double>("timeout");
        QTest::addColumn<bool>("timesOut");
        const QByteArray body(4000, 'x');
        QTest::addRow("no headers in time") << Reply { .body = body, .delayMs = 3000 } << 0.3 << true;
        QTest::addRow("stalls inside the body")
            << Reply { .body = body, .pieces = 2, .pieceIntervalMs = 3000 } << 0.3 << true;
        // The time-out bounds the silence between pieces, not the whole transfer.
        QTest::addRow("slow but steady") << Reply { .body = body, .delayMs = 150, .pieces = 5, .pieceIntervalMs = 150 }
                                         << 0.4 << false;
    }

    void timeout()
    {
        QFETCH(Reply, reply);
        QFETCH(double, timeout);
        QFETCH(bool, timesOut);
        TestHttpServer server;
        server.route(u"/slow"_s, reply);
        QElapsedTimer clock;
        clock.start();
        const auto result = fetch(HTTPClient::shared(), server.url(u"/slow"_s), timeout);
        if (timesOut) {
            QCOMPARE(result, Result<QByteArray>(NuvoError::timeout()));
            QCOMPARE_LT(clock.elapsed(), 2000);
        } else {
            QVERIFY(result.ok());
            QCOMPARE(result.value(), reply.body);
        }
    }

    // With more requests than connections to one host, the later ones wait for a free connection;
    // that wait is not idle time of theirs, even when it lasts longer than the idle time-out. The
    // one that stalls after it was sent still times out.
    void idleTimeStartsWhenSent_data()
    {
        QTest::addColumn<Reply>("busy");
        QTest::addColumn<Reply>("seventh");
        QTest::addColumn<double>("idle");
        const Reply slow { .body = "s", .delayMs = 1500 };
        QTest::addRow("behind slow answers") << slow << slow << 2.5;
        // Six answers trickling in for three seconds, each piece well within the idle time.
        QTest::addRow("behind trickling answers, longer than the idle time")
            << Reply { .body = QByteArray(16, 't'), .pieces = 16, .pieceIntervalMs = 200 } << Reply { .body = "q" }
            << 1.0;
    }
    void idleTimeStartsWhenSent()
    {
        QFETCH(Reply, busy);
        QFETCH(Reply, seventh);
        QFETCH(double, idle);
        TestHttpServer server;
        server.route(u"/busy"_s, busy);
        server.route(u"/seventh"_s, seventh);
        server.route(u"/stall"_s, { .body = "never", .delayMs = 600000 });
        HTTPClient client;
        std::vector<QCoro::Task<Result<QByteArray>>> tasks;
        for (int i = 0; i < 6; ++i)
            tasks.push_back(client.data(server.url(u"/busy?n=%1"_s.arg(i)), idle));
        tasks.push_back(client.data(server.url(u"/seventh"_s), idle));
        tasks.push_back(client.data(server.url(u"/stall"_s), idle));
        QStringList outcomes;
        for (auto &task : tasks)
            outcomes << outcome(TestSupport::wait(std::move(task)));
        QCOMPARE(outcomes, QStringList(7, u"ok"_s) << u"timeout"_s);
    }

    void download_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QByteArray>("written");
        const QByteArray body = QByteArray("<tv>").repeated(50000);
        QTest::addRow("plain") << Reply { .body = body } << qint64(body.size()) << u"ok"_s << body;
        QTest::addRow("gzip-encoded, stored inflated")
            << Reply { .body = body, .gzipEncoded = true, .pieces = 3 } << qint64(body.size()) << u"ok"_s << body;
        QTest::addRow("gzip file sent as is") << Reply { .body = TestHttpServer::gzip(body) } << qint64(body.size())
                                              << u"ok"_s << TestHttpServer::gzip(body);
        QTest::addRow("beyond the bound") << Reply { .body = body, .chunked = true } << qint64(body.size() - 1)
                                          << u"network(\"réponse trop volumineuse\")"_s << QByteArray();
        QTest::addRow("inflates beyond the bound")
            << Reply { .body = body, .gzipEncoded = true } << qint64(body.size() - 1)
            << u"network(\"réponse trop volumineuse\")"_s << QByteArray();
        QTest::addRow("not found") << Reply { .status = 404, .body = "<html>" } << qint64(body.size()) << u"http(404)"_s
                                   << QByteArray();
        QTest::addRow("cut short") << Reply { .body = body, .cutAfter = 5000 } << qint64(body.size()) << u"offline"_s
                                   << QByteArray();
    }

    void download()
    {
        QFETCH(Reply, reply);
        QFETCH(qint64, bound);
        QFETCH(QString, expected);
        QFETCH(QByteArray, written);
        TestHttpServer server;
        server.route(u"/guide"_s, reply);
        QTemporaryFile file;
        QVERIFY(file.open());
        const Result<qint64> result
            = TestSupport::wait(HTTPClient::shared().download(server.url(u"/guide"_s), 5, &file, bound));
        QCOMPARE(outcome(result), expected);
        if (result) {
            QCOMPARE(result.value(), written.size());
            file.seek(0);
            QCOMPARE(file.readAll(), written);
        }
    }

    void downloadIntoAFileThatRefusesWrites()
    {
        TestHttpServer server;
        server.route(u"/guide"_s, { .body = QByteArray(300000, 'g') });
        QFile full(u"/dev/full"_s);
        QVERIFY(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const Result<qint64> result
            = TestSupport::wait(HTTPClient::shared().download(server.url(u"/guide"_s), 5, &full, qint64(1) << 32));
        QCOMPARE(outcome(result), u"network(\"impossible d'enregistrer la réponse\")"_s);
    }

    void redirects_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QByteArray>("lastPath");
        QTest::addRow("followed") << u"/new"_s << u"ok"_s << "/new"_ba;
        QTest::addRow("relative chain") << u"/hop"_s << u"ok"_s << "/new"_ba;
        QTest::addRow("to a local file refused") << u"file:///etc/hostname"_s << u"http(302)"_s << "/old"_ba;
        QTest::addRow("loop stops") << u"/old"_s << u"http(302)"_s << "/old"_ba;
    }

    void redirects()
    {
        QFETCH(QString, target);
        QFETCH(QString, expected);
        QFETCH(QByteArray, lastPath);
        TestHttpServer server;
        const QByteArray location = target.startsWith(u'/') ? server.address(target).toUtf8() : target.toUtf8();
        server.route(u"/old"_s, { .status = 302, .body = "see there", .headers = { { "Location", location } } });
        server.route(u"/hop"_s, { .status = 301, .headers = { { "Location", "/new" } } });
        server.route(u"/new"_s, { .body = "moved here" });
        const auto result = fetch(HTTPClient::shared(), server.url(u"/old"_s));
        QCOMPARE(outcome(result), expected);
        if (result.ok())
            QCOMPARE(result.value(), "moved here"_ba);
        // Qt now and then sends a redirected request twice; only where it ends matters.
        QCOMPARE(server.requests().first().path, "/old"_ba);
        QCOMPARE(server.requests().last().path, lastPath);
    }

    void compressedTransfer()
    {
        // Well over Qt's own 10 MiB ratio check, which must not refuse a highly compressible guide.
        const QByteArray guide
            = QByteArray("<programme channel=\"a\"><title>News</title></programme>\n").repeated(250000);
        TestHttpServer server;
        server.route(u"/guide.xml"_s, { .body = guide, .gzipEncoded = true });
        server.route(u"/guide.xml.gz"_s, { .body = TestHttpServer::gzip(guide) });
        const auto inflated = fetch(HTTPClient::shared(), server.url(u"/guide.xml"_s));
        QVERIFY(inflated.ok());
        QCOMPARE(inflated.value(), guide);
        // A compressed file without a content encoding arrives as the file's bytes.
        const auto file = fetch(HTTPClient::shared(), server.url(u"/guide.xml.gz"_s));
        QVERIFY(file.ok());
        QCOMPARE(file.value(), TestHttpServer::gzip(guide));
    }

    // However the body is cut into pieces, and however far behind the pool that copies or inflates
    // it falls, the body is the same bytes.
    void bodyAcrossPieces_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<int>("poolBusyMs");
        QTest::addColumn<double>("timeout");
        const QByteArray text = QByteArray("{\"name\":\"Cha\\u00eene\",\"stream_id\":12345},").repeated(40000);
        // Bytes that do not compress, so that even the coded body is larger than what may wait for the pool.
        QRandomGenerator random(11);
        QByteArray noise(20 * 1024 * 1024, Qt::Uninitialized);
        for (char &c : noise)
            c = char(random.bounded(256));
        QTest::addRow("gzip, one piece") << text << Reply { .gzipEncoded = true } << 0 << 5.0;
        QTest::addRow("gzip, header cut into bytes")
            << "tiny"_ba << Reply { .gzipEncoded = true, .pieces = 24, .pieceIntervalMs = 5 } << 0 << 5.0;
        QTest::addRow("gzip, many pieces")
            << text << Reply { .gzipEncoded = true, .pieces = 50, .pieceIntervalMs = 2 } << 0 << 5.0;
        QTest::addRow("gzip, chunked") << text << Reply { .gzipEncoded = true, .chunked = true, .pieces = 7 } << 0
                                       << 5.0;
        QTest::addRow("gzip, pool busy") << noise << Reply { .gzipEncoded = true } << 1500 << 5.0;
        QTest::addRow("plain, many pieces") << text << Reply { .pieces = 50, .pieceIntervalMs = 2 } << 0 << 5.0;
        QTest::addRow("plain, chunked, pool busy") << noise << Reply { .chunked = true } << 1500 << 5.0;
        // Reading paused for the pool is no silence of the server's.
        QTest::addRow("plain, pool busy longer than the idle time") << noise << Reply {} << 1500 << 0.5;
    }

    void bodyAcrossPieces()
    {
        QFETCH(QByteArray, body);
        QFETCH(Reply, reply);
        QFETCH(int, poolBusyMs);
        QFETCH(double, timeout);
        reply.body = body;
        TestHttpServer server;
        server.route(u"/body"_s, reply);
        QThreadPool *pool = QThreadPool::globalInstance();
        QSemaphore gate;
        QTimer opener;
        opener.setSingleShot(true);
        connect(&opener, &QTimer::timeout, [&gate, pool] { gate.release(pool->maxThreadCount()); });
        if (poolBusyMs > 0) {
            for (int i = 0; i < pool->maxThreadCount(); ++i)
                pool->start([&gate] { gate.acquire(); });
            opener.start(poolBusyMs);
        }
        const auto result = fetch(HTTPClient::shared(), server.url(u"/body"_s), timeout);
        if (opener.isActive()) {
            opener.stop();
            gate.release(pool->maxThreadCount());
        }
        pool->waitForDone();
        QVERIFY(result.ok());
        QVERIFY(result.value() == body);
    }

    void onlyWebAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addRow("file") << u"file:///etc/passwd"_s;
        QTest::addRow("qrc") << u"qrc:/main.qml"_s;
        QTest::addRow("data") << u"data:text/plain,hello"_s;
        QTest::addRow("ftp") << u"ftp://127.0.0.1/x"_s;
        QTest::addRow("no host") << u"http:///x"_s;
        QTest::addRow("relative") << u"127.0.0.1/x"_s;
        QTest::addRow("bad port") << u"http://127.0.0.1:99999/x"_s;
        QTest::addRow("empty") << QString();
    }

    void onlyWebAddresses()
    {
        QFETCH(QString, address);
        const auto result = TestSupport::wait(HTTPClient::shared().data(address, 5));
        QCOMPARE(result, Result<QByteArray>(NuvoError::badAddress()));
    }

    void failures_data()
    {
        QTest::addColumn<Reply>("reply");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<QString>("expected");
        const QByteArray body(100000, 'b');
        QTest::addRow("dropped") << Reply { .drop = true } << HTTPClient::maxBodySize << u"offline"_s;
        QTest::addRow("cut short") << Reply { .body = body, .cutAfter = 5000 } << HTTPClient::maxBodySize
                                   << u"offline"_s;
        QTest::addRow("announced too large") << Reply { .body = body, .headers = { { "Content-Length", "600000000" } } }
                                             << HTTPClient::maxBodySize << u"network(\"réponse trop volumineuse\")"_s;
        QTest::addRow("grows too large") << Reply { .body = body, .chunked = true } << qint64(50000)
                                         << u"network(\"réponse trop volumineuse\")"_s;
        QTest::addRow("inflates too large") << Reply { .body = body, .gzipEncoded = true } << qint64(50000)
                                            << u"network(\"réponse trop volumineuse\")"_s;
        // Bytes that do not compress, so that a cut gzip stream holds only part of them.
        QRandomGenerator random(7);
        QByteArray noise(100000, Qt::Uninitialized);
        for (char &c : noise)
            c = char(random.bounded(256));
        QTest::addRow("gzip-encoded, cut short") << Reply { .body = noise, .gzipEncoded = true, .cutAfter = 3000 }
                                                 << HTTPClient::maxBodySize << u"offline"_s;
        QByteArray damaged = TestHttpServer::gzip(QByteArray("<programme>News</programme>\n").repeated(20000));
        damaged[10] = char(damaged[10] | 0x06); // a block type that does not exist
        QTest::addRow("gzip stream damaged")
            << Reply { .body = damaged, .headers = { { "Content-Encoding", "gzip" } }, .pieces = 4 }
            << HTTPClient::maxBodySize << u"network(\"erreur réseau (code 299)\")"_s;
        QTest::addRow("gzip stream ends early")
            << Reply { .body = TestHttpServer::gzip(noise).left(3000), .headers = { { "Content-Encoding", "gzip" } } }
            << HTTPClient::maxBodySize << u"network(\"erreur réseau (code 299)\")"_s;
    }

    void failures()
    {
        QFETCH(Reply, reply);
        QFETCH(qint64, bound);
        QFETCH(QString, expected);
        TestHttpServer server;
        server.route(u"/f"_s, reply);
        HTTPClient client(bound);
        const auto result = fetch(client, server.url(u"/f?username=me&password=secret"_s));
        QCOMPARE(outcome(result), expected);
        QVERIFY(!result.error().description().contains(u"secret"_s));
        QVERIFY(!result.error().description().contains(u"127.0.0.1"_s));
    }

    void refusedConnection()
    {
        quint16 port = 0;
        {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            port = closed.serverPort();
        }
        const QUrl url(u"http://me:secret@127.0.0.1:%1/x?password=secret"_s.arg(port));
        const auto result = fetch(HTTPClient::shared(), url);
        QCOMPARE(result, Result<QByteArray>(NuvoError::network(u"le serveur refuse la connexion"_s)));
        QCOMPARE(result.error().description(), u"Connexion impossible : le serveur refuse la connexion"_s);
    }

    void map_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<NuvoError>("french");
        QTest::addColumn<NuvoError>("english");
        const NuvoError secureFr = NuvoError::network(u"connexion sécurisée impossible (essaie avec http://)"_s);
        const NuvoError secureEn = NuvoError::network(u"secure connection impossible (try with http://)"_s);
        QTest::addRow("tls") << int(QNetworkReply::SslHandshakeFailedError) << secureFr << secureEn;
        QTest::addRow("host not found") << int(QNetworkReply::HostNotFoundError)
                                        << NuvoError::network(u"serveur introuvable"_s)
                                        << NuvoError::network(u"server not found"_s);
        QTest::addRow("refused") << int(QNetworkReply::ConnectionRefusedError)
                                 << NuvoError::network(u"le serveur refuse la connexion"_s)
                                 << NuvoError::network(u"the server refuses the connection"_s);
        QTest::addRow("connection lost") << int(QNetworkReply::RemoteHostClosedError) << NuvoError::offline()
                                         << NuvoError::offline();
        QTest::addRow("network down") << int(QNetworkReply::TemporaryNetworkFailureError) << NuvoError::offline()
                                      << NuvoError::offline();
        QTest::addRow("unsupported") << int(QNetworkReply::ProtocolUnknownError) << NuvoError::badAddress()
                                     << NuvoError::badAddress();
        QTest::addRow("socket time-out") << int(QNetworkReply::TimeoutError) << NuvoError::timeout()
                                         << NuvoError::timeout();
        QTest::addRow("canceled") << int(QNetworkReply::OperationCanceledError)
                                  << NuvoError::network(u"erreur réseau (code 5)"_s)
                                  << NuvoError::network(u"network error (code 5)"_s);
        QTest::addRow("proxy") << int(QNetworkReply::ProxyNotFoundError)
                               << NuvoError::network(u"erreur réseau (code 103)"_s)
                               << NuvoError::network(u"network error (code 103)"_s);
    }

    void map()
    {
        QFETCH(int, code);
        QFETCH(NuvoError, french);
        QFETCH(NuvoError, english);
        QCOMPARE(HTTPClient::map(QNetworkReply::NetworkError(code)), french);
        Tr::setEnglish(true);
        QCOMPARE(HTTPClient::map(QNetworkReply::NetworkError(code)), english);
    }

    void detailKeepsItsLanguage()
    {
        const NuvoError error = HTTPClient::map(QNetworkReply::HostNotFoundError);
        Tr::setEnglish(true);
        QCOMPARE(error.description(), u"Couldn't connect: serveur introuvable"_s);
    }

    void descriptions_data()
    {
        QTest::addColumn<NuvoError>("error");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        QTest::addRow("401") << NuvoError::http(401)
                             << u"Accès refusé par le serveur (code 401). Vérifie tes identifiants."_s
                             << u"Access denied by the server (code 401). Check your login details."_s;
        QTest::addRow("403") << NuvoError::http(403)
                             << u"Accès refusé par le serveur (code 403). Vérifie tes identifiants."_s
                             << u"Access denied by the server (code 403). Check your login details."_s;
        QTest::addRow("404") << NuvoError::http(404) << u"Adresse introuvable sur le serveur (code 404)."_s
                             << u"Address not found on the server (code 404)."_s;
        for (const int code : { 500, 599 })
            QTest::addRow("%d", code)
                << NuvoError::http(code)
                << u"Le serveur du fournisseur ne répond pas correctement (code %1). Réessaie plus tard."_s.arg(code)
                << u"The provider's server isn't responding properly (code %1). Try again later."_s.arg(code);
        for (const int code : { 304, 499, 600, -1, 1000000 })
            QTest::addRow("%d", code) << NuvoError::http(code) << u"Le serveur a répondu avec le code %1."_s.arg(code)
                                      << u"The server responded with code %1."_s.arg(code);
        QTest::addRow("network") << NuvoError::network(u"serveur introuvable"_s)
                                 << u"Connexion impossible : serveur introuvable"_s
                                 << u"Couldn't connect: serveur introuvable"_s;
        QTest::addRow("account case kept")
            << NuvoError::accountInactive(u"Banned"_s) << u"Compte Banned chez le fournisseur."_s
            << u"Account Banned with the provider."_s;
        QTest::addRow("bad address") << NuvoError::badAddress()
                                     << u"Adresse invalide. Vérifie le serveur (exemple : http://exemple.com:8080)."_s
                                     << u"Invalid address. Check the server (example: http://example.com:8080)."_s;
        QTest::addRow("offline") << NuvoError::offline() << u"Pas de connexion internet."_s
                                 << u"No internet connection."_s;
        QTest::addRow("timeout") << NuvoError::timeout() << u"Le serveur met trop de temps à répondre."_s
                                 << u"The server is taking too long to respond."_s;
        QTest::addRow("auth") << NuvoError::authRefused() << u"Identifiants refusés par le serveur."_s
                              << u"The server rejected the login details."_s;
        QTest::addRow("unexpected") << NuvoError::unexpectedResponse()
                                    << u"Réponse inattendue du serveur. Vérifie l'adresse du serveur."_s
                                    << u"Unexpected response from the server. Check the server address."_s;
        QTest::addRow("empty playlist") << NuvoError::emptyPlaylist()
                                        << u"Cette playlist ne contient aucune chaîne ni aucun film."_s
                                        << u"This playlist contains no channels and no movies."_s;
    }

    void descriptions()
    {
        QFETCH(NuvoError, error);
        QFETCH(QString, french);
        QFETCH(QString, english);
        QCOMPARE(error.description(), french);
        Tr::setEnglish(true);
        QCOMPARE(error.description(), english);
    }

    void equality()
    {
        QCOMPARE(NuvoError::network(u"a"_s), NuvoError::network(u"a"_s));
        QVERIFY(NuvoError::network(u"a"_s) != NuvoError::network(u"A"_s));
        QCOMPARE(NuvoError::http(404), NuvoError::http(404));
        QVERIFY(NuvoError::http(404) != NuvoError::http(403));
        QVERIFY(NuvoError::badAddress() != NuvoError::offline());
        QVERIFY(NuvoError::accountInactive(u"a"_s) != NuvoError::network(u"a"_s));
    }
};

QTEST_GUILESS_MAIN(TestHttp)
#include "tst_http.moc"
