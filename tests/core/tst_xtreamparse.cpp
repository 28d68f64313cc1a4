/*
 * Checks how XtreamParse turns provider replies into accounts, categories, channels, movies,
 * series and guides, and how its text helpers read durations, trailer ids, image addresses and
 * episode titles. Most tests are tables: a _data slot lists inputs with expected values, and the
 * slot of the same name parses each row and compares. Small helpers build JSON listings or fold a
 * parsed result into one line of text, so that order and content are compared together. Tests
 * based on fixture files first check that real data may be used. The language set through Tr is
 * shared state that affects placeholder titles, so it is reset before each row.
 */
#include "testsupport.h"
#include "text/texttools.h"
#include "text/tr.h"
#include "xtream/xtreamparse.h"

#include <QFile>
#include <QtTest>

using OptInt = std::optional<int>;
using OptDouble = std::optional<double>;
using OptText = std::optional<QString>;
using OptInt64 = std::optional<qint64>;

namespace
{

// A missing file ends the whole run through qFatal. Returning empty bytes instead would be
// misleading, since several parsers answer an empty reply with an empty list. Callers therefore
// check TestSupport::realRows() or NUVO_REQUIRE_REALDATA() first.
QByteArray fixture(const QString &name)
{
    QFile file(TestSupport::realData(QStringLiteral("xtream/") + name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

// Builds the expected time in UTC, so the comparisons don't depend on the time zone of the
// machine.
QDateTime utc(qint64 secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}

// Base64 encodes bytes, so the text becomes UTF-8 first; accented titles rely on that.
QByteArray b64(const QString &text)
{
    return text.toUtf8().toBase64();
}

// "1:a,b;2:c": each season with its episode ids in order.
QString seasonsSummary(const SeriesDetails &details)
{
    // Seasons and episodes are taken in the order the result holds them, so comparing the text
    // also checks the sorting. No seasons gives an empty text.
    QStringList parts;
    for (const auto &[season, episodes] : details.seasons) {
        QStringList ids;
        for (const Episode &e : episodes)
            ids << e.episodeId;
        parts << QString::number(season) + QLatin1Char(':') + ids.join(QLatin1Char(','));
    }
    return parts.join(QLatin1Char(';'));
}

// "100:Title|200:Other": start seconds and title of each programme in order.
QString guideSummary(const QList<Programme> &programmes)
{
    // An empty guide gives an empty text, which is what rows for dropped programmes expect.
    QStringList parts;
    for (const Programme &p : programmes)
        parts << QString::number(p.start.toSecsSinceEpoch()) + QLatin1Char(':') + p.title;
    return parts.join(QLatin1Char('|'));
}

// Start is written as a quoted text and stop as a bare number, so each listing exercises both
// forms. listing(100, 200, "QQ==") gives
// {"start_timestamp":"100","stop_timestamp":200,"title":"QQ=="}. The title is inserted without
// escaping and must not hold quotes or backslashes; extra must begin with its own comma.
QByteArray listing(qint64 start, qint64 stop, const QByteArray &title, const QByteArray &extra = {})
{
    return "{\"start_timestamp\":\"" + QByteArray::number(start) + "\",\"stop_timestamp\":" + QByteArray::number(stop)
        + ",\"title\":\"" + title + "\"" + extra + "}";
}

} // namespace

// Qt Test finds the tests by slot name. A slot ending in _data fills the table for the slot
// without that ending, so both must be renamed together. The names init and cleanupTestCase are
// reserved: the first runs before each test row, the second once after the last test.
class TestXtreamParse : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanupTestCase();
    void account_data();
    void account();
    void liveExtension_data();
    void liveExtension();
    void daysLeft_data();
    void daysLeft();
    void categories_data();
    void categories();
    void liveStreamsRealReply();
    void liveStreams_data();
    void liveStreams();
    void vodStreamsRealReply();
    void rating_data();
    void rating();
    void vodStreams_data();
    void vodStreams();
    void seriesRealReply();
    void seriesYear_data();
    void seriesYear();
    void vodInfoRealReply();
    void vodInfo_data();
    void vodInfo();
    void seriesInfoSeasons_data();
    void seriesInfoSeasons();
    void seriesInfoEpisode_data();
    void seriesInfoEpisode();
    void seriesInfoFields();
    void epgListings_data();
    void epgListings();
    void epgListingFields();
    void epgListingsShape_data();
    void epgListingsShape();
    void parseDuration_data();
    void parseDuration();
    void youtubeId_data();
    void youtubeId();
    void validImage_data();
    void validImage();
    void cleanEpisodeTitle_data();
    void cleanEpisodeTitle();
};

// Some rows switch to English and leave it on. Resetting here, before each row, stops that choice
// from leaking into the next one, whose placeholder titles may be expected in French.
void TestXtreamParse::init()
{
    Tr::setEnglish(false);
}

// init() doesn't run after the last row, so the language is put back once more at the end.
void TestXtreamParse::cleanupTestCase()
{
    Tr::setEnglish(false);
}

// An empty optional in the expected column means that parsing must fail; a filled one is compared
// field by field through AccountInfo's equality.
void TestXtreamParse::account_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<std::optional<AccountInfo>>("expected");

    // Expected content of auth_success.json, shared by the plain row and the byte order mark row.
    AccountInfo real;
    real.authenticated = true;
    real.status = QStringLiteral("Active");
    real.expiry = utc(1779878400);
    real.maxConnections = 2;
    real.activeConnections = 1;
    real.allowedFormats = { QStringLiteral("m3u8"), QStringLiteral("ts") };
    real.serverTimeZone = QStringLiteral("Europe/Istanbul");
    // Rows that read fixture files are added only when this is true, because fixture() ends the
    // run on a missing file. Rows with inline JSON run either way.
    const bool realRows = TestSupport::realRows();
    if (realRows)
        QTest::addRow("real reply") << fixture(QStringLiteral("auth_success.json")) << std::optional(real);
    // The three bytes EF BB BF in front are the UTF-8 byte order mark. They must not change the
    // result.
    if (realRows)
        QTest::addRow("byte order mark") << QByteArray("\xEF\xBB\xBF") + fixture(QStringLiteral("auth_success.json"))
                                         << std::optional(real);

    // A refused login is a valid reply, not a parse error: auth 0 leaves authenticated at its
    // default. The status is trimmed, the text "yes" counts as true, and a null date means no
    // expiry.
    AccountInfo refused;
    refused.status = QStringLiteral("Expired");
    refused.isTrial = true;
    QTest::addRow("refused and expired still parse")
        << QByteArray(R"({"user_info":{"auth":0,"status":" Expired ","exp_date":null,"is_trial":"yes"}})")
        << std::optional(refused);
    // An expiry of "0" also means no expiry, and a server_info of the wrong type is ignored. What
    // remains equals a default AccountInfo.
    QTest::addRow("no auth key") << QByteArray(R"({"user_info":{"exp_date":"0"},"server_info":[]})")
                                 << std::optional(AccountInfo());

    // Formats are stored exactly as sent, with the leading space, the capitals and even the empty
    // text; the number 5 and null are skipped. "99.0" still reads as 99, while "n/a" leaves the
    // connection count at its default.
    AccountInfo formats;
    formats.authenticated = true;
    formats.allowedFormats = { QStringLiteral(" TS"), QString(), QStringLiteral("m3u8") };
    formats.maxConnections = 99;
    QTest::addRow("formats as sent, non-texts skipped")
        << QByteArray(R"({"user_info":{"auth":"true","allowed_output_formats":[" TS","",5,null,"m3u8"],)"
                      R"("max_connections":"99.0","active_cons":"n/a"}})")
        << std::optional(formats);

    // The replies below either aren't JSON, have the wrong type at the top, or lack a user_info
    // object. Each must give an error and not a half-filled account.
    const std::optional<AccountInfo> fails;
    QTest::addRow("json null") << QByteArray("null") << fails;
    QTest::addRow("number") << QByteArray("42") << fails;
    QTest::addRow("array") << QByteArray(R"([{"user_info":{"auth":1}}])") << fails;
    QTest::addRow("user_info array") << QByteArray(R"({"user_info":[{"auth":1}]})") << fails;
    QTest::addRow("no user_info") << QByteArray(R"({"server_info":{"timezone":"UTC"}})") << fails;
    QTest::addRow("html error page") << QByteArray("<html><body>403 Forbidden</body></html>") << fails;
    // Cutting the reply after 200 bytes leaves unfinished JSON, as a broken connection would.
    if (realRows)
        QTest::addRow("truncated") << fixture(QStringLiteral("auth_success.json")).first(200) << fails;
}

void TestXtreamParse::account()
{
    QFETCH(QByteArray, reply);
    QFETCH(std::optional<AccountInfo>, expected);
    const Result<AccountInfo> got = XtreamParse::account(reply);
    // A failed QCOMPARE leaves the function, so value() below isn't reached on a result that holds
    // an error.
    QCOMPARE(got.ok(), expected.has_value());
    if (expected)
        QCOMPARE(got.value(), *expected);
    else
        QCOMPARE(got.error(), NuvoError::unexpectedResponse());
}

// "ts" is the default and wins whenever it is offered. "m3u8" is chosen only when it is in the
// list and "ts" isn't; unknown formats don't count.
void TestXtreamParse::liveExtension_data()
{
    QTest::addColumn<QStringList>("formats");
    QTest::addColumn<QString>("expected");
    QTest::addRow("none") << QStringList() << QStringLiteral("ts");
    QTest::addRow("m3u8 with ts") << QStringList { QStringLiteral("m3u8"), QStringLiteral("ts") }
                                  << QStringLiteral("ts");
    QTest::addRow("unknown only") << QStringList { QStringLiteral("rtmp") } << QStringLiteral("ts");
    // Account parsing keeps the provider's capitals, so the comparison here has to ignore case.
    QTest::addRow("M3U8 in capitals") << QStringList { QStringLiteral("M3U8") } << QStringLiteral("m3u8");
    QTest::addRow("m3u8 with unknown") << QStringList { QStringLiteral("rtmp"), QStringLiteral("m3u8") }
                                       << QStringLiteral("m3u8");
}

void TestXtreamParse::liveExtension()
{
    QFETCH(QStringList, formats);
    QFETCH(QString, expected);
    AccountInfo info;
    info.allowedFormats = formats;
    QCOMPARE(info.liveExtension(), expected);
}

// Expiry is given as milliseconds after the fixed "now". An empty input means an account without
// expiry, which must stay distinct from 0 days left.
void TestXtreamParse::daysLeft_data()
{
    QTest::addColumn<OptInt64>("expiryAfterMs");
    QTest::addColumn<OptInt>("expected");
    QTest::addRow("no expiry") << OptInt64() << OptInt();
    QTest::addRow("1 s") << OptInt64(1000) << OptInt(1);
    // A part of a day counts as a whole one. Half a second gives 1, exactly 86,400,000 ms also
    // gives 1, and one second more gives 2.
    QTest::addRow("half a second") << OptInt64(500) << OptInt(1);
    QTest::addRow("exactly a day") << OptInt64(86'400'000) << OptInt(1);
    QTest::addRow("a day and 1 s") << OptInt64(86'401'000) << OptInt(2);
    // The LL suffix is needed: 30 days are 2,592,000,000 ms, above the 2,147,483,647 a 32-bit int
    // can hold.
    QTest::addRow("30 days") << OptInt64(30 * 86'400'000LL) << OptInt(30);
    // From the moment of expiry on, the count stays at 0 and doesn't go negative.
    QTest::addRow("now") << OptInt64(0) << OptInt(0);
    QTest::addRow("past") << OptInt64(-5 * 86'400'000LL) << OptInt(0);
}

void TestXtreamParse::daysLeft()
{
    QFETCH(OptInt64, expiryAfterMs);
    QFETCH(OptInt, expected);
    // The extra 123 ms catch rounding to whole seconds. In the half a second row the expiry falls
    // at .623 of the same second, so a difference taken in seconds would be 0 and not give the
    // expected 1.
    const QDateTime now = utc(1'700'000'000).addMSecs(123);
    AccountInfo info;
    if (expiryAfterMs)
        info.expiry = now.addMSecs(*expiryAfterMs);
    QCOMPARE(info.daysLeft(now), expected);
}

// Each expected entry is written as id=rawName, in the order of the reply.
void TestXtreamParse::categories_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QStringList>("idsAndRawNames");
    const bool realRows = TestSupport::realRows();
    if (realRows)
        QTest::addRow("real reply, ids as numbers")
            << fixture(QStringLiteral("get_live_categories.json"))
            << QStringList { QStringLiteral("1=News"), QStringLiteral("2=Sports"), QStringLiteral("7=Kids | TR") };
    if (realRows)
        QTest::addRow("junk elements skipped")
            << fixture(QStringLiteral("mixed_bad_elements.json"))
            << QStringList { QStringLiteral("1=News"), QStringLiteral("2=Sports"), QStringLiteral("3=Movies") };
    // Ids are compared as text. The number 5 and the text "5" are the same id, so B is dropped,
    // but "05" is another id and C stays.
    QTest::addRow("first of an id wins") << QByteArray(
        R"([{"category_id":"5","category_name":"A"},{"category_id":5,"category_name":"B"},)"
        R"({"category_id":"05","category_name":"C"}])")
                                         << QStringList { QStringLiteral("5=A"), QStringLiteral("05=C") };
    // The text "null" and a blank id count as missing, as does a null or absent name. Only the
    // last entry has both, and its name is trimmed to "F".
    QTest::addRow("id or name missing, blank or null")
        << QByteArray(R"([{"category_id":"null","category_name":"A"},{"category_id":" ","category_name":"B"},)"
                      R"({"category_id":"3","category_name":null},{"category_name":"D"},{"category_id":"4"},)"
                      R"({"category_id":"6","category_name":"  F  "}])")
        << QStringList { QStringLiteral("6=F") };
    // Twenty nines don't fit in 64 bits. The id is kept digit by digit, and the entry after it is
    // still read.
    QTest::addRow("over-long id keeps the list")
        << QByteArray(R"([{"category_id":99999999999999999999,"category_name":"Big"},)"
                      R"({"category_id":"8","category_name":"Eight"}])")
        << QStringList { QStringLiteral("99999999999999999999=Big"), QStringLiteral("8=Eight") };
    QTest::addRow("byte order mark") << QByteArray("\xEF\xBB\xBF[{\"category_id\":1,\"category_name\":\"N\"}]")
                                     << QStringList { QStringLiteral("1=N") };
    // Unlike account(), a reply of the wrong shape gives an empty list here and no error.
    QTest::addRow("json null") << QByteArray("null") << QStringList();
    QTest::addRow("number") << QByteArray("12") << QStringList();
    QTest::addRow("object") << QByteArray(R"({"category_id":"1","category_name":"News"})") << QStringList();
    QTest::addRow("not json") << QByteArray("Bad request") << QStringList();
    QTest::addRow("empty") << QByteArray() << QStringList();
}

void TestXtreamParse::categories()
{
    QFETCH(QByteArray, reply);
    QFETCH(QStringList, idsAndRawNames);
    const QList<Category> got = XtreamParse::categories(reply);
    QStringList summary;
    for (const Category &c : got) {
        summary << c.id + QLatin1Char('=') + c.rawName;
        // Rebuilding the category from its id and raw name must give an equal one, so any field
        // derived from the name follows the same rule as Category::make.
        QCOMPARE(c, Category::make(c.id, c.rawName));
    }
    QCOMPARE(summary, idsAndRawNames);
}

void TestXtreamParse::liveStreamsRealReply()
{
    // Has to come before fixture(), which would end the whole run if the file were absent.
    NUVO_REQUIRE_REALDATA();
    const QList<LiveChannel> got = XtreamParse::liveStreams(fixture(QStringLiteral("get_live_streams.json")));
    QCOMPARE(got.size(), 2);
    const LiveChannel &news = got[0];
    // The id is the stream id with a "live:" prefix. Movies use "vod:", series "ser:" and episodes
    // "ep:", so equal numbers from different lists can't collide.
    QCOMPARE(news.id, QStringLiteral("live:101"));
    QCOMPARE(news.streamId, OptText(QStringLiteral("101")));
    QCOMPARE(news.rawName, QStringLiteral("News Channel HD"));
    // The quality mark moves from the name into the badges, while rawName keeps the text as sent.
    QCOMPARE(news.name, QStringLiteral("News Channel"));
    QCOMPARE(news.badges, QStringList { QStringLiteral("HD") });
    QCOMPARE(news.logo, OptText(QStringLiteral("http://example-panel.tv/logos/news.png")));
    QCOMPARE(news.categoryId, QStringLiteral("1"));
    QCOMPARE(news.tvgId, OptText(QStringLiteral("news.example")));
    QCOMPARE(news.num, 1);
    QCOMPARE(news.archiveDays, 3);
    // The parser fills in no address or user agent for these channels; streamId is what identifies
    // them to the provider.
    QVERIFY(!news.url && !news.userAgent);
    const LiveChannel &sports = got[1];
    QCOMPARE(sports.id, QStringLiteral("live:202"));
    QCOMPARE(sports.categoryId, QStringLiteral("2"));
    // A guide id that isn't given must be an empty optional, not an empty text.
    QCOMPARE(sports.tvgId, OptText());
    QCOMPARE(sports.num, 2);
    QCOMPARE(sports.archiveDays, 0);
}

// Each row is one channel entry with the fields expected from it. The archive rows pin one rule:
// without the flag the archive is 0 days, and with it at least 1.
void TestXtreamParse::liveStreams_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("id"); // empty: the entry is skipped
    QTest::addColumn<QString>("rawName");
    QTest::addColumn<int>("num");
    QTest::addColumn<int>("archiveDays");
    QTest::addColumn<QString>("categoryId");
    const QString x = QStringLiteral("X");
    // A duration alone doesn't make an archive: 7 days without the flag still give 0.
    QTest::addRow("duration without archive flag")
        << QByteArray(R"({"stream_id":1,"name":"X","tv_archive_duration":7})") << false << "live:1" << x << 0 << 0
        << QString();
    QTest::addRow("archive flag without duration") << QByteArray(R"({"stream_id":1,"name":"X","tv_archive":"1"})")
                                                   << false << "live:1" << x << 0 << 1 << QString();
    // With the flag on, a duration of 0 is raised to 1; "7" sent as text gives 7.
    QTest::addRow("archive duration 0") << QByteArray(
        R"({"stream_id":1,"name":"X","tv_archive":1,"tv_archive_duration":0})")
                                        << false << "live:1" << x << 0 << 1 << QString();
    QTest::addRow("archive duration 1") << QByteArray(
        R"({"stream_id":1,"name":"X","tv_archive":true,"tv_archive_duration":"1"})")
                                        << false << "live:1" << x << 0 << 1 << QString();
    QTest::addRow("archive duration 7") << QByteArray(
        R"({"stream_id":1,"name":"X","tv_archive":1,"tv_archive_duration":"7"})")
                                        << false << "live:1" << x << 0 << 7 << QString();
    QTest::addRow("archive flag 0") << QByteArray(
        R"({"stream_id":1,"name":"X","tv_archive":0,"tv_archive_duration":7})")
                                    << false << "live:1" << x << 0 << 0 << QString();
    // Numbers may arrive as text, and ids are trimmed: " 42 " becomes live:42 and " 3" becomes
    // category "3".
    QTest::addRow("num and category as text")
        << QByteArray(R"({"stream_id":" 42 ","name":"X","num":"12","category_id":" 3"})") << false << "live:42" << x
        << 12 << 0 << "3";
    // A blank or null name gets a placeholder in the language set at the time of parsing, so the
    // stored rawName depends on it.
    QTest::addRow("unnamed, French") << QByteArray(R"({"stream_id":1,"name":"  "})") << false << "live:1"
                                     << "Sans nom" << 0 << 0 << QString();
    QTest::addRow("unnamed, English") << QByteArray(R"({"stream_id":1,"name":null})") << true << "live:1"
                                      << "Untitled" << 0 << 0 << QString();
    QTest::addRow("over-long stream id") << QByteArray(R"({"stream_id":99999999999999999999,"name":"X"})") << false
                                         << "live:99999999999999999999" << x << 0 << 0 << QString();
    // 9007199254740993 is 2^53 + 1. A double can't hold it and would turn it into
    // 9007199254740992, which names another stream, so the digits must be kept as sent.
    QTest::addRow("stream id above 2^53") << QByteArray(R"({"stream_id":9007199254740993,"name":"X"})") << false
                                          << "live:9007199254740993" << x << 0 << 0 << QString();
    // One below the smallest signed 64-bit value, so integer conversion would fail or wrap here
    // too.
    QTest::addRow("stream id below -2^63") << QByteArray(R"({"stream_id":-9223372036854775809,"name":"X"})") << false
                                           << "live:-9223372036854775809" << x << 0 << 0 << QString();
    // Without a usable id a channel can't be addressed. Null, the text "null", blanks and a
    // missing key all drop the entry.
    QTest::addRow("stream id null") << QByteArray(R"({"stream_id":null,"name":"X"})") << false << QString() << x << 0
                                    << 0 << QString();
    QTest::addRow("stream id \"null\"") << QByteArray(R"({"stream_id":"null","name":"X"})") << false << QString() << x
                                        << 0 << 0 << QString();
    QTest::addRow("stream id blank") << QByteArray(R"({"stream_id":" ","name":"X"})") << false << QString() << x << 0
                                     << 0 << QString();
    QTest::addRow("no stream id") << QByteArray(R"({"name":"X"})") << false << QString() << x << 0 << 0 << QString();
}

void TestXtreamParse::liveStreams()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, english);
    QFETCH(QString, id);
    // Must be set before parsing, because the placeholder name is chosen while the entry is read.
    Tr::setEnglish(english);
    // A junk element and a good channel around the entry: the list survives either way.
    const QByteArray reply = "[\"junk\"," + entry + R"(,{"stream_id":"9","name":"Last"}])";
    const QList<LiveChannel> got = XtreamParse::liveStreams(reply);
    // The good channel with id 9 counts too: 2 when the entry survives, 1 when it is skipped.
    QCOMPARE(got.size(), id.isEmpty() ? 1 : 2);
    QCOMPARE(got.last().id, QStringLiteral("live:9"));
    // With the entry skipped, first() would be the channel "Last", so the remaining columns don't
    // apply.
    if (id.isEmpty())
        return;
    const LiveChannel &c = got.first();
    QCOMPARE(c.id, id);
    QFETCH(QString, rawName);
    QFETCH(int, num);
    QFETCH(int, archiveDays);
    QFETCH(QString, categoryId);
    QCOMPARE(c.rawName, rawName);
    QCOMPARE(c.num, num);
    QCOMPARE(c.archiveDays, archiveDays);
    QCOMPARE(c.categoryId, categoryId);
}

void TestXtreamParse::vodStreamsRealReply()
{
    NUVO_REQUIRE_REALDATA();
    const QList<Movie> got = XtreamParse::vodStreams(fixture(QStringLiteral("get_vod_streams.json")));
    QCOMPARE(got.size(), 2);
    const Movie &voyage = got[0];
    QCOMPARE(voyage.id, QStringLiteral("vod:9001"));
    QCOMPARE(voyage.streamId, OptText(QStringLiteral("9001")));
    QCOMPARE(voyage.rawName, QStringLiteral("The Long Voyage (2024)"));
    // The year in brackets is cut from the display name and stays in rawName.
    QCOMPARE(voyage.name, QStringLiteral("The Long Voyage"));
    QCOMPARE(voyage.badges, QStringList());
    QCOMPARE(voyage.year, OptInt(2024));
    QCOMPARE(voyage.poster, OptText(QStringLiteral("http://example-panel.tv/covers/long-voyage.jpg")));
    QCOMPARE(voyage.rating, OptDouble(7.5));
    QCOMPARE(voyage.added, std::optional(utc(1700000000)));
    QCOMPARE(voyage.ext, QStringLiteral("mkv"));
    QCOMPARE(voyage.categoryId, QStringLiteral("12"));
    // As with channels, list parsing leaves the address empty and keeps the stream id and
    // extension.
    QCOMPARE(voyage.url, OptText());
    const Movie &harbor = got[1];
    QCOMPARE(harbor.id, QStringLiteral("vod:9002"));
    QCOMPARE(harbor.rating, OptDouble(8));
    QCOMPARE(harbor.added, std::optional(utc(1701000000)));
    QCOMPARE(harbor.ext, QStringLiteral("mp4"));
    QCOMPARE(harbor.categoryId, QStringLiteral("12"));
}

// Values are raw JSON, so the quotes inside the byte arrays decide whether the parser sees a text
// or a number. The result lies on a scale up to 10, and an empty optional means unrated.
void TestXtreamParse::rating_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<OptDouble>("expected");
    QTest::addRow("decimal comma") << QByteArray("\"8,5\"") << OptDouble(8.5);
    // 85 and 100 are read as marks out of 100 and divided by ten, giving 8.5 and 10. A plain 10
    // stays 10.
    QTest::addRow("85 of 100") << QByteArray("\"85\"") << OptDouble(8.5);
    QTest::addRow("100 as number") << QByteArray("100") << OptDouble(10);
    QTest::addRow("10") << QByteArray("\"10\"") << OptDouble(10);
    QTest::addRow("7.1 as number") << QByteArray("7.1") << OptDouble(7.1);
    // Zero and negative values mean that nobody rated the title, so they give no rating and not a
    // bad one.
    QTest::addRow("0") << QByteArray("\"0\"") << OptDouble();
    QTest::addRow("-3") << QByteArray("\"-3\"") << OptDouble();
    QTest::addRow("N/A") << QByteArray("\"N/A\"") << OptDouble();
    QTest::addRow("blank") << QByteArray("\" \"") << OptDouble();
    // The whole text has to be a number. "7.5/10" isn't cut down to its leading 7.5.
    QTest::addRow("trailing text") << QByteArray("\"7.5/10\"") << OptDouble();
    // Some number conversions accept "inf" as a value; here it must give no rating.
    QTest::addRow("inf") << QByteArray("\"inf\"") << OptDouble();
    QTest::addRow("null") << QByteArray("null") << OptDouble();
}

// The same rule reads movie, series and detail ratings.
void TestXtreamParse::rating()
{
    QFETCH(QByteArray, value);
    QFETCH(OptDouble, expected);
    // The value is spliced into three kinds of reply in turn, so a change that affects just one of
    // the parsers shows up here. The movie and series entries must survive even when the rating is
    // refused.
    const QList<Movie> movies = XtreamParse::vodStreams("[{\"stream_id\":1,\"rating\":" + value + "}]");
    QCOMPARE(movies.size(), 1);
    QCOMPARE(movies[0].rating, expected);
    const QList<Series> series = XtreamParse::series("[{\"series_id\":1,\"rating\":" + value + "}]");
    QCOMPARE(series.size(), 1);
    QCOMPARE(series[0].rating, expected);
    const auto info = XtreamParse::vodInfo("{\"info\":{\"rating\":" + value + "}}");
    QVERIFY(info);
    QCOMPARE(info->rating, expected);
}

// Each row is one movie entry. The rows cover the choice between competing keys, the accepted
// range of years, and the defaults "mp4" and no date.
void TestXtreamParse::vodStreams_data()
{
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("rawName");
    QTest::addColumn<OptInt>("year");
    QTest::addColumn<OptText>("poster");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<std::optional<QDateTime>>("added");
    const QString mp4 = QStringLiteral("mp4");
    const std::optional<QDateTime> noDate;
    // The raw string needs its own delimiter j, because the title ends in )" and would close a
    // plain raw string early. The year key says 2005 and beats the 2019 in the title.
    QTest::addRow("year key wins") << QByteArray(R"j({"stream_id":1,"name":"Film (2019)","year":"2005"})j") << false
                                   << "Film (2019)" << OptInt(2005) << OptText() << mp4 << noDate;
    // 1899 is refused and 2100 accepted, while 2101 is refused again. A refused year falls back to
    // the one in the title, here 2019.
    QTest::addRow("year 1899 falls back to the title")
        << QByteArray(R"j({"stream_id":1,"name":"Film (2019)","year":1899})j") << false << "Film (2019)" << OptInt(2019)
        << OptText() << mp4 << noDate;
    QTest::addRow("year key 2100") << QByteArray(R"j({"stream_id":1,"name":"Film (2019)","year":2100})j") << false
                                   << "Film (2019)" << OptInt(2100) << OptText() << mp4 << noDate;
    QTest::addRow("year 2101 falls back to the title")
        << QByteArray(R"j({"stream_id":1,"name":"Film (2019)","year":"2101"})j") << false << "Film (2019)"
        << OptInt(2019) << OptText() << mp4 << noDate;
    QTest::addRow("no year anywhere") << QByteArray(R"({"stream_id":1,"name":"Film","year":"N/A"})") << false << "Film"
                                      << OptInt() << OptText() << mp4 << noDate;
    QTest::addRow("title key, cover after a refused icon")
        << QByteArray(R"({"stream_id":1,"title":"T","stream_icon":"HTTP://x.example/a.jpg",)"
                      R"("cover":" http://x.example/c.jpg  ","container_extension":"avi","added":"0"})")
        << false << "T" << OptInt() << OptText(QStringLiteral("http://x.example/c.jpg")) << "avi" << noDate;
    // Movies have their own French placeholder, "Sans titre", where channels use "Sans nom". A
    // negative time gives no date.
    QTest::addRow("untitled, French") << QByteArray(R"({"stream_id":1,"name":"","added":-5})") << false << "Sans titre"
                                      << OptInt() << OptText() << mp4 << noDate;
    // The fraction of the time is dropped: "1700000000.5" becomes 1700000000.
    QTest::addRow("untitled, English") << QByteArray(R"({"stream_id":1,"added":"1700000000.5"})") << true << "Untitled"
                                       << OptInt() << OptText() << mp4 << std::optional(utc(1700000000));
}

void TestXtreamParse::vodStreams()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, english);
    QFETCH(QString, rawName);
    QFETCH(OptInt, year);
    QFETCH(OptText, poster);
    QFETCH(QString, ext);
    QFETCH(std::optional<QDateTime>, added);
    Tr::setEnglish(english);
    // The second entry has a name but no id and must disappear, which is why the size stays 1.
    const QList<Movie> got = XtreamParse::vodStreams("[" + entry + ",{\"name\":\"no id\"}]");
    QCOMPARE(got.size(), 1);
    const Movie &m = got[0];
    QCOMPARE(m.rawName, rawName);
    // The expected name is computed with the same cleaning function, so this checks that it is
    // applied, not what it does.
    QCOMPARE(m.name, TextTools::cleanTitle(rawName).name);
    QCOMPARE(m.year, year);
    QCOMPARE(m.poster, poster);
    QCOMPARE(m.ext, ext);
    QCOMPARE(m.added, added);
}

void TestXtreamParse::seriesRealReply()
{
    NUVO_REQUIRE_REALDATA();
    const QList<Series> got = XtreamParse::series(fixture(QStringLiteral("get_series_list.json")));
    QCOMPARE(got.size(), 2);
    const Series &harbor = got[0];
    QCOMPARE(harbor.id, QStringLiteral("ser:501"));
    QCOMPARE(harbor.seriesId, QStringLiteral("501"));
    QCOMPARE(harbor.rawName, QStringLiteral("Harbor Lights"));
    QCOMPARE(harbor.name, TextTools::cleanTitle(harbor.rawName).name);
    QCOMPARE(harbor.year, OptInt(2021));
    QCOMPARE(harbor.cover, OptText(QStringLiteral("http://example-panel.tv/covers/harbor-lights.jpg")));
    QCOMPARE(harbor.plot, OptText(QStringLiteral("A small coastal town keeps its secrets.")));
    QCOMPARE(harbor.genre, OptText(QStringLiteral("Drama")));
    QCOMPARE(harbor.rating, OptDouble(8));
    QCOMPARE(harbor.categoryId, QStringLiteral("21"));
    QCOMPARE(harbor.lastModified, std::optional(utc(1710000000)));
    // The list reply carries no episodes. The empty optional says they aren't loaded yet, which
    // differs from a series known to have none.
    QVERIFY(!harbor.episodes);
    const Series &bazaar = got[1];
    QCOMPARE(bazaar.id, QStringLiteral("ser:502"));
    QCOMPARE(bazaar.plot, OptText());
    QCOMPARE(bazaar.year, OptInt(2019));
    QCOMPARE(bazaar.categoryId, QStringLiteral("21"));
    QCOMPARE(bazaar.lastModified, std::optional(utc(1712000000)));
}

// The keys are tried in the order releaseDate, release_date, year, and the first that isn't blank
// is used. If it yields no accepted year, the title's year is taken and the remaining keys aren't
// looked at.
void TestXtreamParse::seriesYear_data()
{
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<OptInt>("year");
    QTest::addRow("releaseDate") << QByteArray(R"("releaseDate":"2019-05-01","year":"2001")") << OptInt(2019);
    QTest::addRow("release_date") << QByteArray(R"("release_date":"2018")") << OptInt(2018);
    // A blank date is passed over, so the year key gives 2017, here sent as a number.
    QTest::addRow("year key") << QByteArray(R"("releaseDate":" ","year":2017)") << OptInt(2017);
    // "N/A" isn't blank, so it ends the search. The valid 2019 in the year key is ignored and the
    // title gives 2015.
    QTest::addRow("N/A stops at the title year") << QByteArray(R"("releaseDate":"N/A","year":"2019")") << OptInt(2015);
    QTest::addRow("out of range") << QByteArray(R"("releaseDate":"1850-01-01")") << OptInt(2015);
    // Same upper limit as for movies: 2100 is taken from the date, 2101 falls back to the title's
    // 2015.
    QTest::addRow("last year of the range") << QByteArray(R"("releaseDate":"2100-01-01")") << OptInt(2100);
    QTest::addRow("after the range") << QByteArray(R"("releaseDate":"2101-01-01")") << OptInt(2015);
    QTest::addRow("none") << QByteArray(R"("plot":"p")") << OptInt(2015);
}

void TestXtreamParse::seriesYear()
{
    QFETCH(QByteArray, fields);
    QFETCH(OptInt, year);
    // The fixed title supplies 2015 as the last resort, a value none of the rows use in their
    // fields, so the source of the result is clear.
    const QList<Series> got = XtreamParse::series(R"j([{"series_id":"7","name":"Show (2015)",)j" + fields + "}]");
    QCOMPARE(got.size(), 1);
    QCOMPARE(got[0].year, year);
}

void TestXtreamParse::vodInfoRealReply()
{
    NUVO_REQUIRE_REALDATA();
    const auto info = XtreamParse::vodInfo(fixture(QStringLiteral("get_vod_info.json")));
    QVERIFY(info);
    QCOMPARE(info->plot, OptText(QStringLiteral("A retired sailor takes one last job across the Pacific.")));
    QCOMPARE(info->cast, OptText(QStringLiteral("A. Actor, B. Actress")));
    QCOMPARE(info->director, OptText(QStringLiteral("C. Director")));
    QCOMPARE(info->genre, OptText(QStringLiteral("Action, Thriller")));
    QCOMPARE(info->releaseDate, OptText(QStringLiteral("2024-03-08")));
    // 10140 seconds are 2 hours and 49 minutes.
    QCOMPARE(info->durationSecs, OptInt(10140));
    QCOMPARE(info->rating, OptDouble(7.1));
    QCOMPARE(info->cover, OptText(QStringLiteral("http://example-panel.tv/covers/long-voyage.jpg")));
    QCOMPARE(info->backdrop, OptText(QStringLiteral("http://example-panel.tv/backdrops/long-voyage-1.jpg")));
    // The trailer is stored as the bare 11-character id, not as an address.
    QCOMPARE(info->trailer, OptText(QStringLiteral("dQw4w9WgXcQ")));
}

// The present column tells a reply without usable details from one whose details are merely empty.
// The other columns are compared only when it is true.
void TestXtreamParse::vodInfo_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("present");
    QTest::addColumn<OptInt>("duration");
    QTest::addColumn<OptText>("trailer");
    QTest::addColumn<OptText>("plot");
    // A number in duration_secs wins even when it is 0, so the 01:30:00 beside it isn't used.
    QTest::addRow("duration_secs 0") << QByteArray(R"({"info":{"duration_secs":0,"duration":"01:30:00"}})") << true
                                     << OptInt(0) << OptText() << OptText();
    // An empty text counts as absent and lets the duration text through: 1 * 3600 + 30 * 60 =
    // 5400.
    QTest::addRow("duration text") << QByteArray(R"({"info":{"duration_secs":"","duration":"01:30:00"}})") << true
                                   << OptInt(5400) << OptText() << OptText();
    // The description stands in for the plot, and trailer for the blank youtube_trailer. The
    // address is then reduced to its id.
    QTest::addRow("fallback keys") << QByteArray(
        R"({"info":{"description":"d","youtube_trailer":"","trailer":"https://youtu.be/abcdefghijk"}})")
                                   << true << OptInt() << OptText(QStringLiteral("abcdefghijk"))
                                   << OptText(QStringLiteral("d"));
    // "none" isn't blank, so it is the trailer text that gets examined. It holds no id, and the
    // valid one in the next key isn't tried.
    QTest::addRow("trailer text without id")
        << QByteArray(R"({"info":{"youtube_trailer":"none","trailer":"abcdefghijk"}})") << true << OptInt() << OptText()
        << OptText();
    // Info must be an object inside an object. Missing, of another type, or in unfinished JSON, it
    // gives no details at all.
    QTest::addRow("no info") << QByteArray(R"({"movie_data":{"stream_id":1}})") << false << OptInt() << OptText()
                             << OptText();
    QTest::addRow("info is an array") << QByteArray(R"({"info":[]})") << false << OptInt() << OptText() << OptText();
    QTest::addRow("array") << QByteArray(R"([{"info":{}}])") << false << OptInt() << OptText() << OptText();
    QTest::addRow("not json") << QByteArray("{\"info\":") << false << OptInt() << OptText() << OptText();
}

void TestXtreamParse::vodInfo()
{
    QFETCH(QByteArray, reply);
    QFETCH(bool, present);
    QFETCH(OptInt, duration);
    QFETCH(OptText, trailer);
    QFETCH(OptText, plot);
    const auto info = XtreamParse::vodInfo(reply);
    QCOMPARE(info.has_value(), present);
    // Reading fields through an empty optional is undefined behaviour, so the rows without details
    // stop here.
    if (!info)
        return;
    QCOMPARE(info->durationSecs, duration);
    QCOMPARE(info->trailer, trailer);
    QCOMPARE(info->plot, plot);
}

// Expected texts use the form of seasonsSummary. The rows cover the shapes episodes can come in:
// an object keyed by season, an array of arrays, or one flat array.
void TestXtreamParse::seriesInfoSeasons_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("seasons");
    const bool realRows = TestSupport::realRows();
    if (realRows)
        QTest::addRow("real: basic") << fixture(QStringLiteral("get_series_info_basic.json")) << "1:a";
    // The key "01" is read as a number, so its episodes land in season 1.
    if (realRows)
        QTest::addRow("real: season key 01")
            << fixture(QStringLiteral("get_series_info_string_season_keys.json")) << "1:a";
    if (realRows)
        QTest::addRow("real: undeclared season, duplicate number")
            << fixture(QStringLiteral("get_series_info_undeclared_seasons.json")) << "2:a";
    // The key gives the season unless the episode names its own: d sits under "2" but says "3", so
    // it opens season 3.
    QTest::addRow("keyed, own season wins")
        << QByteArray(R"({"episodes":{"1":[{"id":"a"},{"id":"b"}],"2":[{"id":"c"},{"id":"d","season":"3"}]}})")
        << "1:a,b;2:c;3:d";
    // "x" and "1.0" aren't whole numbers, and "2" holds an object where a list is needed. "-1" is
    // a valid integer and is kept.
    QTest::addRow("keys that are not numbers skipped")
        << QByteArray(R"({"episodes":{"x":[{"id":"a"}],"1.0":[{"id":"b"}],"2":{"id":"c"},"-1":[{"id":"e"}]}})")
        << "-1:e";
    // Without keys the position gives the season, counted from 1. Junk between the episodes is
    // skipped.
    QTest::addRow("array of arrays") << QByteArray(R"({"episodes":[[{"id":"a"},"junk"],[{"id":"b"},{"id":"c"}]]})")
                                     << "1:a;2:b,c";
    // A flat list belongs to season 1 as a whole.
    QTest::addRow("flat array") << QByteArray(R"({"episodes":[{"id":"a"},{"id":"b"},null,{"id":"c"}]})") << "1:a,b,c";
    // Episodes are ordered by episode_num, whether it comes as a number or as text, and not by
    // their place in the reply.
    QTest::addRow("sorted by number") << QByteArray(
        R"({"episodes":{"1":[{"id":"c","episode_num":3},{"id":"a","episode_num":"1"},)"
        R"({"id":"b","episode_num":2}]}})")
                                      << "1:a,b,c";
    // For a repeated number the entry that came first in the reply is kept. b2 stands before b1
    // and a before a2, so sorting leaves a,b2.
    QTest::addRow("first of a number kept")
        << QByteArray(R"({"episodes":{"1":[{"id":"b2","episode_num":2},{"id":"a","episode_num":1},)"
                      R"({"id":"b1","episode_num":2},{"id":"a2","episode_num":"1"}]}})")
        << "1:a,b2";
    // An episode can't be played without an id, so null, empty and missing ones are dropped. The
    // numeric 7 becomes the text "7".
    QTest::addRow("episodes without id skipped")
        << QByteArray(R"({"episodes":{"1":[{"id":null},{"id":""},{"episode_num":1},{"id":7}]}})") << "1:7";
    // Replies of the wrong shape give a result without seasons and no error.
    QTest::addRow("episodes not a list") << QByteArray(R"({"episodes":"none"})") << QString();
    QTest::addRow("json null") << QByteArray("null") << QString();
    QTest::addRow("array at the top") << QByteArray(R"([{"episodes":[{"id":"a"}]}])") << QString();
}

void TestXtreamParse::seriesInfoSeasons()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, seasons);
    QCOMPARE(seasonsSummary(XtreamParse::seriesInfo(reply)), seasons);
}

// The entry under test stands third in a flat list, so its fallback number is 3 and its season 1.
// "mkv" is the default extension, unlike "mp4" for movies.
void TestXtreamParse::seriesInfoEpisode_data()
{
    QTest::addColumn<bool>("english");
    QTest::addColumn<QByteArray>("third"); // the third episode of a flat list
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<OptText>("plot");
    QTest::addColumn<OptText>("image");
    QTest::addColumn<OptInt>("duration");
    // An entry with just an id gets its title from the translated word and its fallback number.
    QTest::addRow("untitled, French") << false << QByteArray(R"({"id":"e"})") << "Épisode 3" << 3 << "mkv" << OptText()
                                      << OptText() << OptInt();
    QTest::addRow("untitled, English") << true << QByteArray(R"({"id":"e"})") << "Episode 3" << 3 << "mkv" << OptText()
                                       << OptText() << OptInt();
    // The title is cut down to what follows the S01E12 marker. The number 12 comes from
    // episode_num and replaces the position 3.
    QTest::addRow("full entry")
        << false
        << QByteArray(R"({"id":"e","title":"Show - S01E12 - Pilot","episode_num":"12","container_extension":"mp4",)"
                      R"("info":{"plot":"p","movie_image":"http://img.example/e.jpg","duration_secs":"1500"}})")
        << "Pilot" << 12 << "mp4" << OptText(QStringLiteral("p")) << OptText(QStringLiteral("http://img.example/e.jpg"))
        << OptInt(1500);
    // "nope" isn't an image address, so cover_big is used. The duration text gives 42 * 60 + 10 =
    // 2530, and the title is trimmed.
    QTest::addRow("fallback info keys")
        << false
        << QByteArray(R"({"id":"e","title":" Plain ","info":{"description":"d","movie_image":"nope",)"
                      R"("cover_big":"http://img.example/big.jpg","duration":"00:42:10"}})")
        << "Plain" << 3 << "mkv" << OptText(QStringLiteral("d"))
        << OptText(QStringLiteral("http://img.example/big.jpg")) << OptInt(2530);
    // An info array is ignored without losing the episode. A title that is just a marker is kept,
    // and it changes neither the season, still 1, nor the number, still 3.
    QTest::addRow("info not an object") << false << QByteArray(R"({"id":"e","title":"S02E03","info":[1]})") << "S02E03"
                                        << 3 << "mkv" << OptText() << OptText() << OptInt();
}

void TestXtreamParse::seriesInfoEpisode()
{
    QFETCH(bool, english);
    QFETCH(QByteArray, third);
    Tr::setEnglish(english);
    // The two bare entries in front put the tested one in third place, which the fallback numbers
    // in the rows depend on.
    const SeriesDetails details = XtreamParse::seriesInfo(R"({"episodes":[{"id":"a"},{"id":"b"},)" + third + "]}");
    QCOMPARE(details.seasons.size(), size_t(1));
    const QList<Episode> &episodes = details.seasons.at(1);
    QCOMPARE(episodes.size(), 3);
    const Episode &e = episodes.last();
    QFETCH(QString, title);
    QFETCH(int, number);
    QFETCH(QString, ext);
    QFETCH(OptText, plot);
    QFETCH(OptText, image);
    QFETCH(OptInt, duration);
    QCOMPARE(e.id, QStringLiteral("ep:e"));
    QCOMPARE(e.episodeId, QStringLiteral("e"));
    QCOMPARE(e.season, 1);
    QCOMPARE(e.title, title);
    QCOMPARE(e.number, number);
    QCOMPARE(e.ext, ext);
    QCOMPARE(e.plot, plot);
    QCOMPARE(e.image, image);
    QCOMPARE(e.durationSecs, duration);
    QCOMPARE(e.url, OptText());
}

void TestXtreamParse::seriesInfoFields()
{
    // The backdrop is the first usable entry of the list, past the null. "7,5" is read with a
    // decimal comma, and the blank releaseDate gives way to release_date, hence the year 2020.
    const SeriesDetails details = XtreamParse::seriesInfo(
        R"({"info":{"plot":"p","cover":"http://img.example/c.jpg","backdrop_path":[null,"http://img.example/b.jpg"],)"
        R"("genre":"Drama","rating":"7,5","releaseDate":"","release_date":"2020-01-01","cast":"c","director":"d"}})");
    // A reply without an episodes key still delivers the series details.
    QVERIFY(details.seasons.empty());
    QCOMPARE(details.plot, OptText(QStringLiteral("p")));
    QCOMPARE(details.cover, OptText(QStringLiteral("http://img.example/c.jpg")));
    QCOMPARE(details.backdrop, OptText(QStringLiteral("http://img.example/b.jpg")));
    QCOMPARE(details.genre, OptText(QStringLiteral("Drama")));
    QCOMPARE(details.rating, OptDouble(7.5));
    QCOMPARE(details.year, OptInt(2020));
    QCOMPARE(details.cast, OptText(QStringLiteral("c")));
    QCOMPARE(details.director, OptText(QStringLiteral("d")));

    // With info as a text there is nothing to read, and the result stays empty throughout.
    const SeriesDetails empty = XtreamParse::seriesInfo(R"({"info":"none"})");
    QVERIFY(empty.seasons.empty() && !empty.plot && !empty.year && !empty.rating);
}

// Titles may come in base64 or as plain text, with nothing in the reply to say which. The rows pin
// how the two are told apart, when a programme is dropped, and the order of the result.
void TestXtreamParse::epgListings_data()
{
    QTest::addColumn<QByteArray>("listings");
    QTest::addColumn<QString>("expected");
    QTest::addRow("base64 title decodes")
        << listing(100, 200, b64(QStringLiteral("Le Journal de 20h "))) << "100:Le Journal de 20h";
    // A line break inside the decoded text is accepted, although it is a control character.
    QTest::addRow("accented base64 title")
        << listing(100, 200, b64(QStringLiteral("Météo\nà la une"))) << "100:Météo\nà la une";
    QTest::addRow("plain title, not base64") << listing(100, 200, "Le journal") << "100:Le journal";
    // "Film" is also valid base64 and decodes to the bytes 16 29 66. The first is a control
    // character, so the title is taken as plain text.
    QTest::addRow("plain title decoding to control characters") << listing(100, 200, "Film") << "100:Film";
    // "Info" decodes to 22 77 E8. E8 opens a three-byte UTF-8 sequence that never continues, so
    // this title stays plain too.
    QTest::addRow("plain title decoding to bytes that are not UTF-8") << listing(100, 200, "Info") << "100:Info";
    // A blank result still counts as decoded: the programme is dropped and not shown with its
    // base64 text as the title.
    QTest::addRow("title decoding to blanks dropped") << listing(100, 200, b64(QStringLiteral(" \n "))) << QString();
    QTest::addRow("blank title dropped") << listing(100, 200, "  ") << QString();
    // Stop has to lie after start. "QQ==" is a valid title, the letter A, so the times alone cause
    // the drop.
    QTest::addRow("start equal to stop dropped") << listing(100, 100, "QQ==") << QString();
    QTest::addRow("start after stop dropped") << listing(200, 100, "QQ==") << QString();
    QTest::addRow("missing stop dropped") << QByteArray(R"({"start_timestamp":100,"title":"QQ=="})") << QString();
    // Of two programmes starting at 300 the first in the reply stays, even though the second runs
    // longer. The one at 100 moves to the front.
    QTest::addRow("same start keeps the first") << listing(300, 400, b64(QStringLiteral("First"))) + ","
            + listing(100, 200, b64(QStringLiteral("Early"))) + "," + listing(300, 500, b64(QStringLiteral("Second")))
                                                << "100:Early|300:First";
    // The titles decode to C, A and B. Null and the text "x" are skipped, and the rest is sorted
    // by start.
    QTest::addRow("ascending start, junk skipped")
        << listing(500, 600, "Qw==") + ",null,\"x\"," + listing(100, 200, "QQ==") + "," + listing(300, 400, "Qg==")
        << "100:A|300:B|500:C";
}

void TestXtreamParse::epgListings()
{
    QFETCH(QByteArray, listings);
    QFETCH(QString, expected);
    QCOMPARE(guideSummary(XtreamParse::epgListings("{\"epg_listings\":[" + listings + "]}")), expected);
}

// Uses two programmes that touch, the first ending at the second the next one starts. Both must be
// kept.
void TestXtreamParse::epgListingFields()
{
    const QList<Programme> got = XtreamParse::epgListings("{\"epg_listings\":["
        + listing(1700000000, 1700003600, b64(QStringLiteral("News")),
            ",\"description\":\"" + b64(QStringLiteral(" Today's news \n")) + "\",\"has_archive\":\"1\"")
        + ","
        + listing(1700003600, 1700007200, b64(QStringLiteral("Sport")),
            ",\"description\":\"" + b64(QStringLiteral("  ")) + "\"")
        + "]}");
    QCOMPARE(got.size(), 2);
    QCOMPARE(got[0].start, utc(1700000000));
    QCOMPARE(got[0].stop, utc(1700003600));
    QCOMPARE(got[0].title, QStringLiteral("News"));
    // The description is decoded like the title and trimmed, here of a leading space and a
    // trailing line break.
    QCOMPARE(got[0].desc, OptText(QStringLiteral("Today's news")));
    QVERIFY(got[0].hasArchive);
    // A description that decodes to blanks becomes an empty optional.
    QCOMPARE(got[1].desc, OptText());
    QVERIFY(!got[1].hasArchive);
}

void TestXtreamParse::epgListingsShape_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addRow("json null") << QByteArray("null");
    // The entry itself would be valid, but it stands in a bare array and not under epg_listings,
    // so it isn't read.
    QTest::addRow("array") << QByteArray(R"([{"start_timestamp":1,"stop_timestamp":2,"title":"QQ=="}])");
    QTest::addRow("listings not an array") << QByteArray(R"({"epg_listings":{"start_timestamp":1}})");
    QTest::addRow("no listings") << QByteArray(R"({"epg":[]})");
}

void TestXtreamParse::epgListingsShape()
{
    QFETCH(QByteArray, reply);
    QVERIFY(XtreamParse::epgListings(reply).isEmpty());
}

// Three rules meet here: texts with colons, bare numbers, and numbers followed by "min". The
// result is in seconds, and an empty optional stands for anything that isn't a positive duration.
void TestXtreamParse::parseDuration_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptInt64>("expected");
    QTest::addRow("01:30:00") << "01:30:00" << OptInt64(5400);
    // Each piece counts sixty times the one after it and the last is seconds, so "1:30" is 90 and
    // not an hour and a half.
    QTest::addRow("1:30") << "1:30" << OptInt64(90);
    // A bare number below 400 is taken as minutes, from 400 on as seconds. That makes 399 give 399
    // * 60 = 23940, while 400 stays 400.
    QTest::addRow("90") << "90" << OptInt64(5400);
    QTest::addRow("90 min") << "90 min" << OptInt64(5400);
    QTest::addRow("5400") << "5400" << OptInt64(5400);
    QTest::addRow("400") << "400" << OptInt64(400);
    QTest::addRow("399") << "399" << OptInt64(23940);
    // With no colon the leading digits alone are read: 1 minute, 60 seconds. The 30 is lost.
    QTest::addRow("1h30") << "1h30" << OptInt64(60);
    // "min" in any case settles the unit, so 450 means 27000 seconds although the bare number
    // would be read as seconds.
    QTest::addRow("450 MIN") << "\t450 MIN " << OptInt64(27000);
    // " 30" with its space and "x" aren't valid pieces. The other two close up: 1 * 60 + 15 = 75.
    QTest::addRow("bad pieces dropped") << "1: 30:x:15" << OptInt64(75);
    // The colons make the single 2 a number of seconds, where a bare 2 would count as minutes.
    QTest::addRow("empty pieces dropped") << "::2::" << OptInt64(2);
    QTest::addRow("0") << "0" << OptInt64();
    QTest::addRow("00:00") << "00:00" << OptInt64();
    // -1 * 60 + 30 is -30, which isn't a duration.
    QTest::addRow("negative total") << "-1:30" << OptInt64();
    QTest::addRow("no piece") << "a:b" << OptInt64();
    QTest::addRow("abc") << "abc" << OptInt64();
    QTest::addRow("empty") << "" << OptInt64();
    // The number fits in 64 bits but sixty times it doesn't. The result must be empty, not a
    // wrapped value.
    QTest::addRow("minutes overflow") << "999999999999999999 min" << OptInt64();
    QTest::addRow("leading digits overflow") << "99999999999999999999" << OptInt64();
    // The first piece is the largest signed 64-bit value, so multiplying it by 60 overflows.
    QTest::addRow("pieces overflow") << "9223372036854775807:1" << OptInt64();
}

void TestXtreamParse::parseDuration()
{
    QFETCH(QString, text);
    QFETCH(OptInt64, expected);
    QCOMPARE(XtreamParse::parseDuration(text), expected);
}

// An id is recognised by its length of 11 characters. A bare text is tried first as it stands; in
// an address the v parameter comes before the last part of the path.
void TestXtreamParse::youtubeId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptText>("expected");
    const OptText id(QStringLiteral("dQw4w9WgXcQ"));
    QTest::addRow("bare id") << " dQw4w9WgXcQ " << id;
    // With two v parameters the first one counts.
    QTest::addRow("watch address") << "https://www.youtube.com/watch?feature=x&v=dQw4w9WgXcQ&v=abcdefghijk" << id;
    QTest::addRow("short address") << "https://youtu.be/dQw4w9WgXcQ" << id;
    QTest::addRow("embed path") << "https://www.youtube.com/embed/dQw4w9WgXcQ/" << id;
    // "short" has 5 characters and is refused, so the last part of the path is tried and fits.
    QTest::addRow("first v too short, path used") << "https://x.example/dQw4w9WgXcQ?v=short" << id;
    // The characters themselves aren't checked: "v=abcdefghi" has 11 of them and passes as an id.
    QTest::addRow("11 characters with =") << "v=abcdefghi" << OptText(QStringLiteral("v=abcdefghi"));
    // 11 characters but 12 bytes in UTF-8, so a length taken in bytes would refuse it.
    QTest::addRow("accented id counts characters") << "abcdéfghijk" << OptText(QStringLiteral("abcdéfghijk"));
    QTest::addRow("too short") << "dQw4w9WgXc" << OptText();
    // Neither "abc" nor the path part "watch" is 11 characters long.
    QTest::addRow("address without id") << "https://www.youtube.com/watch?v=abc" << OptText();
    QTest::addRow("empty") << "" << OptText();
}

void TestXtreamParse::youtubeId()
{
    QFETCH(QString, text);
    QFETCH(OptText, expected);
    QCOMPARE(XtreamParse::youtubeId(text), expected);
}

// A usable address is trimmed, starts with lower-case http and has at least 11 characters.
// Anything else gives an empty optional, which lets callers move on to their next key.
void TestXtreamParse::validImage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<OptText>("expected");
    QTest::addRow("address") << "http://a.example/p.png" << OptText(QStringLiteral("http://a.example/p.png"));
    QTest::addRow("trimmed") << " \nhttps://a.b/c\t" << OptText(QStringLiteral("https://a.b/c"));
    QTest::addRow("11 characters") << "http://a.bc" << OptText(QStringLiteral("http://a.bc"));
    QTest::addRow("10 characters") << "http://a.b" << OptText();
    // The prefix check is case-sensitive, which the refused icon in the movie rows relies on.
    QTest::addRow("capitals") << "HTTP://a.example/p.png" << OptText();
    QTest::addRow("relative") << "/images/p.png" << OptText();
    // Each e and its accent are two code units but one visible character. The text has 12 units
    // and only 8 characters, so it is too short.
    QTest::addRow("combining marks count once") << QStringLiteral("httpe\u0301e\u0301e\u0301e\u0301") << OptText();
}

void TestXtreamParse::validImage()
{
    QFETCH(QString, text);
    QFETCH(OptText, expected);
    QCOMPARE(XtreamParse::validImage(text), expected);
}

// What follows a marker such as S01E02 becomes the title, stripped of the joiners around it. If
// nothing is left, the whole text is kept, trimmed.
void TestXtreamParse::cleanEpisodeTitle_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::addRow("marker in the middle") << "Show - S01E02 - Pilot"
                                          << "Pilot";
    QTest::addRow("marker alone") << "S01E02"
                                  << "S01E02";
    // The marker is found in lower case, with one-digit seasons and with a space inside. The colon
    // in front and the bar at the end are removed.
    QTest::addRow("lower case with space") << "show s1 e12: The End |"
                                           << "The End";
    QTest::addRow("dots and dashes") << "Show S02E10 · – Finale"
                                     << "Finale";
    // Just joiners follow the marker, so cutting would leave an empty title. The original comes
    // back with its outer spaces removed and its joiners untouched.
    QTest::addRow("only joiners after the marker") << "  Show S01E01 - : | "
                                                   << "Show S01E01 - : |";
    QTest::addRow("no marker, trimmed") << "\t Just a title  "
                                        << "Just a title";
    // A season of three digits isn't accepted as a marker, nor is part of it, so the text stays
    // whole.
    QTest::addRow("three-digit season is no marker") << "S100E01 Title"
                                                     << "S100E01 Title";
}

void TestXtreamParse::cleanEpisodeTitle()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(XtreamParse::cleanEpisodeTitle(text), expected);
}

// The parsers need no window, so a core application is enough and the tests run without a display.
QTEST_GUILESS_MAIN(TestXtreamParse)
#include "tst_xtreamparse.moc"
