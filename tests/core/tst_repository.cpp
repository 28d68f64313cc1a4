/*
 * Checks where a Repository takes its answers from: memory, its cache folder or the network. A
 * test routes replies on a test server, creates a repository over its own cache folder, may put an
 * aged file there, then waits for a load and compares the outcome, the content, the number of
 * requests and the file left behind. The request count is what tells a cached answer from a
 * downloaded one. Cases mostly come as rows from a `_data` function, read back by column name. The
 * HTTP client is shared by the whole class, while servers and caches belong to one run of a test.
 */
#include "tst_repository/repofixture.h"

#include "text/tr.h"
#include "xtream/xtreamparse.h"

#include <QStandardPaths>
#include <QtTest>

using namespace RepoFixture;
using TestSupport::wait;

namespace
{

// Content put on disk as the earlier copy. Its names differ from those the server gives, so a test
// can tell from the first category, "Old" or "News", which of the two answered.
const QByteArray oldCategories = "[{\"category_id\":\"9\",\"category_name\":\"Old\"}]";
const QByteArray oldChannels = "[{\"stream_id\":9,\"name\":\"Old channel\",\"category_id\":\"9\"}]";

QStringList categoryIds(const QList<Category> &categories)
{
    QStringList ids;
    for (const Category &c : categories)
        ids << c.id;
    return ids;
}

template <typename T> QStringList names(const QList<T> &items)
{
    QStringList out;
    for (const T &item : items)
        out << item.name;
    return out;
}

// Loading the live catalogue of an Xtream source takes two requests, one for the categories and
// one for the channels, so both need a route.
void serveLive(Server &server)
{
    server.serve(QStringLiteral("get_live_categories"), realData(QStringLiteral("xtream/get_live_categories.json")));
    server.serve(QStringLiteral("get_live_streams"), realData(QStringLiteral("xtream/get_live_streams.json")));
}

// `userInfo` goes between braces that are already there, so it must be bare JSON members: "auth":1
// gives {"user_info":{"auth":1},...}.
QByteArray account(const QByteArray &userInfo)
{
    return "{\"user_info\":{" + userInfo + "},\"server_info\":{\"timezone\":\"UTC\"}}";
}

// A movie list of more than a megabyte; `inName` goes into every name.
QByteArray largeMovies(const QByteArray &inName)
{
    QByteArray out = "[";
    // An entry takes about 140 bytes, so 12000 of them make some 1.7 MB, well past the megabyte
    // the large-list tests need. A shorter entry or a lower count could bring the list under it
    // without any test failing.
    for (int i = 0; i < 12000; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += (i ? "," : "") + QByteArray("{\"stream_id\":") + n + ",\"name\":\"FR - Film" + inName + n
            + " (2019)\",\"stream_icon\":\"http://img.example/" + n + ".jpg\",\"category_id\":\""
            + QByteArray::number(i % 7) + "\",\"container_extension\":\"mkv\"}";
    }
    return out + "]";
}

} // namespace

// Qt Test runs the private slots as tests and feeds each one the rows of the slot with the same
// name plus `_data`. A failed QCOMPARE or QVERIFY returns from the slot at once, so whatever must
// be undone after a test belongs in cleanup() and not at the end of the slot.
class TestRepository : public QObject
{
    Q_OBJECT

    HTTPClient m_http;

private Q_SLOTS:
    // Test mode moves the writable QStandardPaths locations elsewhere, so a run leaves the user's
    // own files alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // The language is global state that otherCategory() changes. Resetting it here, after each
    // row, works even when the row failed halfway.
    void cleanup() { Tr::setEnglish(false); }

    // Memory, a fresh file, the network, then a file of any age.
    void liveSources_data()
    {
        // Ages are counted from now and given in multiples of `hours`. A row with status 500 and
        // outcome "ok" can only have been answered from disk, since the server has nothing good to
        // give.
        QTest::addColumn<qint64>("categoriesAge"); // -1: no file
        QTest::addColumn<qint64>("channelsAge");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("firstCategory");
        QTest::addColumn<int>("requests");

        QTest::addRow("network, nothing on disk") << -1LL << -1LL << 200 << "ok"
                                                  << "News" << 2;
        // 11 hours is still fresh and 13 hours, in the next row, is not, so the two rows hold the
        // age limit between them.
        QTest::addRow("fresh files spare the network") << 1 * hours << 11 * hours << 500 << "ok"
                                                       << "Old" << 0;
        QTest::addRow("old files are refreshed") << 13 * hours << 13 * hours << 200 << "ok"
                                                 << "News" << 2;
        // Both lists are asked for and both requests fail, hence 2 requests; the stale files then
        // answer in place of an error.
        QTest::addRow("old files answer a failing network") << 13 * hours << 13 * hours << 500 << "ok"
                                                            << "Old" << 2;
        // The fresh categories cost no request. The channels have no file to fall back on, so
        // their one failing request decides the outcome.
        QTest::addRow("missing channels, failing network") << 1 * hours << -1LL << 500 << "http(500)"
                                                           << "" << 1;
        // The categories fail first, and that ends the load even though a fresh channels file is
        // there: one request, not two.
        QTest::addRow("missing categories, channels never asked") << -1LL << 1 * hours << 500 << "http(500)"
                                                                  << "" << 1;
    }
    void liveSources()
    {
        QFETCH(QString, expected);
        QFETCH(int, requests);
        QFETCH(QString, firstCategory);
        QFETCH(qint64, categoriesAge);
        QFETCH(qint64, channelsAge);
        QFETCH(int, status);
        // Just the rows answered with 200 read the real replies, so the failing rows do not depend
        // on that data being present.
        if (status == 200)
            NUVO_REQUIRE_REALDATA();
        Server server;
        Cache cache;
        if (status == 200)
            serveLive(server);
        else
            server.http.setFallback({ .status = status });

        auto repo = Repository::create(server.xtream(), m_http, cache.path());
        // The repository itself says where its files are, so it has to exist before a test can put
        // one in place. The files are looked for when live() is called, which is why adding them
        // after create() still works.
        const QString categoriesFile = Cache::file(repo, QStringLiteral("live_categories.json"));
        const QString channelsFile = Cache::file(repo, QStringLiteral("live_streams.json"));
        // The age is set after the write, because writing gives the file the current time.
        if (categoriesAge >= 0)
            QVERIFY(writeFile(categoriesFile, oldCategories) && makeOld(categoriesFile, categoriesAge));
        if (channelsAge >= 0)
            QVERIFY(writeFile(channelsFile, oldChannels) && makeOld(channelsFile, channelsAge));

        // wait() runs the load to its end and outcome() turns the result into text, "ok" or the
        // error with its detail such as "http(500)", so that one column can describe both.
        const Result<LiveCatalog> live = wait(repo->live(false));
        QCOMPARE(outcome(live), expected);
        QCOMPARE(server.http.requests().size(), requests);
        // Failing rows have no catalogue to look into; their `firstCategory` is just a filler.
        if (live)
            QCOMPARE(live.value().categories.first().name, firstCategory);
        // The file holds the server's bytes as they came, not a list written out again after
        // parsing.
        if (status == 200)
            QCOMPARE(readFile(categoriesFile), realData(QStringLiteral("xtream/get_live_categories.json")));

        // The answer is now in memory: no file and no network needed.
        if (live) {
            // Deleting the folder leaves memory as the one place that can answer without a
            // request. The removal is checked, since a file left behind would let the comparison
            // below pass for the wrong reason.
            QVERIFY(QDir(repo->cacheDirectory()).removeRecursively());
            server.http.clearRequests();
            QCOMPARE(wait(repo->live(false)).value(), live.value());
            QCOMPARE(server.http.requests().size(), 0);
        }
    }

    // Follows the hit counts through one repository: 1 after two plain loads, 2 after a forced
    // one, 3 after clearing the cache. The steps build on each other, so their order matters.
    void forcedReloadAndClear()
    {
        NUVO_REQUIRE_REALDATA();
        Server server;
        Cache cache;
        serveLive(server);
        // Answers the checkAccount() call further down.
        server.serve(QString(), realData(QStringLiteral("xtream/auth_success.json")));
        auto repo = Repository::create(server.xtream(), m_http, cache.path());

        QVERIFY(wait(repo->live(false)).ok());
        QVERIFY(wait(repo->live(false)).ok());
        // Two loads but one hit: the second load was answered without the network.
        QCOMPARE(server.hits(QStringLiteral("get_live_streams")), 1);
        // Forced: past memory and the fresh files.
        QVERIFY(wait(repo->live(true)).ok());
        // Forcing applies to both halves of the catalogue, so each list is asked for a second
        // time.
        QCOMPARE(server.hits(QStringLiteral("get_live_categories")), 2);
        QCOMPARE(server.hits(QStringLiteral("get_live_streams")), 2);

        QVERIFY(wait(repo->checkAccount()).ok());
        repo->clearCache();
        // Checked before the next load, which is free to create the folder again.
        QVERIFY(!QDir(repo->cacheDirectory()).exists());
        QVERIFY(wait(repo->live(false)).ok());
        // The count rises to 3 only if clearCache() dropped the lists in memory as well as the
        // files; otherwise this plain load would have been answered from memory.
        QCOMPARE(server.hits(QStringLiteral("get_live_streams")), 3);
        // The account learnt by checkAccount() is not part of the cache and outlives clearCache().
        QVERIFY(repo->account().has_value());
    }

    // What a list reply may replace on disk.
    void listReplies_data()
    {
        NUVO_REQUIRE_REALDATA();
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QByteArray>("fileAfter"); // empty: no file

        // The live categories serve as the earlier content of the movie categories file, as both
        // have the same shape. Their ids are 1, 2 and 7, so an outcome with these ids means that
        // the old list answered.
        const QByteArray old = realData(QStringLiteral("xtream/get_live_categories.json"));
        const QStringList oldIds { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7") };
        const QByteArray one = "[{\"category_id\":\"5\",\"category_name\":\"Kids\"}]";

        QTest::addRow("new list replaces") << one << true << "ok" << QStringList { QStringLiteral("5") } << one;
        // An empty list does not wipe out a list that has entries: the result is "ok" with the old
        // ids, and the file keeps its old bytes.
        QTest::addRow("[] keeps the old list") << QByteArray("[]") << true << "ok" << oldIds << old;
        // With no old list to protect, the same reply is a valid answer and is stored.
        QTest::addRow("[] with nothing on disk")
            << QByteArray("[]") << false << "ok" << QStringList() << QByteArray("[]");
        // One space more than "[]", and the outcome is the opposite: the list counts as a real,
        // empty one and replaces the old file. This row pins the exception down to the exact
        // two-byte body.
        QTest::addRow("3-byte empty list replaces")
            << QByteArray("[ ]") << true << "ok" << QStringList() << QByteArray("[ ]");
        // From here to the cut-off list, replies that came with status 200 but are not a usable
        // list count as failures, and the stale file answers for them.
        QTest::addRow("{} keeps the old list") << QByteArray("{}") << true << "ok" << oldIds << old;
        QTest::addRow("empty body keeps the old list") << QByteArray() << true << "ok" << oldIds << old;
        QTest::addRow("error object keeps the old list")
            << QByteArray("{\"user_info\":{\"auth\":0}}") << true << "ok" << oldIds << old;
        QTest::addRow("html page keeps the old list")
            << QByteArray("<html><body>Service unavailable</body></html>") << true << "ok" << oldIds << old;
        QTest::addRow("cut-off list keeps the old list")
            << QByteArray("[{\"category_id\":\"5\",\"category_") << true << "ok" << oldIds << old;
        // Without an old file the failure shows. Nothing is written either, so the bad reply
        // cannot be taken for a cached list by a later load.
        QTest::addRow("error object with nothing on disk")
            << QByteArray("{\"error\":\"denied\"}") << false << "unexpectedResponse" << QStringList() << QByteArray();
        // The mark is skipped when parsing yet kept in the file, which therefore has to be
        // readable with the mark in front of the list.
        QTest::addRow("byte-order mark before the list")
            << QByteArray("\xEF\xBB\xBF") + one << true << "ok" << QStringList { QStringLiteral("5") }
            << QByteArray("\xEF\xBB\xBF") + one;
    }
    void listReplies()
    {
        QFETCH(QString, expected);
        QFETCH(QStringList, ids);
        QFETCH(QByteArray, reply);
        QFETCH(bool, oldFile);
        QFETCH(QByteArray, fileAfter);
        Server server;
        Cache cache;
        server.serve(QStringLiteral("get_vod_categories"), reply);
        auto repo = Repository::create(server.xtream(), m_http, cache.path());
        const QString file = Cache::file(repo, QStringLiteral("vod_categories.json"));
        // At 13 hours the file is too old to spare the network but may still answer when the reply
        // is unusable; a fresh one would leave the reply unread.
        if (oldFile)
            QVERIFY(writeFile(file, realData(QStringLiteral("xtream/get_live_categories.json")))
                && makeOld(file, 13 * hours));

        const Result<QList<Category>> categories = wait(repo->vodCategories(false));
        QCOMPARE(outcome(categories), expected);
        if (categories)
            QCOMPARE(categoryIds(categories.value()), ids);
        // readFile() gives an empty array for a missing file here, so the comparison below could
        // not tell a missing file from an empty one. Existence is checked on its own for that
        // reason.
        QCOMPARE(QFile::exists(file), !fileAfter.isEmpty());
        QCOMPARE(readFile(file), fileAfter);
    }

    // A list reply of more than a megabyte is read from its file: what it gives and what it leaves
    // on disk are what a small one gives and leaves.
    void largeListReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("oldFile");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("replaces");
        const QByteArray list = largeMovies("");
        // The bad page is padded to 1.5 MB so that it takes the same large-reply path as the
        // lists.
        const QByteArray page = "<html><body>" + QByteArray(1500000, 'x') + "</body></html>";
        QTest::addRow("list replaces") << list << true << "ok" << true;
        QTest::addRow("list with nothing on disk") << list << false << "ok" << true;
        // A raw tab inside a string is not valid JSON, yet the list has to load with all its
        // films.
        QTest::addRow("list read whole (raw tabs)") << largeMovies("\t") << true << "ok" << true;
        QTest::addRow("html page keeps the old list") << page << true << "ok" << false;
        // The reply holds a complete, valid list, but inside an object. Looking for the first
        // bracket would find it; the outermost value is what has to be a list.
        QTest::addRow("object around a list keeps the old list") << "{\"list\":" + list + "}" << true << "ok" << false;
        QTest::addRow("html page with nothing on disk") << page << false << "unexpectedResponse" << false;
    }
    void largeListReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, oldFile);
        QFETCH(QString, expected);
        QFETCH(bool, replaces);
        const QByteArray old = "[{\"stream_id\":1,\"name\":\"Old film\"}]";
        Server server;
        Cache cache;
        server.serve(QStringLiteral("get_vod_streams"), reply);
        auto repo = Repository::create(server.xtream(), m_http, cache.path());
        const QString file = Cache::file(repo, QStringLiteral("vod_all.json"));
        if (oldFile)
            QVERIFY(writeFile(file, old) && makeOld(file, 13 * hours));

        const Result<QList<Movie>> movies = wait(repo->allMovies(false));
        QCOMPARE(outcome(movies), expected);
        // What must be on disk in the end: the reply if it was good, else the old file if there
        // was one, else nothing. The bad page gives the old list in one row and an empty array in
        // the other.
        const QByteArray kept = replaces ? reply : oldFile ? old : QByteArray();
        QCOMPARE(readFile(file), kept);
        // The whole folder is listed, not just the expected file, so a temporary file left by the
        // download makes the test fail. A missing folder lists as empty, which fits the row where
        // nothing is kept.
        QCOMPARE(QDir(repo->cacheDirectory()).entryList(QDir::Files),
            kept.isEmpty() ? QStringList() : QStringList { QStringLiteral("vod_all.json") });
        if (!movies)
            return;
        // The expected films are parsed from memory in one go, so a film lost or changed while
        // reading the file shows up here.
        QCOMPARE(movies.value(), XtreamParse::vodStreams(kept));
        // Two empty lists would compare equal above, so this makes sure that something was really
        // parsed.
        QVERIFY(!movies.value().isEmpty());
        // The rows that kept the old file stop here: it is still 13 hours old, and another load
        // would ask the server again.
        if (!replaces)
            return;
        // The same list again from the file, without the network.
        auto again = Repository::create(server.xtream(), m_http, cache.path());
        // A second repository starts with nothing in memory, so an equal list with the hit count
        // still at 1 must come from the file just stored.
        QCOMPARE(wait(again->allMovies(false)).value(), movies.value());
        QCOMPARE(server.hits(QStringLiteral("get_vod_streams")), 1);
    }

    // A list still loads when the cache is cleared during its download, and nothing goes back on
    // disk; a gzip-coded list is stored inflated.
    void listDownloads_data()
    {
        QTest::addColumn<bool>("gzip");
        QTest::addColumn<bool>("clear");
        QTest::addRow("cleared while loading") << false << true;
        QTest::addRow("gzip-coded") << true << false;
    }
    void listDownloads()
    {
        QFETCH(bool, gzip);
        QFETCH(bool, clear);
        const QByteArray list = largeMovies("");
        Server server;
        Cache cache;
        // The body is sent in two halves 300 ms apart. That gap is the time in which the cache can
        // be cleared while the download is half done.
        server.serve(QStringLiteral("get_vod_streams"),
            { .body = list, .gzipEncoded = gzip, .pieces = 2, .pieceIntervalMs = 300 });
        auto repo = Repository::create(server.xtream(), m_http, cache.path());
        // A QCoro task starts running when the function is called, not when it is awaited, so the
        // request goes out while the test goes on. The task is kept to be awaited after the clear.
        std::optional<QCoro::Task<Result<QList<Movie>>>> load(repo->allMovies(false));
        // The list's last piece comes 300 ms after the request arrived.
        QTRY_COMPARE(server.hits(QStringLiteral("get_vod_streams")), 1);
        if (clear)
            repo->clearCache();
        const Result<QList<Movie>> movies = wait(std::move(*load));
        // Both rows must give the full list: clearing drops what is stored, not the download under
        // way.
        QCOMPARE(movies.value(), XtreamParse::vodStreams(list));
        const QString file = Cache::file(repo, QStringLiteral("vod_all.json"));
        // For the gzip row this compares with the plain list, so the stored file has to be the
        // inflated one.
        QCOMPARE(readFile(file), clear ? QByteArray() : list);
        // The load must not bring back even an empty folder after the clear.
        QCOMPARE(QDir(repo->cacheDirectory()).exists(), !clear);
    }

    // The category added for channels outside every listed category.
    void otherCategory_data()
    {
        NUVO_REQUIRE_REALDATA();
        QTest::addColumn<QByteArray>("channels");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("lastName");

        const QStringList listed { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("7") };
        // The added category comes last and has an empty id, so it cannot be mixed up with a
        // listed one.
        const QStringList added = listed + QStringList { QString() };
        // The second channel gives its category as the number 7 and not as a string. It has to
        // match the listed "7", or a needless category would be added for it.
        QTest::addRow("every channel listed") << QByteArray("[{\"stream_id\":1,\"name\":\"A\",\"category_id\":\"1\"},"
                                                            "{\"stream_id\":2,\"name\":\"B\",\"category_id\":7}]")
                                              << false << listed << "Kids | TR";
        // Channels B and C both lack a usable id, one empty and one null, and share a single added
        // category.
        QTest::addRow("empty category id, French")
            << QByteArray("[{\"stream_id\":1,\"name\":\"A\",\"category_id\":\"1\"},"
                          "{\"stream_id\":2,\"name\":\"B\",\"category_id\":\"\"},"
                          "{\"stream_id\":3,\"name\":\"C\",\"category_id\":null}]")
            << false << added << "Autres";
        QTest::addRow("no category id, English")
            << QByteArray("[{\"stream_id\":2,\"name\":\"B\"}]") << true << added << "Other";
        // An id missing from the list counts like no id at all: channel B goes by "99", but the
        // added category has the empty id, not "99".
        QTest::addRow("unlisted id still adds one")
            << QByteArray("[{\"stream_id\":2,\"name\":\"B\",\"category_id\":\"99\"}]") << false << added << "Autres";
        // The category is added for channels that need it, so an empty channel list leaves the
        // listed categories as they are.
        QTest::addRow("no channels") << QByteArray("[]") << false << listed << "Kids | TR";
    }
    void otherCategory()
    {
        QFETCH(bool, english);
        QFETCH(QStringList, ids);
        QFETCH(QString, lastName);
        QFETCH(QByteArray, channels);
        // Set before the load, because the added category gets its name while the catalogue is
        // built. cleanup() sets it back.
        Tr::setEnglish(english);
        Server server;
        Cache cache;
        server.serve(
            QStringLiteral("get_live_categories"), realData(QStringLiteral("xtream/get_live_categories.json")));
        server.serve(QStringLiteral("get_live_streams"), channels);
        auto repo = Repository::create(server.xtream(), m_http, cache.path());

        const Result<LiveCatalog> live = wait(repo->live(false));
        QVERIFY(live);
        QCOMPARE(categoryIds(live.value().categories), ids);
        QCOMPARE(live.value().categories.last().name, lastName);
        // The added category can also be looked up by its empty id, and the lookup finds nothing
        // when none was added.
        QCOMPARE(live.value().category(QString()).has_value(), ids.contains(QString()));
    }

    // `kept` says whether the repository remembers an account after the check. It differs from the
    // outcome in one case: an expired account is an error but is still kept.
    void accountCheck_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("kept");

        // This row alone needs the real reply; the others are built from short strings and run
        // without it.
        if (TestSupport::realRows())
            QTest::addRow("active") << realData(QStringLiteral("xtream/auth_success.json")) << 200 << "ok" << true;
        QTest::addRow("active in any case") << account("\"auth\":1,\"status\":\"aCTiVe\"") << 200 << "ok" << true;
        QTest::addRow("no status counts as active") << account("\"auth\":1") << 200 << "ok" << true;
        // The login was accepted, so the account details are known, and the error carries the
        // status as the server wrote it.
        QTest::addRow("expired") << account("\"auth\":1,\"status\":\"Expired\"") << 200
                                 << "accountInactive(\"Expired\")" << true;
        // `auth` is looked at before the status: 0 means refused even though the status says
        // Active.
        QTest::addRow("refused") << account("\"auth\":0,\"status\":\"Active\"") << 200 << "authRefused" << false;
        QTest::addRow("no user block") << QByteArray("{\"server_info\":{}}") << 200 << "unexpectedResponse" << false;
        QTest::addRow("html page") << QByteArray("<html></html>") << 200 << "unexpectedResponse" << false;
        // The HTTP status decides here, before any question of what the body holds.
        QTest::addRow("server error") << QByteArray() << 503 << "http(503)" << false;
    }
    void accountCheck()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);
        QFETCH(bool, kept);
        Server server;
        Cache cache;
        server.serve(QString(), TestHttpServer::Reply { .status = status, .body = reply });
        auto repo = Repository::create(server.xtream(), m_http, cache.path());

        // Never answered from memory or disk.
        for (int i = 1; i <= 2; ++i) {
            const Result<std::optional<AccountInfo>> info = wait(repo->checkAccount());
            QCOMPARE(outcome(info), expected);
            // The hit count has to equal the round, 1 then 2: even a successful check is not
            // reused by the next one.
            QCOMPARE(server.hits(QString()), i);
        }
        QCOMPARE(repo->account().has_value(), kept);
        // Account replies are not written to disk; the cache folder is not even created.
        QVERIFY(!QDir(repo->cacheDirectory()).exists());
    }

    void accountCheckWithoutAccount_data()
    {
        QTest::addColumn<bool>("isDemo");
        QTest::addRow("playlist") << false;
        QTest::addRow("demo") << true;
    }
    // A source with no account to check is not an error: the result is ok but holds no value.
    // Callers must therefore look at the optional as well as at ok(). The request count shows that
    // the playlist address is left alone.
    void accountCheckWithoutAccount()
    {
        QFETCH(bool, isDemo);
        Server server;
        Cache cache;
        const Source source
            = isDemo ? Source::demo() : Source::playlist(server.http.address(QStringLiteral("/list.m3u")));
        auto repo = Repository::create(source, m_http, cache.path());
        const Result<std::optional<AccountInfo>> info = wait(repo->checkAccount());
        QVERIFY(info.ok() && !info.value().has_value());
        QCOMPARE(server.http.requests().size(), 0);
    }

    // Where a playlist comes from, and how old its file may be.
    void playlistSources_data()
    {
        // The channel count tells the sources apart: the served playlist has 3 live channels and
        // the file on disk has 1. The limits are those of the Xtream lists, fresh at 11 hours and
        // stale at 13, and a stale file again stands in for a failed download.
        QTest::addColumn<qint64>("fileAge"); // -1: no file
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("channels");

        QTest::addRow("download") << -1LL << 200 << "ok" << 1 << 3;
        QTest::addRow("fresh file") << 11 * hours << 500 << "ok" << 0 << 1;
        QTest::addRow("old file is refreshed") << 13 * hours << 200 << "ok" << 1 << 3;
        QTest::addRow("old file answers a failing download") << 13 * hours << 500 << "ok" << 1 << 1;
        QTest::addRow("failing download, nothing on disk") << -1LL << 404 << "http(404)" << 1 << 0;
    }
    void playlistSources()
    {
        QFETCH(int, status);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        QFETCH(int, channels);
        QFETCH(qint64, fileAge);
        Server server;
        Cache cache;
        server.http.route(
            QStringLiteral("/list.m3u"), TestHttpServer::Reply { .status = status, .body = server.playlist() });
        auto repo = Repository::create(
            Source::playlist(server.http.address(QStringLiteral("/list.m3u"))), m_http, cache.path());
        const QString file = Cache::file(repo, QStringLiteral("playlist.m3u"));
        if (fileAge >= 0)
            QVERIFY(writeFile(file, "#EXTM3U\n#EXTINF:-1,Old\nhttp://127.0.0.1:9/old.ts\n") && makeOld(file, fileAge));

        const Result<LiveCatalog> live = wait(repo->live(false));
        QCOMPARE(outcome(live), expected);
        // One request at most: a playlist brings its categories and channels in a single download,
        // where an Xtream source needs two.
        QCOMPARE(server.http.requests().size(), requests);
        if (live)
            QCOMPARE(live.value().channels.size(), channels);
    }

    void playlistDecoding_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("firstName");

        const QByteArray plain = "#EXTM3U\n#EXTINF:-1,Caf\xC3\xA9 TV\nhttp://127.0.0.1:9/a.ts\n";
        QTest::addRow("plain") << plain << QStringLiteral("Café TV");
        // The address is a plain one and the reply is not marked as coded, so the compression has
        // to be recognised from the bytes of the body.
        QTest::addRow("gzip") << TestHttpServer::gzip(plain) << QStringLiteral("Café TV");
        // E9 is an accented letter in Latin-1, but in UTF-8 it needs two more bytes after it. It
        // becomes one replacement character, and the rest of the name and the entry survive.
        QTest::addRow("invalid UTF-8") << QByteArray("#EXTM3U\n#EXTINF:-1,Caf\xE9 TV\nhttp://127.0.0.1:9/a.ts\n")
                                       << QStringLiteral("Caf\uFFFD TV");
    }
    void playlistDecoding()
    {
        QFETCH(QString, firstName);
        QFETCH(QByteArray, body);
        Server server;
        Cache cache;
        // Unlike the gzip-coded list in listDownloads(), which the transfer itself compresses,
        // this body is a compressed file. That is why it stays compressed on disk.
        server.http.route(QStringLiteral("/list.m3u"), { .body = body });
        auto repo = Repository::create(
            Source::playlist(server.http.address(QStringLiteral("/list.m3u"))), m_http, cache.path());
        const Result<LiveCatalog> live = wait(repo->live(false));
        QVERIFY(live);
        QCOMPARE(live.value().channels.first().rawName, firstName);
        // Kept on disk as received.
        QCOMPARE(readFile(Cache::file(repo, QStringLiteral("playlist.m3u"))), body);
    }

    void badPlaylistAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addRow("not an address") << QStringLiteral("just some words");
        // A well-formed URL, but a playlist has to come from the network; a local path is turned
        // down like a meaningless address.
        QTest::addRow("local file") << QStringLiteral("file:///etc/passwd");
        QTest::addRow("empty") << QString();
    }
    void badPlaylistAddress()
    {
        QFETCH(QString, address);
        Cache cache;
        auto repo = Repository::create(Source::playlist(address), m_http, cache.path());
        QCOMPARE(outcome(wait(repo->live(false))), QStringLiteral("badAddress"));
        // The address is refused before anything is prepared, so no folder appears.
        QVERIFY(!QDir(repo->cacheDirectory()).exists());
    }

    // A download with nothing in it never replaces what the user had.
    void emptyPlaylist()
    {
        Server server;
        Cache cache;
        const QString address = server.http.address(QStringLiteral("/list.m3u"));
        server.http.route(QStringLiteral("/list.m3u"), { .body = server.playlist() });
        auto repo = Repository::create(Source::playlist(address), m_http, cache.path());
        const Result<LiveCatalog> before = wait(repo->live(false));
        QVERIFY(before);
        const QString file = Cache::file(repo, QStringLiteral("playlist.m3u"));

        // The same address now answers with status 200 and a header but no entries, so only the
        // parsed content can reveal that the download is useless.
        server.http.route(QStringLiteral("/list.m3u"), { .body = "#EXTM3U x-tvg-url=\"http://127.0.0.1:9/g.xml\"\n" });
        // The caller is told about it, although a good copy exists. This differs from a failed
        // download of a stale playlist, where the old file answers with "ok".
        QCOMPARE(outcome(wait(repo->live(true))), QStringLiteral("emptyPlaylist"));
        QCOMPARE(readFile(file), server.playlist());
        // Memory was not touched either: a plain request still finds the two films of the first
        // download.
        QCOMPARE(wait(repo->movies(QStringLiteral("Films"), false)).value().size(), 2);

        // A new repository still starts from the good copy, without asking.
        server.http.clearRequests();
        // Same address and same folder, so this repository finds the file of the first one.
        auto next = Repository::create(Source::playlist(address), m_http, cache.path());
        QCOMPARE(wait(next->live(false)).value(), before.value());
        QCOMPARE(server.http.requests().size(), 0);

        // Nothing on disk and an empty download: the error, and still nothing on disk.
        Cache empty;
        auto fresh = Repository::create(Source::playlist(address), m_http, empty.path());
        QCOMPARE(outcome(wait(fresh->live(false))), QStringLiteral("emptyPlaylist"));
        QVERIFY(!QFile::exists(Cache::file(fresh, QStringLiteral("playlist.m3u"))));
    }

    // The playlist still loads when the cache is cleared under it, and nothing goes back on disk.
    void playlistClearedWhileLoading_data()
    {
        QTest::addColumn<bool>("requested");
        // Here clearCache() runs right after the call, before the server has seen the request; in
        // the other row half of the body is already on its way.
        QTest::addRow("before the download") << false;
        QTest::addRow("during the download") << true;
    }
    void playlistClearedWhileLoading()
    {
        QFETCH(bool, requested);
        Server server;
        Cache cache;
        server.http.route(
            QStringLiteral("/list.m3u"), { .body = server.playlist(), .pieces = 2, .pieceIntervalMs = 300 });
        auto repo = Repository::create(
            Source::playlist(server.http.address(QStringLiteral("/list.m3u"))), m_http, cache.path());
        std::optional<QCoro::Task<Result<LiveCatalog>>> load(repo->live(false));
        // The playlist's last piece comes 300 ms after the request arrived.
        if (requested)
            QTRY_COMPARE(server.hitsOf("/list.m3u"), 1);
        // The load must notice the clear whenever it happens: it still delivers the playlist it is
        // reading but no longer stores it.
        repo->clearCache();
        const Result<LiveCatalog> live = wait(std::move(*load));
        QVERIFY(live);
        // All 3 channels are there, so neither half of the body was lost to the clear.
        QCOMPARE(live.value().channels.size(), 3);
        QVERIFY(!QDir(repo->cacheDirectory()).exists());
    }

    // Movie and series lists of a playlist come from the playlist in memory, even when forced.
    void playlistLists()
    {
        Server server;
        Cache cache;
        server.http.route(QStringLiteral("/list.m3u"), { .body = server.playlist() });
        auto repo = Repository::create(
            Source::playlist(server.http.address(QStringLiteral("/list.m3u"))), m_http, cache.path());

        // The first call finds nothing in memory and causes the one download; the lists after it
        // are filtered from that catalogue, which is why the count below is still 1.
        const Result<QList<Movie>> films = wait(repo->movies(QStringLiteral("Films"), true));
        QCOMPARE(names(films.value()), (QStringList { QStringLiteral("Big Film"), QStringLiteral("Small Film") }));
        QCOMPARE(wait(repo->allMovies(true)).value().size(), 3);
        QCOMPARE(categoryIds(wait(repo->vodCategories(false)).value()),
            (QStringList { QStringLiteral("Films"), QStringLiteral("Docs") }));
        QCOMPARE(wait(repo->series(QStringLiteral("Shows"), true)).value().size(), 1);
        // "Films" is a category of movies, so asking for its series gives an empty list and not an
        // error.
        QCOMPARE(wait(repo->series(QStringLiteral("Films"), false)).value().size(), 0);
        // Series from a playlist arrive with their episodes filled in, so showing them takes no
        // further request.
        QCOMPARE(wait(repo->allSeries(true)).value().first().episodes->size(), 2);
        QCOMPARE(server.http.requests().size(), 1);

        // The category lists do pass their force on.
        QVERIFY(wait(repo->seriesCategories(true)).ok());
        // Forcing a category list downloads the playlist again. The film and series lists ignore
        // the flag, so a screen that refreshes both kinds of list does so with one download.
        QCOMPARE(server.http.requests().size(), 2);
    }

    // Per-category and whole-catalogue lists of an Xtream source have their own files.
    void xtreamLists()
    {
        NUVO_REQUIRE_REALDATA();
        Server server;
        Cache cache;
        const QByteArray movies = realData(QStringLiteral("xtream/get_vod_streams.json"));
        // One route answers requests for category 3 and the next one those without a category.
        // Both give the same films, so the two lists can be compared directly.
        server.serve(
            QStringLiteral("get_vod_streams"), movies, { { QStringLiteral("category_id"), QStringLiteral("3") } });
        server.serve(QStringLiteral("get_vod_streams"), movies);
        server.serve(QStringLiteral("get_series"), realData(QStringLiteral("xtream/get_series_list.json")),
            { { QStringLiteral("category_id"), QStringLiteral("3") } });
        auto repo = Repository::create(server.xtream(), m_http, cache.path());

        const Result<QList<Movie>> inCategory = wait(repo->movies(QStringLiteral("3"), false));
        QVERIFY(inCategory && !inCategory.value().isEmpty());
        QCOMPARE(wait(repo->allMovies(false)).value(), inCategory.value());
        QVERIFY(!wait(repo->series(QStringLiteral("3"), false)).value().isEmpty());
        // One request per list. The list of all films is not put together from the category
        // already loaded, nor the other way round.
        QCOMPARE(server.http.requests().size(), 3);
        // The category id is part of the file name, which keeps a partial list from being read as
        // the whole catalogue.
        for (const QString &name :
            { QStringLiteral("vod_3.json"), QStringLiteral("vod_all.json"), QStringLiteral("series_3.json") })
            QVERIFY2(QFile::exists(Cache::file(repo, name)), qPrintable(name));
        QVERIFY(!wait(repo->movies(QStringLiteral("3"), false)).value().isEmpty());
        // Asking for category 3 again adds no request.
        QCOMPARE(server.http.requests().size(), 3);
    }

    // Movie details keep longer than lists, fresh at 6 days and stale at 8, but once stale they
    // are not used any more, not even when the server fails.
    void movieInfo_data()
    {
        NUVO_REQUIRE_REALDATA();
        QTest::addColumn<QByteArray>("stored"); // empty: no file
        QTest::addColumn<qint64>("fileAge");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("directURL");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("requests");

        const QByteArray info = realData(QStringLiteral("xtream/get_vod_info.json"));
        QTest::addRow("network") << QByteArray() << 0LL << 200 << false << "ok" << true << 1;
        QTest::addRow("fresh file") << info << 6 * 24 * hours << 500 << false << "ok" << true << 0;
        // A list would answer "ok" from its old file here; details give the error.
        QTest::addRow("old file is not a fallback")
            << info << 8 * 24 * hours << 500 << false << "http(500)" << false << 1;
        // Age is not enough: this file is one hour old but cannot be parsed, so it counts as
        // missing and the network is asked.
        QTest::addRow("unreadable file is asked again")
            << QByteArray("<html>") << 1 * hours << 200 << false << "ok" << true << 1;
        // A film with its own address is not looked up on the server: success, no details, no
        // request.
        QTest::addRow("direct address") << QByteArray() << 0LL << 200 << true << "ok" << false << 0;
    }
    void movieInfo()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, stored);
        QFETCH(qint64, fileAge);
        QFETCH(bool, directURL);
        QFETCH(QString, expected);
        QFETCH(bool, found);
        QFETCH(int, requests);
        Server server;
        Cache cache;
        const QByteArray info = realData(QStringLiteral("xtream/get_vod_info.json"));
        // The route asks for vod_id 42, so the request must carry the film's `streamId` and not
        // its `id`, "vod:42". The body is good even in the failing rows, which proves that the
        // status alone causes the error.
        server.serve(QStringLiteral("get_vod_info"), TestHttpServer::Reply { .status = status, .body = info },
            { { QStringLiteral("vod_id"), QStringLiteral("42") } });
        auto repo = Repository::create(server.xtream(), m_http, cache.path());
        const QString file = Cache::file(repo, QStringLiteral("vodinfo_42.json"));
        if (!stored.isEmpty())
            QVERIFY(writeFile(file, stored) && makeOld(file, fileAge));

        Movie movie;
        movie.id = QStringLiteral("vod:42");
        movie.streamId = QStringLiteral("42");
        if (directURL)
            movie.url = QStringLiteral("http://127.0.0.1:9/direct.mp4");
        const Result<std::optional<MovieInfo>> result = wait(repo->movieInfo(movie));
        QCOMPARE(outcome(result), expected);
        if (result)
            QCOMPARE(result.value().has_value(), found);
        QCOMPARE(server.http.requests().size(), requests);
        // After a download the file holds the reply as received; in the unreadable-file row this
        // also shows that the bad file was replaced.
        if (requests && status == 200)
            QCOMPARE(readFile(file), info);
    }

    // Series details go stale sooner than movie details: fresh at 5 hours, stale at 7. Here too a
    // stale file does not stand in for a failed request.
    void seriesDetails_data()
    {
        NUVO_REQUIRE_REALDATA();
        QTest::addColumn<QByteArray>("stored"); // empty: no file
        QTest::addColumn<qint64>("fileAge");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("requests");

        const QByteArray info = realData(QStringLiteral("xtream/get_series_info_basic.json"));
        QTest::addRow("network") << QByteArray() << 0LL << 200 << "ok" << 1;
        QTest::addRow("fresh file") << info << 5 * hours << 500 << "ok" << 0;
        QTest::addRow("old file is not a fallback") << info << 7 * hours << 500 << "http(500)" << 1;
        QTest::addRow("unreadable file is passed over") << QByteArray("<html>") << 1 * hours << 200 << "ok" << 1;
        // "[]" is valid JSON, but details must be an object with the right content, so a fresh
        // file holding it does not count.
        QTest::addRow("error object is passed over") << QByteArray("[]") << 1 * hours << 200 << "ok" << 1;
    }
    void seriesDetails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, stored);
        QFETCH(qint64, fileAge);
        QFETCH(QString, expected);
        QFETCH(int, requests);
        Server server;
        Cache cache;
        const QByteArray info = realData(QStringLiteral("xtream/get_series_info_basic.json"));
        server.serve(QStringLiteral("get_series_info"), TestHttpServer::Reply { .status = status, .body = info },
            { { QStringLiteral("series_id"), QStringLiteral("7") } });
        auto repo = Repository::create(server.xtream(), m_http, cache.path());
        const QString file = Cache::file(repo, QStringLiteral("seriesinfo_7.json"));
        if (!stored.isEmpty())
            QVERIFY(writeFile(file, stored) && makeOld(file, fileAge));

        // As with films, the request and the file name use the plain `seriesId`, not the prefixed
        // `id`.
        Series series;
        series.id = QStringLiteral("ser:7");
        series.seriesId = QStringLiteral("7");
        const Result<SeriesDetails> details = wait(repo->seriesDetails(series));
        QCOMPARE(outcome(details), expected);
        // A result of "ok" with no seasons would mean that a wrong file or reply was accepted.
        if (details)
            QVERIFY(!details.value().seasons.empty());
        QCOMPARE(server.http.requests().size(), requests);
    }

    // A details reply without the details' shape is a failure: it is not stored, and a cached copy
    // stays as it was.
    void detailsReplyWithoutItsShape_data()
    {
        QTest::addColumn<bool>("movie");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("cached");
        // Runs the same four cases for both kinds of details, eight rows in all, with the kind in
        // the row name.
        for (const bool movie : { true, false }) {
            const char *kind = movie ? "movie" : "series";
            QTest::addRow("%s: empty object", kind) << movie << QByteArray("{}") << true;
            QTest::addRow("%s: refusal object", kind) << movie << QByteArray("{\"user_info\":{\"auth\":0}}") << true;
            QTest::addRow("%s: HTML page", kind) << movie << QByteArray("<html>Error</html>") << true;
            QTest::addRow("%s: empty object, nothing cached", kind) << movie << QByteArray("{}") << false;
        }
    }
    void detailsReplyWithoutItsShape()
    {
        QFETCH(bool, movie);
        QFETCH(QByteArray, reply);
        QFETCH(bool, cached);
        Server server;
        Cache cache;
        server.serve(movie ? QStringLiteral("get_vod_info") : QStringLiteral("get_series_info"),
            TestHttpServer::Reply { .body = reply },
            { { movie ? QStringLiteral("vod_id") : QStringLiteral("series_id"), QStringLiteral("42") } });
        auto repo = Repository::create(server.xtream(), m_http, cache.path());
        const QString file
            = Cache::file(repo, movie ? QStringLiteral("vodinfo_42.json") : QStringLiteral("seriesinfo_42.json"));
        // The smallest content each kind accepts: an info block for a film, one episode for a
        // series. Neither appears in the bad replies, so a changed file would be noticed.
        const QByteArray old = movie ? QByteArray("{\"info\":{\"plot\":\"Kept\"}}")
                                     : QByteArray("{\"episodes\":{\"1\":[{\"id\":\"9\",\"episode_num\":1}]}}");
        // Expired, so the network is asked.
        if (cached)
            QVERIFY(writeFile(file, old) && makeOld(file, 30 * 24 * hours));

        // The two calls return different types; reducing both to their outcome text lets the
        // checks below serve either.
        QString result;
        if (movie) {
            Movie m;
            m.id = QStringLiteral("vod:42");
            m.streamId = QStringLiteral("42");
            result = outcome(wait(repo->movieInfo(m)));
        } else {
            Series series;
            series.id = QStringLiteral("ser:42");
            series.seriesId = QStringLiteral("42");
            result = outcome(wait(repo->seriesDetails(series)));
        }
        // The old copy is expired and so cannot hide the failure: the outcome is the same with and
        // without it.
        QCOMPARE(result, QStringLiteral("unexpectedResponse"));
        QCOMPARE(server.http.requests().size(), 1);
        // The expired copy is not deleted or overwritten by the bad reply, and without a copy no
        // file appears.
        QCOMPARE(readFile(file), cached ? old : QByteArray());
    }

    // The series' own plot and cover fill the reply's gaps; a series with episodes asks nothing.
    void seriesDetailsFromTheSeries()
    {
        Server server;
        Cache cache;
        // The reply names the series and has one episode but no plot or cover, the two gaps to be
        // filled from the Series passed in.
        server.serve(QStringLiteral("get_series_info"),
            QByteArray("{\"info\":{\"name\":\"Harbour\"},\"episodes\":{\"1\":[{\"id\":\"11\",\"episode_num\":1}]}}"),
            { { QStringLiteral("series_id"), QStringLiteral("7") } });
        auto repo = Repository::create(server.xtream(), m_http, cache.path());
        Series series;
        series.seriesId = QStringLiteral("7");
        series.plot = QStringLiteral("A port town.");
        series.cover = QStringLiteral("http://127.0.0.1:9/cover.jpg");
        const SeriesDetails details = wait(repo->seriesDetails(series)).value();
        QCOMPARE(details.plot, series.plot);
        QCOMPARE(details.cover, series.cover);
        QCOMPARE(details.allEpisodes().size(), 1);

        server.http.clearRequests();
        Episode episode;
        episode.id = QStringLiteral("u:1");
        episode.title = QStringLiteral("Arrival");
        episode.season = 1;
        episode.number = 1;
        // `seriesId` is still 7 and could be asked for, but episodes already in hand take
        // precedence: they come back unchanged and without a request.
        series.episodes = QList<Episode> { episode };
        QCOMPARE(wait(repo->seriesDetails(series)).value().allEpisodes(), QList<Episode> { episode });
        QCOMPARE(server.http.requests().size(), 0);

        // A playlist series without episodes has nowhere to ask.
        auto playlist
            = Repository::create(Source::playlist(server.http.address(QStringLiteral("/l.m3u"))), m_http, cache.path());
        // With the episodes gone the id remains, but a playlist source has no details service to
        // send it to.
        series.episodes.reset();
        QCOMPARE(outcome(wait(playlist->seriesDetails(series))), QStringLiteral("badAddress"));
    }

    // The demo source brings its own data, so this test starts no server. Lists, film details and
    // episodes are all there, and nothing is written to the cache folder.
    void demo()
    {
        Cache cache;
        auto repo = Repository::create(Source::demo(), m_http, cache.path());
        const Result<LiveCatalog> live = wait(repo->live(false));
        QCOMPARE(live.value().channels.size(), 3);
        QCOMPARE(wait(repo->allMovies(false)).value().size(), 2);
        const Movie first = wait(repo->allMovies(false)).value().first();
        QVERIFY(wait(repo->movieInfo(first)).value().has_value());
        const Series series = wait(repo->allSeries(false)).value().first();
        QCOMPARE(wait(repo->seriesDetails(series)).value().allEpisodes().size(), 2);
        QVERIFY(!QDir(repo->cacheDirectory()).exists());
    }

    // The owner lets go of the repository while a download is under way.
    void droppedWhileLoading_data()
    {
        NUVO_REQUIRE_REALDATA();
        QTest::addColumn<bool>("cleared");
        QTest::addColumn<bool>("awaited");
        QTest::addRow("awaited") << false << true;
        QTest::addRow("cleared, then awaited") << true << true;
        QTest::addRow("cleared, nobody waiting") << true << false;
    }
    void droppedWhileLoading()
    {
        QFETCH(bool, awaited);
        QFETCH(bool, cleared);
        Server server;
        Cache cache;
        serveLive(server);
        // The categories are held back for 200 ms, so the load is still waiting for them when the
        // repository is let go below.
        server.serve(QStringLiteral("get_live_categories"),
            TestHttpServer::Reply {
                .body = realData(QStringLiteral("xtream/get_live_categories.json")), .delayMs = 200 });
        auto repo = Repository::create(server.xtream(), m_http, cache.path());
        // A weak pointer watches the repository without keeping it alive; the folder path is
        // copied because the repository is gone by the time it is needed.
        const std::weak_ptr<Repository> watch = repo;
        const QString directory = repo->cacheDirectory();

        std::optional<QCoro::Task<Result<LiveCatalog>>> load(repo->live(false));
        if (cleared)
            repo->clearCache();
        repo.reset();
        // The test holds no strong reference any more, so the load under way must be holding one.
        // Without it the load would resume on a destroyed object.
        QVERIFY(!watch.expired());
        if (awaited) {
            QVERIFY(wait(std::move(*load)).ok());
        } else {
            // Dropping a QCoro task does not cancel the coroutine. It goes on by itself, as the
            // channels request shows: it is sent after the delayed categories have arrived.
            load.reset();
            QTRY_COMPARE(server.hits(QStringLiteral("get_live_streams")), 1);
        }
        load.reset();
        // The last reference goes when the coroutine ends, which may take a few more turns of the
        // event loop, so this is polled and not checked once. A repository that stays alive would
        // be a reference cycle.
        QTRY_VERIFY(watch.expired());
        // Dropping the repository does not stop the load from storing its files, but an earlier
        // clear does.
        QCOMPARE(QDir(directory).exists(), !cleared);
    }
};

// No window is needed, but the application object is: downloads, waits and the QTRY macros depend
// on a running event loop.
QTEST_GUILESS_MAIN(TestRepository)
#include "tst_repository.moc"
