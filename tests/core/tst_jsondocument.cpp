#include "testsupport.h"
#include "xtream/xtreamlists.h"
#include "xtream/xtreamparse.h"
#include "json/jsondocument.h"
#include "json/jsonpieces.h"
#include "json/lenient.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <limits>
#include <random>

namespace
{

// What Qt's reader makes of the text: the reading replies always had.
std::optional<QJsonArray> qtArray(const QByteArray &text)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.startsWith(bom) ? text.sliced(3) : text, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return doc.isArray() ? std::optional(doc.array()) : QJsonArray();
}

QStringList texts(const JsonDocument &doc)
{
    QStringList out;
    const simdjson::dom::array array = doc.root().get_array().value_unsafe();
    for (const JsonDocument::Element e : array)
        out.append(Lenient::str(Lenient::Value(e)).value_or(QStringLiteral("<absent>")));
    return out;
}

QStringList texts(const QJsonArray &array)
{
    QStringList out;
    for (const QJsonValue &v : array)
        out.append(Lenient::str(v).value_or(QStringLiteral("<absent>")));
    return out;
}

// A name as panels write them: prefixes, brackets, years, qualities, accents, stray spaces.
QString clutteredName(std::mt19937 &random)
{
    static const QStringList pieces = { QStringLiteral("FR - "), QStringLiteral("|EN| "), QStringLiteral("[4K] "),
        QStringLiteral("Le Film"), QStringLiteral("Éléphant"), QStringLiteral(" (2019)"), QStringLiteral(" 1080p"),
        QStringLiteral(" [MULTI]"), QStringLiteral(" S01E02"), QStringLiteral("  "), QStringLiteral("ＦＵＬＬ"),
        QStringLiteral(" (VOSTFR"), QStringLiteral(" HEVC"), QStringLiteral("\u00a0"), QStringLiteral("Ça"),
        QStringLiteral(" - 2001 - "), QStringLiteral("TV: "), QStringLiteral("★"), QStringLiteral("x") };
    QString name;
    const int count = int(random() % 6);
    for (int i = 0; i < count; ++i)
        name += pieces[int(random() % pieces.size())];
    return name;
}

QByteArray jsonString(const QString &text)
{
    return QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact).sliced(1).chopped(1);
}

// A list reply of count objects; some entries are junk or lack their id.
QByteArray generatedList(int count, std::mt19937 &random)
{
    QByteArray out = "[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        switch (random() % 40) {
        case 0:
            out += "\"junk\"";
            continue;
        case 1:
            out += R"({"name":"no id"})";
            continue;
        default:
            break;
        }
        const QByteArray id = QByteArray::number(quint64(random()) * 4099 + quint64(i));
        out += "{\"stream_id\":" + (random() % 2 ? id : '"' + id + '"') + ",\"series_id\":" + id
            + ",\"num\":" + QByteArray::number(i) + ",\"name\":" + jsonString(clutteredName(random))
            + ",\"stream_icon\":\"http://img.example/" + id + ".jpg\",\"rating\":\""
            + QByteArray::number(random() % 100) + "\",\"added\":" + QByteArray::number(1600000000 + i)
            + ",\"category_id\":\"" + QByteArray::number(random() % 9)
            + "\",\"tv_archive\":" + QByteArray::number(random() % 2)
            + ",\"tv_archive_duration\":3,\"releaseDate\":\"20" + QByteArray::number(10 + random() % 15) + "-01-01\"}";
    }
    return out + "]";
}

} // namespace

class TestJsonDocument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Exactly the replies Qt's reader took are valid, and their values read the same; integers
    // keep their digits and lone surrogates become U+FFFD.
    void sameAsQt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("expected"); // empty: what the Qt reading gives
        const QStringList qt;
        QTest::addRow("plain") << QByteArray(R"([1, "a", true, null, 7.5, 3.0, -0, 1e3, {"a":1}, [2]])") << qt;
        QTest::addRow("byte order mark") << QByteArray("\xEF\xBB\xBF[\"a\"]") << qt;
        QTest::addRow("escapes") << QByteArray(R"(["\/\u00e9\ud83d\ude00\n x ", "\u0000"])") << qt;
        QTest::addRow("raw tab and control in strings") << QByteArray("[\"a\tb\", \"c\x01\"]") << qt;
        QTest::addRow("lax numbers") << QByteArray("[1., .5, -.5, 1.e2]") << qt;
        QTest::addRow("integers beyond 53 bits keep their digits")
            << QByteArray("[9007199254740993, 9007199254740992, -9223372036854775808, 18446744073709551615]")
            << QStringList { QStringLiteral("9007199254740993"), QStringLiteral("9007199254740992"),
                   QStringLiteral("-9223372036854775808"), QStringLiteral("18446744073709551615") };
        QTest::addRow("integers beyond 64 bits keep their digits")
            << QByteArray(R"([99999999999999999999, -9223372036854775809, "\ud800"])")
            << QStringList { QStringLiteral("99999999999999999999"), QStringLiteral("-9223372036854775809"),
                   QStringLiteral("\ufffd") };
        QTest::addRow("lone surrogates") << QByteArray(R"(["a\udc00", "\ud800\u0041", "\uD83D\uDE00"])")
                                         << QStringList { QStringLiteral("a\ufffd"), QStringLiteral("\ufffdA"),
                                                QStringLiteral("\U0001F600") };
        QTest::addRow("duplicate keys") << QByteArray(R"({"a":1,"a":2})") << qt;
        for (const char *bad : { "", "[", "[1,]", "{\"a\":1,}", "[1 2]", "[1]x", "[tru]", "[01]", "[+1]", "[NaN]",
                 "[1e400]", "[\"\xC0\x80\"]", "[\"\xED\xA0\x80\"]", "[\"\xFF\"]", "<html>403</html>", "[\"\\x\"]",
                 "[\"a]", "[\"\\x\\'\"]", "[\"\\u12G4\"]", "[\"\\\x01\"]" })
            QTest::addRow("odd: %s", bad) << QByteArray(bad) << qt;
        QTest::addRow("too deep") << QByteArray(1100, '[') + QByteArray(1100, ']') << qt;
        QTest::addRow("deep but allowed") << QByteArray(500, '[') + QByteArray(500, ']') << qt;
    }

    void sameAsQt()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        const auto qt = qtArray(text);
        const JsonDocument doc = JsonDocument::parse(text);
        QCOMPARE(doc.isValid(), qt.has_value());
        if (!qt || !doc.isArray())
            return;
        QCOMPARE(texts(doc), expected.isEmpty() ? texts(*qt) : expected);
    }

    // The fault: two channels whose ids differ beyond 2^53 kept apart.
    void idsBeyondDoublePrecision()
    {
        const QList<LiveChannel> got
            = XtreamParse::liveStreams(R"([{"stream_id":9007199254740993},{"stream_id":9007199254740992}])");
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0].id, QStringLiteral("live:9007199254740993"));
        QCOMPARE(got[1].id, QStringLiteral("live:9007199254740992"));
    }

    // Lists built in parallel chunks equal the one-chunk build, whatever the chunk size.
    void parallelMatchesOneChunk_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qsizetype>("chunkItems");
        std::mt19937 random(26);
        for (int round = 0; round < 4; ++round) {
            const int count = 500 + int(random() % 3000);
            const qsizetype chunk = 1 + qsizetype(random() % 300);
            QTest::addRow("generated %d, chunks of %lld", count, qlonglong(chunk))
                << generatedList(count, random) << chunk;
        }
        if (!TestSupport::realRows())
            return;
        const QDir xtream(TestSupport::realData(QStringLiteral("xtream")));
        for (const QString &name : { QStringLiteral("get_live_streams.json"), QStringLiteral("get_vod_streams.json"),
                 QStringLiteral("get_series_list.json") }) {
            QFile file(xtream.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::addRow("real %s", qPrintable(name)) << file.readAll() << qsizetype(1);
        }
    }

    void parallelMatchesOneChunk()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qsizetype, chunkItems);
        constexpr qsizetype one = std::numeric_limits<qsizetype>::max() / 4;
        const QList<Movie> movies = XtreamLists::vodStreams(reply, chunkItems);
        const QList<Series> series = XtreamLists::series(reply, chunkItems);
        QCOMPARE(movies, XtreamLists::vodStreams(reply, one));
        QCOMPARE(XtreamLists::liveStreams(reply, chunkItems), XtreamLists::liveStreams(reply, one));
        QCOMPARE(series, XtreamLists::series(reply, one));
        QVERIFY(!movies.isEmpty() || !series.isEmpty());
    }

    // A large reply is cut between objects and parsed a piece at a time; pieces the cut gets wrong,
    // replies that are not strict JSON or not whole, and arrays of other values give exactly what
    // the whole reply gives.
    void piecesMatchWholeReply_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<qsizetype>("pieceBytes");
        std::mt19937 random(2026);
        for (int round = 0; round < 4; ++round) {
            const int count = 300 + int(random() % 2000);
            const qsizetype bytes = 1 + qsizetype(random() % 3000);
            QTest::addRow("generated %d, pieces of %lld bytes", count, qlonglong(bytes))
                << generatedList(count, random) << bytes;
        }
        const QByteArray a = "{\"stream_id\":1,\"series_id\":1,\"name\":\"A\"}";
        const QByteArray b = "{\"stream_id\":2,\"series_id\":2,\"name\":\"B (2019)\",\"category_id\":\"4\"}";
        const auto row
            = [](const char *name, const QByteArray &reply) { QTest::addRow("%s", name) << reply << qsizetype(1); };
        row("spaces, line breaks and a byte order mark", "\xEF\xBB\xBF \n[ " + a + " ,\r\n\t" + b + " ] \n");
        row("junk elements between objects", "[\"junk\"," + a + ",3,null," + b + ",[]," + a + "]");
        row("a cut inside a string", "[" + a + ",{\"stream_id\":3,\"name\":\"x},{y\"}," + b + "]");
        row("a cut inside a nested array", "[" + a + ",{\"stream_id\":3,\"x\":[{\"a\":1},{\"b\":2}]}," + b + "]");
        row("raw tab in a later string", "[" + a + ",{\"stream_id\":3,\"name\":\"a\tb\"}]");
        row("lax number in a later object", "[" + a + ",{\"stream_id\":3,\"rating\":1.}]");
        row("integer beyond 64 bits", "[" + a + ",{\"stream_id\":99999999999999999999}]");
        row("lone surrogate", "[" + a + ",{\"stream_id\":3,\"name\":\"\\ud800\"}]");
        row("invalid UTF-8 in a later object", "[" + a + ",{\"stream_id\":3,\"name\":\"\xFF\"}]");
        row("text after the array", "[" + a + "," + b + "]x");
        row("trailing comma", "[" + a + "," + b + ",]");
        row("empty element", "[" + a + ",," + b + "]");
        row("unclosed array", "[" + a + "," + b);
        row("an object around the list", "{\"list\":[" + a + "," + b + "]}");
        row("duplicate keys", "[" + a + ",{\"stream_id\":3,\"stream_id\":4}]");
        row("objects with a broken end", "[" + a + "," + b + ",{\"stream_id\":3,\"name\":\"x\"]");
        row("raw line break in a plot", "[" + a + ",{\"series_id\":3,\"plot\":\"one\ntwo\"}," + b + "]");
        row("values that are not objects", "[1, \"x\" ,null,true,[],[" + a + "],2.5,{}]");
        row("arrays of objects", "[[" + a + "," + b + "],[" + a + "]]");
        row("brackets, commas and escaped quotes in a string",
            "[" + a + ",{\"stream_id\":3,\"name\":\"x\\\"],[{\\\\\"}," + b + "]");
        row("an object closed by a bracket", "[" + a + ",{\"stream_id\":3]," + b + "]");
        row("a bracket after the end", "[" + a + "," + b + "]]");
        row("nothing between the brackets", " [ \n ] ");
        row("a comma first", "[," + a + "]");
        row("a string never closed", "[" + a + ",\"x]");
        row("two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBF[" + a + "," + b + "]");
        row("two byte order marks and numbers", "\xEF\xBB\xBF\xEF\xBB\xBF[1,2]");
        row("categories, an id repeated in a later piece and a raw tab",
            R"([{"category_id":"1","category_name":"A"},{"category_id":2,"category_name":"B	C"},)"
            R"({"category_id":"1","category_name":"D"},{"category_id":"2","category_name":"E"}])");
    }

    void piecesMatchWholeReply()
    {
        QFETCH(QByteArray, reply);
        QFETCH(qsizetype, pieceBytes);
        constexpr qsizetype one = std::numeric_limits<qsizetype>::max() / 4;
        QCOMPARE(XtreamLists::vodStreams(reply, one, pieceBytes), XtreamLists::vodStreams(reply, one));
        QCOMPARE(XtreamLists::liveStreams(reply, one, pieceBytes), XtreamLists::liveStreams(reply, one));
        QCOMPARE(XtreamLists::series(reply, one, pieceBytes), XtreamLists::series(reply, one));
        QCOMPARE(XtreamLists::categories(reply, pieceBytes), XtreamLists::categories(reply, 0));
        // The shape check judged a piece at a time says what Qt's reader says of the whole.
        QJsonParseError error;
        const QJsonDocument whole
            = QJsonDocument::fromJson(JsonDocument::withoutByteOrderMark(reply).toByteArray(), &error);
        QCOMPARE(JsonPieces::isArray(JsonDocument::withoutByteOrderMark(reply), pieceBytes),
            error.error == QJsonParseError::NoError && whole.isArray());
    }

    // Items hold each id once and share the values that repeat from item to item: the provider's
    // id is the end of the item's id (still followed by a zero), equal category ids and badge
    // lists are one buffer.
    void itemsShareTheirTexts()
    {
        constexpr qsizetype one = std::numeric_limits<qsizetype>::max() / 4;
        const QByteArray reply = "[{\"stream_id\":7,\"series_id\":7,\"name\":\"Film 4K\",\"category_id\":\"3\"},"
                                 "{\"stream_id\":\"8\",\"series_id\":8,\"name\":\"Autre 4K\",\"category_id\":\"3\"}]";
        const auto sharesEnd = [](const QString &id, const QString &part) {
            return part.constData() + part.size() == id.constData() + id.size() && part.utf16()[part.size()] == 0;
        };
        const QList<Movie> movies = XtreamLists::vodStreams(reply, one);
        QCOMPARE(movies.size(), 2);
        for (const Movie &m : movies)
            QVERIFY(sharesEnd(m.id, *m.streamId));
        QCOMPARE(movies[0].categoryId.constData(), movies[1].categoryId.constData());
        QCOMPARE(movies[0].badges.constData(), movies[1].badges.constData());
        for (const LiveChannel &c : XtreamLists::liveStreams(reply, one))
            QVERIFY(sharesEnd(c.id, *c.streamId));
        for (const Series &series : XtreamLists::series(reply, one))
            QVERIFY(sharesEnd(series.id, series.seriesId));
    }

    // Cuts fall only between an object's end and the next object's start, about pieceBytes apart.
    void cutBetweenObjects_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("pieceBytes");
        QTest::addColumn<QList<QByteArray>>("pieces");
        using Pieces = QList<QByteArray>;
        QTest::addRow("every object") << QByteArray(" [ {\"a\":1} , {\"b\":[2]},{} ] ") << qsizetype(1)
                                      << Pieces { "{\"a\":1}", "{\"b\":[2]}", "{}" };
        QTest::addRow("about ten bytes") << QByteArray("[{\"a\":1},{\"b\":2},{\"c\":3},{\"d\":4}]") << qsizetype(10)
                                         << Pieces { "{\"a\":1},{\"b\":2}", "{\"c\":3},{\"d\":4}" };
        QTest::addRow("not between objects") << QByteArray("[1,{\"a\":1},{\"b\":2},\"x\"]") << qsizetype(1)
                                             << Pieces { "1,{\"a\":1}", "{\"b\":2},\"x\"" };
        QTest::addRow("one piece") << QByteArray("[{\"a\":1},{\"b\":2}]") << qsizetype(100) << Pieces();
        QTest::addRow("no array") << QByteArray("{\"a\":{\"b\":1},\"c\":{\"d\":2}}") << qsizetype(1) << Pieces();
        QTest::addRow("not closed") << QByteArray("[{\"a\":1},{\"b\":2}") << qsizetype(1) << Pieces();
    }

    void cutBetweenObjects()
    {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, pieceBytes);
        QFETCH(QList<QByteArray>, pieces);
        QList<QByteArray> got;
        for (const JsonPieces::Piece piece : JsonPieces::cut(text, pieceBytes))
            got.append(text.sliced(piece.begin, piece.end - piece.begin));
        QCOMPARE(got, pieces);
    }
};

QTEST_GUILESS_MAIN(TestJsonDocument)
#include "tst_jsondocument.moc"
