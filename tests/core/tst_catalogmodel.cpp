/*
 * Checks the catalogue value types and their helpers: the JSON form of ContentRef, the refs built
 * from channels, episodes, series and movies, text hashing, ids derived from addresses, release
 * years and episode order. Qt Test runs each private slot as a test, and a slot ending in _data
 * fills the table whose rows the slot of the same name fetches one by one. The tests share no
 * state, so they can run alone or in any order.
 */
#include "catalog/contentref.h"
#include "catalog/hash.h"
#include "catalog/ids.h"
#include "catalog/livechannel.h"
#include "catalog/movie.h"
#include "catalog/movieinfo.h"
#include "catalog/series.h"
#include "catalog/seriesdetails.h"

#include <QJsonDocument>
#include <QtTest>

class TestCatalogModel : public QObject
{
    Q_OBJECT

    static QJsonObject parse(const char *json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

private Q_SLOTS:
    void encodesOnlyPresentKeys()
    {
        const ContentRef minimal { QStringLiteral("vod:1"), ContentKind::Movie, QStringLiteral("A") };
        // QJsonObject gives its keys in alphabetical order, so the expected lists must be written
        // in that order too.
        QCOMPARE(minimal.toJson().keys(),
            (QStringList { QStringLiteral("id"), QStringLiteral("kind"), QStringLiteral("name") }));

        LiveChannel ch;
        ch.id = QStringLiteral("live:7");
        ch.name = QStringLiteral("Seven");
        ch.num = 7;
        // Without a category name, the ref must carry no group key at all; the channel number is
        // the only optional one written.
        const QJsonObject json = ch.ref(std::nullopt).toJson();
        QCOMPARE(json.keys(),
            (QStringList {
                QStringLiteral("id"), QStringLiteral("kind"), QStringLiteral("name"), QStringLiteral("num") }));
        QCOMPARE(json.value(QStringLiteral("kind")).toString(), QStringLiteral("live"));
    }

    void decodesStrictly_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("ok");
        // A null optional counts as absent, and an unknown key such as "extra" does not spoil the
        // rest.
        QTest::addRow("nulls and missing optionals") << QByteArray(
            "{\"id\":\"a\",\"kind\":\"episode\",\"name\":\"n\",\"image\":null,\"season\":null,\"extra\":5}")
                                                     << true;
        QTest::addRow("unknown kind") << QByteArray("{\"id\":\"a\",\"kind\":\"radio\",\"name\":\"n\"}") << false;
        QTest::addRow("missing name") << QByteArray("{\"id\":\"a\",\"kind\":\"live\"}") << false;
        // Null is accepted for optional fields only; a required one must hold a value.
        QTest::addRow("null id") << QByteArray("{\"id\":null,\"kind\":\"live\",\"name\":\"n\"}") << false;
        // Types are not converted here: a season sent as "3" refuses the whole object instead of
        // being read as 3.
        QTest::addRow("season as text") << QByteArray(
            "{\"id\":\"a\",\"kind\":\"episode\",\"name\":\"n\",\"season\":\"3\"}")
                                        << false;
        QTest::addRow("url as number") << QByteArray("{\"id\":\"a\",\"kind\":\"other\",\"name\":\"n\",\"url\":3}")
                                       << false;
        QTest::addRow("fractional num") << QByteArray("{\"id\":\"a\",\"kind\":\"live\",\"name\":\"n\",\"num\":1.5}")
                                        << false;
        // The number is whole but above the largest 32-bit int, 2147483647, so it must be refused
        // rather than wrapped.
        QTest::addRow("num beyond int") << QByteArray(
            "{\"id\":\"a\",\"kind\":\"live\",\"name\":\"n\",\"num\":3000000000}")
                                        << false;
        // These two rows lie outside even the 64-bit range, one on each side, so the range has to
        // be checked before a double is cast to an integer.
        QTest::addRow("season beyond 64 bits")
            << QByteArray("{\"id\":\"a\",\"kind\":\"episode\",\"name\":\"n\",\"season\":1e30}") << false;
        QTest::addRow("episode far below")
            << QByteArray("{\"id\":\"a\",\"kind\":\"episode\",\"name\":\"n\",\"episode\":-1e300}") << false;
    }

    void decodesStrictly()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, ok);
        // Only acceptance is compared; roundTrips checks the decoded fields.
        QCOMPARE(ContentRef::fromJson(QJsonDocument::fromJson(json).object()).has_value(), ok);
    }

    void roundTrips()
    {
        ContentRef r { QStringLiteral("ep:9"), ContentKind::Episode, QStringLiteral("S01E02 · X") };
        r.image = QStringLiteral("http://i/x.png");
        r.group = QStringLiteral("G");
        r.ext = QStringLiteral("mkv");
        r.seriesId = QStringLiteral("4");
        r.seriesName = QStringLiteral("Show");
        r.season = 1;
        r.episode = 2;
        r.url = QStringLiteral("http://s/x.mkv");
        r.userAgent = QStringLiteral("UA");
        r.tvgId = QStringLiteral("t");
        // Zero is a present value. Code that tested the number for truth instead of presence would
        // lose it on the way.
        r.num = 0;
        // fromJson gives an optional, so a refused object fails this comparison as well as a
        // changed field does.
        QCOMPARE(ContentRef::fromJson(r.toJson()), std::optional(r));
    }

    void episodeRef()
    {
        Episode e;
        e.id = QStringLiteral("ep:5");
        e.title = QStringLiteral("Pilot");
        e.season = 1;
        e.number = 5;
        e.ext = QStringLiteral("mp4");
        // The episode has no image of its own, so the ref takes the cover passed here. The series
        // name becomes the group.
        const ContentRef r = e.ref(QStringLiteral("42"), QStringLiteral("Show"), QStringLiteral("cover"));
        QCOMPARE(r.name, QStringLiteral("S01E05 \u00B7 Pilot"));
        QCOMPARE(r.image, std::optional(QStringLiteral("cover")));
        QCOMPARE(r.group, std::optional(QStringLiteral("Show")));
        QCOMPARE(r.seriesId, std::optional(QStringLiteral("42")));
        QCOMPARE(r.episode, std::optional(5));
        QCOMPARE(r.ext, std::optional(QStringLiteral("mp4")));
        // Two digits are a minimum width, not a limit: season 1 is written 01, while episode 105
        // keeps its three digits.
        QCOMPARE(Episode::refName(12, 105, QStringLiteral("T")), QStringLiteral("S12E105 \u00B7 T"));
    }

    void seriesAndMovieRefs()
    {
        Series s;
        s.id = QStringLiteral("ser:1");
        s.seriesId = QStringLiteral("1");
        s.name = QStringLiteral("Show");
        const ContentRef sr = s.ref(QStringLiteral("Drama"));
        QCOMPARE(sr.kind, ContentKind::Series);
        QCOMPARE(sr.seriesName, std::optional(QStringLiteral("Show")));
        // A series is not a playable file, so its ref has no extension, unlike that of the movie
        // below.
        QVERIFY(!sr.ext);

        Movie m;
        m.id = QStringLiteral("vod:2");
        m.name = QStringLiteral("Film");
        m.ext = QStringLiteral("mkv");
        const ContentRef mr = m.ref(std::nullopt);
        QCOMPARE(mr.ext, std::optional(QStringLiteral("mkv")));
        QVERIFY(!mr.group && !mr.seriesId);
    }

    void hash_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hex");
        // No byte is mixed in for an empty text, so the result is the start value of 64-bit
        // FNV-1a.
        QTest::addRow("empty") << QString() << QStringLiteral("cbf29ce484222325");
        QTest::addRow("a") << QStringLiteral("a") << QStringLiteral("af63dc4c8601ec8c");
        QTest::addRow("foobar") << QStringLiteral("foobar") << QStringLiteral("85944171f73967e8");
        // Multi-byte UTF-8 is hashed byte by byte.
        QTest::addRow("é") << QStringLiteral(
            "\u00e9") << QStringLiteral("%1").arg(Hash::fnv1a64(QByteArrayView("\xc3\xa9")), 16, 16, QLatin1Char('0'));
    }

    void hash()
    {
        QFETCH(QString, text);
        QFETCH(QString, hex);
        // For the accented row the expected value comes from the byte overload given C3 A9, so
        // this also ties the text overload to UTF-8.
        QCOMPARE(Hash::fnv1a64Hex(text), hex);
        // Leading zeros must be kept, or the ids built from the hash would vary in length.
        QCOMPARE(Hash::fnv1a64Hex(text).size(), 16);
    }

    void fromURL_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("id");
        // Builds the fallback id, "u:" and the hash of the whole address as written. Rows that use
        // it expect the address not to be recognised.
        const auto u = [](const char *a) { return QStringLiteral("u:") + Hash::fnv1a64Hex(QString::fromUtf8(a)); };
        QTest::addRow("live") << QStringLiteral("http://h:8080/live/user/pass/123.ts") << QStringLiteral("live:123");
        QTest::addRow("movie") << QStringLiteral("http://h/movie/user/pass/456.mkv") << QStringLiteral("vod:456");
        QTest::addRow("series") << QStringLiteral("http://h/series/user/pass/789.mp4") << QStringLiteral("ep:789");
        // Three pieces after the host without a kind word are read as live, provided the file has
        // no extension, ts or m3u8.
        QTest::addRow("short live") << QStringLiteral("http://h/user/pass/321") << QStringLiteral("live:321");
        QTest::addRow("short live ts") << QStringLiteral("http://h/user/pass/321.ts") << QStringLiteral("live:321");
        QTest::addRow("short live m3u8") << QStringLiteral("http://h/user/pass/321.m3u8") << QStringLiteral("live:321");
        // The next three rows have the short live shape but miss one condition each: the
        // extension, the scheme, and the lower case of the scheme.
        QTest::addRow("short mp4") << QStringLiteral("http://h/user/pass/321.mp4") << u("http://h/user/pass/321.mp4");
        QTest::addRow("short rtmp") << QStringLiteral("rtmp://h/user/pass/321") << u("rtmp://h/user/pass/321");
        QTest::addRow("upper scheme") << QStringLiteral("HTTP://h/user/pass/321") << u("HTTP://h/user/pass/321");
        // One character that is not a digit is enough to refuse the number; 12 is not taken from
        // "12a".
        QTest::addRow("not digits") << QStringLiteral("http://h/live/user/pass/12a.ts")
                                    << u("http://h/live/user/pass/12a.ts");
        QTest::addRow("query ignored") << QStringLiteral("http://h/live/user/pass/5.ts?token=x")
                                       << QStringLiteral("live:5");
        // The kind word is matched with its case, so "Live" is not recognised and the address is
        // hashed.
        QTest::addRow("upper Live") << QStringLiteral("http://h/Live/user/pass/5.ts")
                                    << u("http://h/Live/user/pass/5.ts");
        QTest::addRow("trailing slash") << QStringLiteral("http://h/live/user/pass/") << u("http://h/live/user/pass/");
        // With only three pieces and no http scheme, neither the long form nor the short live form
        // applies.
        QTest::addRow("three pieces") << QStringLiteral("live/a/5") << u("live/a/5");
        // The kind's word is read from four pieces up, wherever the address starts.
        QTest::addRow("four pieces") << QStringLiteral("live/u/p/7.ts") << QStringLiteral("live:7");
        QTest::addRow("five pieces, no scheme") << QStringLiteral("host/live/u/p/7.ts") << QStringLiteral("live:7");
        QTest::addRow("five pieces, movie") << QStringLiteral("host/movie/u/p/8.mkv") << QStringLiteral("vod:8");
        // The query is ignored when a number is read but is part of the hash, so these two
        // addresses must get different ids.
        QTest::addRow("query only differs a")
            << QStringLiteral("http://h/x/stream.m3u8?a=1") << u("http://h/x/stream.m3u8?a=1");
        QTest::addRow("query only differs b")
            << QStringLiteral("http://h/x/stream.m3u8?a=2") << u("http://h/x/stream.m3u8?a=2");
        // The dots in front of the file name are skipped before its extension is cut: "..5.ts"
        // leaves "5.ts", then "5".
        QTest::addRow("leading dots of the file skipped")
            << QStringLiteral("http://h/live/u/p/..5.ts") << QStringLiteral("live:5");
        QTest::addRow("short live after leading dot")
            << QStringLiteral("http://h/u/p/.5.ts") << QStringLiteral("live:5");
        // Question marks at the very start do not begin a query. They are skipped, and the query
        // is cut at the next one, which leaves the number 9.
        QTest::addRow("leading question marks skipped")
            << QStringLiteral("??http://h/u/p/9?x=1") << QStringLiteral("live:9");
        QTest::addRow("leading question mark, no query")
            << QStringLiteral("?http://h/u/p/9") << QStringLiteral("live:9");
        QTest::addRow("only dots") << QStringLiteral("http://h/live/u/p/..") << u("http://h/live/u/p/..");
        // Neither case nor the space is normalised before hashing, so a change there would alter
        // the ids of such addresses.
        QTest::addRow("raw text hashed") << QStringLiteral("HTTP://Host/A B") << u("HTTP://Host/A B");
    }

    void fromURL()
    {
        QFETCH(QString, address);
        QFETCH(QString, id);
        QCOMPARE(Ids::fromURL(address), id);
    }

    void numericPart_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("part");
        QTest::addColumn<bool>("present");
        // The part is returned as text, not as a number, so its leading zeros survive.
        QTest::addRow("leading zeros") << QStringLiteral("live:0123") << QStringLiteral("0123") << true;
        QTest::addRow("empty key") << QStringLiteral("live:") << QString() << false;
        QTest::addRow("letters") << QStringLiteral("vod:12a") << QString() << false;
        QTest::addRow("two colons") << QStringLiteral("a:b:1") << QString() << false;
        QTest::addRow("no colon") << QStringLiteral("123") << QString() << false;
        QTest::addRow("demo") << QStringLiteral("demo:film") << QString() << false;
        // The prefix is not looked at: a hash that happens to hold digits only is also returned as
        // a numeric part.
        QTest::addRow("hash all digits") << QStringLiteral("u:1234567890123456") << QStringLiteral("1234567890123456")
                                         << true;
    }

    void numericPart()
    {
        QFETCH(QString, id);
        QFETCH(QString, part);
        QFETCH(bool, present);
        const auto got = Ids::numericPart(id);
        QCOMPARE(got.has_value(), present);
        // An absent part has nothing to dereference, so the text is compared only for rows that
        // expect one.
        if (present)
            QCOMPARE(*got, part);
    }

    void movieInfoYear_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("year");
        QTest::addRow("iso") << QStringLiteral("2012-09-26") << 2012;
        QTest::addRow("last of the range") << QStringLiteral("2100-12-31") << 2100;
        QTest::addRow("too late") << QStringLiteral("2101-01-01") << 0;
        QTest::addRow("1900") << QStringLiteral("1900") << 1900;
        // The year is read from the first four characters, here "12-0", which is no number even
        // though a year follows later.
        QTest::addRow("day first") << QStringLiteral("12-09-2012") << 0;
        QTest::addRow("short") << QStringLiteral("201") << 0;
        // Four characters long, but the space is not trimmed away or read as a digit.
        QTest::addRow("spaces") << QStringLiteral(" 201") << 0;
    }

    void movieInfoYear()
    {
        QFETCH(QString, date);
        QFETCH(int, year);
        MovieInfo info;
        info.releaseDate = date;
        // Zero stands for an absent year in the table. It lies outside the accepted range of 1900
        // to 2100, so it cannot hide a real result.
        QCOMPARE(info.year().value_or(0), year);
        // An info without a release date must give no year either.
        QVERIFY(!MovieInfo {}.year());
    }

    void allEpisodesInSeasonOrder()
    {
        const auto ep = [](const char *id) {
            Episode e;
            e.id = QString::fromLatin1(id);
            return e;
        };
        SeriesDetails d;
        // The seasons are filled in the order 2, 0, 1 to show that the result follows their
        // numbers. Season 0 comes first, and "a" stays before "b" within season 2.
        d.seasons[2] = { ep("a"), ep("b") };
        d.seasons[0] = { ep("c") };
        d.seasons[1] = { ep("d") };
        QStringList ids;
        for (const Episode &e : d.allEpisodes())
            ids << e.id;
        QCOMPARE(
            ids, (QStringList { QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("b") }));
    }
};

// Runs the tests with a QCoreApplication, without a display. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file, and it must come after that class.
QTEST_GUILESS_MAIN(TestCatalogModel)
#include "tst_catalogmodel.moc"
