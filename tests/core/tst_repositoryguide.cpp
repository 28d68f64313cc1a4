/*
 * Checks when a repository downloads a programme guide, when it reuses one and what it leaves on
 * disk. Two routes are covered: a short guide asked for per stream id from an Xtream provider, and
 * a whole guide file whose programmes are looked up by tvg id for a playlist source. Most tests
 * start their own loopback server and temporary cache, build a repository on them, await
 * programmes() and then count the requests the server received. Time comes from m_now, which a
 * test moves forward between calls instead of waiting, while the age of cached files is set
 * through their modification time.
 */
#include "tst_repository/repofixture.h"

#include <QStandardPaths>
#include <QtTest>

using namespace RepoFixture;
using namespace Qt::StringLiterals;
using TestSupport::wait;

namespace
{

// Gives a time on one fixed day in UTC, so results depend neither on the machine's time zone nor
// on the date of the run. The text must have two-digit hours and minutes, as in "09:05".
QDateTime at(const QString &hhmm)
{
    return QDateTime(QDate(2024, 3, 15), QTime::fromString(hhmm, QStringLiteral("hh:mm")), Qt::UTC);
}

// Builds the least a guide lookup needs. Stream id "101" gives the id "live:101". Without a stream
// id every channel gets the same fixed id, so such channels differ by tvgId alone, and a lookup
// that went by id would mix up one.tv and two.tv.
LiveChannel channel(const std::optional<QString> &streamId, const std::optional<QString> &tvgId)
{
    LiveChannel c;
    c.id = streamId ? QStringLiteral("live:") + *streamId : QStringLiteral("u:0000000000000001");
    c.streamId = streamId;
    c.tvgId = tvgId;
    return c;
}

QStringList titles(const QList<Programme> &programmes)
{
    QStringList out;
    for (const Programme &p : programmes)
        out << p.title;
    return out;
}

// Parameters the short guide request for stream 101 has to carry. Server::serve() appends them to
// the route as "&stream_id=101&limit=10", so a change to the limit the repository asks for must be
// made here too.
const Params shortGuideOf101 { { QStringLiteral("stream_id"), QStringLiteral("101") },
    { QStringLiteral("limit"), QStringLiteral("10") } };

} // namespace

class TestRepositoryGuide : public QObject
{
    Q_OBJECT

    HTTPClient m_http;
    // The repositories' current time. init() sets it again before each test function and each data
    // row, so a test that moves it doesn't affect the next.
    QDateTime m_now;

    // The clock is a lambda that reads m_now at each call, so assigning m_now later moves the time
    // of a repository that already exists. Tests declare the server and cache before the
    // repository, so their local handle to it is released first.
    std::shared_ptr<Repository> make(const Source &source, const Cache &cache)
    {
        auto repo = Repository::create(source, m_http, cache.path());
        repo->setClock([this] { return m_now; });
        return repo;
    }

    // A playlist source on the server, the guide answered under `guidePath`.
    std::shared_ptr<Repository> playlistRepo(
        Server &server, const Cache &cache, const std::optional<QString> &epg = std::nullopt)
    {
        // The route has to exist before programmes() is called, since a guide lookup also loads
        // the playlist. The playlist text is built here because it contains the server's address,
        // known only at run time.
        server.http.route(QStringLiteral("/list.m3u"), { .body = server.playlist() });
        return make(Source::playlist(server.http.address(QStringLiteral("/list.m3u")), epg), cache);
    }

private Q_SLOTS:
    // Test mode sends QStandardPaths to separate locations, so a run stays out of the user's own
    // settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { m_now = at(QStringLiteral("18:30")); }

    void concurrentCallersShareOneRequest()
    {
        Server server;
        Cache cache;
        // The delay holds the first reply back while all ten calls are started. With an instant
        // answer, later calls could be served from a finished result and the sharing of a running
        // request would go untested.
        server.serve(QStringLiteral("get_short_epg"), { .body = data(QStringLiteral("shortepg.json")), .delayMs = 100 },
            shortGuideOf101);
        auto repo = make(server.xtream(), cache);

        std::vector<QCoro::Task<QList<Programme>>> callers;
        // A QCoro task starts running when it is created, so all ten lookups are under way before
        // the first is awaited below.
        for (int i = 0; i < 10; ++i)
            callers.push_back(repo->programmes(channel(QStringLiteral("101"), std::nullopt)));
        QList<QList<Programme>> lists;
        for (QCoro::Task<QList<Programme>> &caller : callers)
            lists << wait(std::move(caller));
        QCOMPARE(server.hits(QStringLiteral("get_short_epg")), 1);
        QCOMPARE(titles(lists.first()), (QStringList { QStringLiteral("Morning Show"), QStringLiteral("Noon News") }));
        for (const QList<Programme> &list : lists)
            QCOMPARE(list, lists.first());

        // Two channels with one stream id share the answer too.
        LiveChannel twin = channel(QStringLiteral("101"), QStringLiteral("other.tv"));
        // The twin differs in both id and tvgId and keeps only stream id 101. Getting the same
        // list without a second request shows that the short guide is stored by stream id.
        twin.id = QStringLiteral("live:999");
        QCOMPARE(wait(repo->programmes(twin)), lists.first());
        QCOMPARE(server.hits(QStringLiteral("get_short_epg")), 1);
    }

    // When a short guide is asked again. The fixture's last programme ends at 20:00.
    void shortGuideReuse_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QString>("askedAgain");
        QTest::addColumn<int>("requests");

        // A failure is remembered as well: five minutes later the empty answer is given again
        // without a request.
        QTest::addRow("failed, 5 minutes later") << 500 << "19:50"
                                                 << "19:55" << 1;
        QTest::addRow("failed, 21 minutes later") << 500 << "19:50"
                                                  << "20:11" << 2;
        QTest::addRow("still on, 9 minutes later") << 200 << "19:50"
                                                   << "19:59" << 1;
        // The answer is only 11 minutes old here, so its age can't be the cause: a short guide is
        // also dropped once its last programme is over.
        QTest::addRow("last programme ended") << 200 << "19:50"
                                              << "20:01" << 2;
        // Tests the limit itself: at exactly 20 minutes the answer already counts as too old. The
        // times lie well before 20:00, so the end of the last programme plays no part.
        QTest::addRow("exactly 20 minutes old") << 200 << "18:30"
                                                << "18:50" << 2;
    }
    void shortGuideReuse()
    {
        QFETCH(int, status);
        QFETCH(QString, arrival);
        QFETCH(QString, askedAgain);
        QFETCH(int, requests);
        Server server;
        Cache cache;
        server.serve(QStringLiteral("get_short_epg"),
            { .status = status, .body = data(QStringLiteral("shortepg.json")) }, shortGuideOf101);
        auto repo = make(server.xtream(), cache);
        const LiveChannel c = channel(QStringLiteral("101"), std::nullopt);

        m_now = at(arrival);
        const QList<Programme> first = wait(repo->programmes(c));
        // Confirms the row's premise: the status 500 rows start from an empty list, the others
        // from a filled one.
        QCOMPARE(first.isEmpty(), status != 200);
        m_now = at(askedAgain);
        QCOMPARE(wait(repo->programmes(c)), first);
        QCOMPARE(server.hits(QStringLiteral("get_short_epg")), requests);
    }

    void channelsWithoutAGuide()
    {
        Server server;
        Cache cache;
        auto xtream = make(server.xtream(), cache);
        QVERIFY(wait(xtream->programmes(channel(std::nullopt, std::nullopt))).isEmpty());
        // No stream id: the guide would come from a guide file, and an Xtream source has none.
        QVERIFY(wait(xtream->programmes(channel(std::nullopt, QStringLiteral("one.tv")))).isEmpty());
        // Both lookups above must end without any traffic, the account check included.
        QCOMPARE(server.http.requests().size(), 0);

        // The demo's guide is generated around the present.
        m_now = QDateTime::currentDateTimeUtc();
        // The repository's clock has to follow the real time here. On the fixed day of 2024 the
        // generated guide would lie far from m_now and the last check would fail.
        auto demo = make(Source::demo(), cache);
        const LiveChannel first = wait(demo->live(false)).value().channels.first();
        const QList<Programme> guide = wait(demo->programmes(first));
        QVERIFY(!guide.isEmpty());
        QVERIFY(guide.first().start <= m_now && guide.last().stop > m_now);
    }

    void guideShared()
    {
        Server server;
        Cache cache;
        m_now = at(QStringLiteral("20:00"));
        server.http.route(QStringLiteral("/guide.xml"), { .body = data(QStringLiteral("guide.xml")), .delayMs = 100 });
        auto repo = playlistRepo(server, cache, server.http.address(QStringLiteral("/guide.xml")));

        // All three lookups start before any is awaited, and the delayed reply keeps the guide
        // loading meanwhile. They must share one playlist request and one guide request.
        auto one = repo->programmes(channel(std::nullopt, QStringLiteral("one.tv")));
        auto two = repo->programmes(channel(std::nullopt, QStringLiteral("two.tv")));
        auto unknown = repo->programmes(channel(std::nullopt, QStringLiteral("elsewhere.tv")));
        QCOMPARE(titles(wait(std::move(one))),
            (QStringList { QStringLiteral("Evening News"), QStringLiteral("Late Show") }));
        QCOMPARE(titles(wait(std::move(two))), QStringList { QStringLiteral("Film Night") });
        // Only the playlist's channels are kept.
        QVERIFY(wait(std::move(unknown)).isEmpty());
        QCOMPARE(server.hitsOf("/guide.xml"), 1);
        QCOMPARE(server.hitsOf("/list.m3u"), 1);
        // The cached file is the body as received, byte for byte, including whatever belongs to
        // channels the playlist doesn't have.
        QCOMPARE(readFile(Cache::file(repo, QStringLiteral("epg.xml"))), data(QStringLiteral("guide.xml")));
    }

    // The source's own guide address wins over the playlist's when it is not empty.
    void guideAddress_data()
    {
        QTest::addColumn<std::optional<QString>>("epg"); // "@" stands for the server
        QTest::addColumn<QByteArray>("asked"); // empty: nothing
        QTest::addColumn<int>("programmes");

        QTest::addRow("source address") << std::optional<QString>(QStringLiteral("@/guide.xml"))
                                        << QByteArray("/guide.xml") << 2;
        QTest::addRow("empty source address") << std::optional<QString>(QString()) << QByteArray("/own.xml") << 2;
        QTest::addRow("no source address") << std::optional<QString>() << QByteArray("/own.xml") << 2;
        QTest::addRow("not an address") << std::optional<QString>(QStringLiteral("no guide")) << QByteArray() << 0;
        QTest::addRow("local file") << std::optional<QString>(QStringLiteral("file:///etc/hosts")) << QByteArray() << 0;
    }
    void guideAddress()
    {
        QFETCH(std::optional<QString>, epg);
        QFETCH(QByteArray, asked);
        QFETCH(int, programmes);
        Server server;
        Cache cache;
        m_now = at(QStringLiteral("20:00"));
        // Both addresses answer with the same guide, so the programme count can't tell them apart.
        // The request count per path shows which one was chosen.
        server.http.route(QStringLiteral("/guide.xml"), { .body = data(QStringLiteral("guide.xml")) });
        server.http.route(QStringLiteral("/own.xml"), { .body = data(QStringLiteral("guide.xml")) });
        // The server's port isn't known when the rows are built, so "@/guide.xml" becomes a full
        // address only here. QFETCH makes a local copy, which may be changed.
        if (epg && epg->startsWith(QLatin1Char('@')))
            epg = server.http.address(epg->mid(1));
        auto repo = playlistRepo(server, cache, epg);

        QCOMPARE(wait(repo->programmes(channel(std::nullopt, QStringLiteral("one.tv")))).size(), programmes);
        // The playlist is requested in every row. A usable guide address adds one request, giving
        // 2, while text that is no address or a file: address leaves it at 1.
        QCOMPARE(server.http.requests().size(), asked.isEmpty() ? 1 : 2);
        if (!asked.isEmpty())
            QCOMPARE(server.hitsOf(asked), 1);
    }

    // A failed guide stays empty, without new downloads, until the lists are refreshed.
    void failedGuideUntilCleared()
    {
        Server server;
        Cache cache;
        m_now = at(QStringLiteral("20:00"));
        server.http.route(QStringLiteral("/guide.xml"), { .status = 500 });
        auto repo = playlistRepo(server, cache, server.http.address(QStringLiteral("/guide.xml")));
        const LiveChannel one = channel(std::nullopt, QStringLiteral("one.tv"));

        QVERIFY(wait(repo->programmes(one)).isEmpty());
        // A different channel is asked on purpose: the failure is remembered for the whole guide,
        // not for the one channel that met it.
        QVERIFY(wait(repo->programmes(channel(std::nullopt, QStringLiteral("two.tv")))).isEmpty());
        QCOMPARE(server.hitsOf("/guide.xml"), 1);

        // The server recovers before the clear, so the second download can succeed. The final
        // count of 2 is the failed request plus this one.
        server.http.route(QStringLiteral("/guide.xml"), { .body = data(QStringLiteral("guide.xml")) });
        repo->clearCache();
        QCOMPARE(wait(repo->programmes(one)).size(), 2);
        QCOMPARE(server.hitsOf("/guide.xml"), 2);
    }

    // A clear during the load: later callers wait for the load under way, which still answers
    // them but leaves nothing in the emptied folder.
    void guideClearedWhileLoading()
    {
        Server server;
        Cache cache;
        m_now = at(QStringLiteral("20:00"));
        server.http.route(QStringLiteral("/guide.xml"), { .body = data(QStringLiteral("guide.xml")), .delayMs = 200 });
        auto repo = playlistRepo(server, cache, server.http.address(QStringLiteral("/guide.xml")));
        const LiveChannel one = channel(std::nullopt, QStringLiteral("one.tv"));

        auto first = repo->programmes(one);
        // Waits until the request has reached the server, whose reply is held for 200 ms. Clearing
        // earlier could come before the download began and test nothing.
        QTRY_COMPARE(server.hitsOf("/guide.xml"), 1);
        repo->clearCache();
        auto second = repo->programmes(one);
        QCOMPARE(wait(std::move(first)).size(), 2);
        QCOMPARE(wait(std::move(second)).size(), 2);
        QCOMPARE(server.hitsOf("/guide.xml"), 1);
        // Checked only after both callers have their answer, when the load has finished and would
        // have written its file.
        QVERIFY(!QFile::exists(Cache::file(repo, QStringLiteral("epg.xml"))));
    }

    // A download replaces the cached guide only when it reads as a guide; anything else answered with
    // status 200 leaves the cached file, of any age, to answer.
    void downloadKeptOnlyWhenAGuide_data()
    {
        QTest::addColumn<TestHttpServer::Reply>("reply");
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<QString>("first"); // the first programme's title, empty for none
        QTest::addColumn<QString>("fileAfter"); // "old", "new", "new gzip" or "none"
        const QByteArray guide = data(QStringLiteral("guide.xml"));
        // Keeps the length and the beginning of a valid gzip file but overwrites its last 40
        // bytes. The damage shows only when the data is read through, not from the header.
        const QByteArray broken = TestHttpServer::gzip(guide).chopped(40) + QByteArray(40, '\xFF');
        QTest::addRow("good guide") << TestHttpServer::Reply { .body = guide } << true << u"Evening News"_s << u"new"_s;
        // Here gzip is only the transfer coding, so the plain XML is stored. In the next row the
        // body itself is a gzip file and is stored still compressed.
        QTest::addRow("gzip-coded guide, stored inflated")
            << TestHttpServer::Reply { .body = guide, .gzipEncoded = true } << true << u"Evening News"_s << u"new"_s;
        QTest::addRow("gzip file") << TestHttpServer::Reply { .body = TestHttpServer::gzip(guide) } << true
                                   << u"Evening News"_s << u"new gzip"_s;
        QTest::addRow("HTML page") << TestHttpServer::Reply { .body = "<!DOCTYPE html><html><body>Error</body></html>" }
                                   << true << u"Old News"_s << u"old"_s;
        QTest::addRow("empty object") << TestHttpServer::Reply { .body = "{}" } << true << u"Old News"_s << u"old"_s;
        QTest::addRow("empty body") << TestHttpServer::Reply {} << true << u"Old News"_s << u"old"_s;
        QTest::addRow("damaged gzip") << TestHttpServer::Reply { .body = broken } << true << u"Old News"_s << u"old"_s;
        QTest::addRow("HTML page, no cached guide")
            << TestHttpServer::Reply { .body = "<html>Error</html>" } << false << QString() << u"none"_s;
    }
    void downloadKeptOnlyWhenAGuide()
    {
        QFETCH(TestHttpServer::Reply, reply);
        QFETCH(bool, oldFile);
        QFETCH(QString, first);
        QFETCH(QString, fileAfter);
        Server server;
        Cache cache;
        m_now = at(QStringLiteral("20:00"));
        server.http.route(QStringLiteral("/guide.xml"), reply);
        auto repo = playlistRepo(server, cache, server.http.address(QStringLiteral("/guide.xml")));
        const QString file = Cache::file(repo, QStringLiteral("epg.xml"));
        const QByteArray guide = data(QStringLiteral("guide.xml"));
        // The old guide differs from the new one in a single title, so the first title returned
        // tells which file answered.
        const QByteArray old = QByteArray(guide).replace("Evening News", "Old News");
        // The file is written after the repository is made because its folder comes from the
        // repository, and aged after writing because a write renews the modification time. Thirty
        // hours is past the 6-hour limit, which forces the download.
        if (oldFile)
            QVERIFY(writeFile(file, old) && makeOld(file, 30 * hours));

        const QStringList got = titles(wait(repo->programmes(channel(std::nullopt, QStringLiteral("one.tv")))));
        QCOMPARE(server.hitsOf("/guide.xml"), 1);
        // value(0) gives an empty string for an empty list, so the row without any guide needs no
        // case of its own.
        QCOMPARE(got.value(0), first);
        // The gzip row compares with a second compression of the same guide, so
        // TestHttpServer::gzip() must give identical bytes for identical input.
        const QHash<QString, QByteArray> files { { u"old"_s, old }, { u"new"_s, guide },
            { u"new gzip"_s, TestHttpServer::gzip(guide) }, { u"none"_s, QByteArray() } };
        QCOMPARE(readFile(file), files.value(fileAfter));
        // Nothing of the download is left beside the cached guide.
        QCOMPARE(QDir(QFileInfo(file).path()).entryList({ u"epg.xml.*"_s }, QDir::Files), QStringList());
    }

    // A guide file younger than 6 hours spares the download, also for a new repository.
    void guideFileAge_data()
    {
        QTest::addColumn<qint64>("age");
        QTest::addColumn<int>("downloads");
        QTest::addRow("5 hours") << 5 * hours << 0;
        QTest::addRow("7 hours") << 7 * hours << 1;
    }
    void guideFileAge()
    {
        QFETCH(qint64, age);
        QFETCH(int, downloads);
        Server server;
        Cache cache;
        m_now = at(QStringLiteral("20:00"));
        // The server can only fail, so any programmes returned must have come from the file.
        server.http.route(QStringLiteral("/guide.xml"), { .status = 500 });
        auto repo = playlistRepo(server, cache, server.http.address(QStringLiteral("/guide.xml")));
        const QString file = Cache::file(repo, QStringLiteral("epg.xml"));
        // makeOld() counts back from the real clock while m_now stands in 2024. The 7-hour row
        // therefore expects file age to be measured in real time: by m_now the file would seem to
        // come from the future.
        QVERIFY(writeFile(file, data(QStringLiteral("guide.xml"))) && makeOld(file, age));

        const QList<Programme> guide = wait(repo->programmes(channel(std::nullopt, QStringLiteral("one.tv"))));
        QCOMPARE(server.hitsOf("/guide.xml"), downloads);
        // An old file is no fallback for a failed download.
        QCOMPARE(guide.size(), downloads ? 0 : 2);
    }
};

// Runs the tests with a QCoreApplication: the network code gets its event loop, and no display is
// needed.
QTEST_GUILESS_MAIN(TestRepositoryGuide)
#include "tst_repositoryguide.moc"
