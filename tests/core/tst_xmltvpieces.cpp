/*
 * Checks that an XMLTV guide read in pieces gives the same result as one read by a single parser.
 * Seeded random generators build guides as raw bytes, XMLTV::read takes them through a device, and
 * describe flattens the reading into lines that can be compared. The expected value is not written
 * out: it is the same guide read with a piece size of 0. Another test drives the filter and the
 * piece parser directly to count joined pieces, since a reading alone does not show which path was
 * taken. The last one fills the global thread pool with readers.
 */
#include "testhttpserver.h"
#include "testsupport.h"
#include "trickledevice.h"
#include "xmltv/pieceparser.h"
#include "xmltv/programmefilter.h"
#include "xmltv/xmltv.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QRegularExpression>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <random>

using namespace Qt::StringLiterals;

namespace
{

// Centre of the generated programmes' dates and the instant the generated rows are read at. Being
// fixed, it keeps the time window independent of the clock.
const QDateTime now = QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC);

// Writes one instant in one of three forms, picked at random. Noon becomes 20240315120000 +0000,
// or 20240315130000 +01:00 with the clock moved an hour ahead to match its offset, or 202403151200
// with neither seconds nor offset. The short form loses nothing here, as the generated times fall
// on whole minutes.
QByteArray stamp(const QDateTime &t, std::mt19937 &random)
{
    switch (random() % 3) {
    case 0:
        return t.toString(u"yyyyMMddHHmmss"_s).toLatin1() + " +0000";
    case 1:
        return t.addSecs(3600).toString(u"yyyyMMddHHmmss"_s).toLatin1() + " +01:00";
    default:
        return t.toString(u"yyyyMMddHHmm"_s).toLatin1();
    }
}

QByteArray programme(std::mt19937 &random, const QByteArray &title)
{
    const QByteArray channel = "c" + QByteArray::number(random() % 8);
    // Steps of five minutes from two days before now: a draw of 0 gives 13 March 12:00 and the
    // largest, 1151, gives 17 March 11:55.
    const QDateTime start = now.addSecs(qint64(random() % (4 * 24 * 12)) * 300 - 2 * 24 * 3600);
    QByteArray p = "<programme channel=\"" + channel + "\" start=\"" + stamp(start, random) + '"';
    // About one programme in six gets no stop. The others last 0 to 240 minutes, so a stop equal
    // to its start can occur, and the stop may be written in another form than the start.
    if (random() % 6 != 0)
        p += " stop=\"" + stamp(start.addSecs(qint64(random() % 25) * 600), random) + '"';
    // No newline follows a self-closing programme, so the next item begins right after its last
    // byte.
    if (random() % 25 == 0)
        return p + "/>";
    p += ">\n  <title lang=\"fr\">" + title + "</title>\n";
    if (random() % 2)
        p += "  <desc>Une description &amp; des d\xC3\xA9tails.</desc>\n";
    if (random() % 4 == 0)
        p += "  <credits><actor>A</actor></credits>\n";
    return p + "</programme>\n";
}

// A guide with what makes cutting it hard: programmes in comments, instructions and CDATA
// sections, self-closing and title-less programmes, channels between programmes, unwanted
// channels the filter drops, stop-less programmes on both sides of the window, and programmes out
// of order; with nested, some programmes inside other elements too.
QByteArray generatedGuide(std::mt19937 &random, int count, const QByteArray &prolog, bool nested = false)
{
    // Titles go in as raw XML. The CDATA one holds an end tag and a start tag that are plain text,
    // so searching the bytes for tags without tracking CDATA would cut in the wrong place. Empty
    // and blank titles are there beside entities and character references.
    static const char *titles[] = { "Journal", "Tom &amp; Jerry", "<![CDATA[</programme><programme channel=\"c0\">]]>",
        "", "  ", "M\xC3\xA9t\xC3\xA9o", "Film &#233;t&#xE9;" };
    QByteArray out = prolog;
    for (int i = 0; i < count; ++i) {
        // Four of the 24 draws give special items; the other 20 give a programme with one of the
        // titles above.
        switch (random() % 24) {
        case 0:
            out += "<channel id=\"c" + QByteArray::number(random() % 8)
                + "\"><display-name>C</display-name></channel>\n";
            break;
        case 1:
            out += "<!-- " + programme(random, "In a comment") + " -->\n";
            break;
        case 2:
            // The instruction holds a > before its closing ?>, so it does not end at the first >.
            // It also brings a CRLF line end into the guide.
            out += "<?note <programme channel='c0' start='20240315120000'>?>\r\n";
            break;
        case 3:
            out += nested ? "<x-group>" + programme(random, "Grouped") + "</x-group>\n"
                          : programme(random, "Not grouped");
            break;
        default:
            out += programme(random, titles[random() % std::size(titles)]);
            break;
        }
    }
    // Closes the root that the prolog left open. Rows with another root replace this end tag
    // afterwards.
    return out + "</tv>\n";
}

// One line per programme, channels in name order, then whether the document held guide items.
QStringList describe(const XMLTV::Reading &reading)
{
    // Sorted so that the order in which the guide returns its keys cannot make equal readings
    // differ. Programmes within a channel keep their order, so a difference there does show.
    QStringList channels = reading.guide.keys();
    channels.sort();
    QStringList out;
    for (const QString &channel : channels) {
        for (const Programme &p : reading.guide.value(channel)) {
            // A missing description becomes a dash, which keeps it apart from one that is present
            // but empty.
            out << QStringList { channel, p.start.toString(Qt::ISODate), p.stop.toString(Qt::ISODate), p.title,
                p.desc.value_or(u"-"_s) }
                       .join(u'|');
        }
    }
    return out << (reading.heldGuideItems ? u"held"_s : u"not held"_s);
}

// Reads doc through a TrickleDevice. The tests pass a pieceBytes of 0 for the one-parser reading
// that the others are compared with, and the same seed for both.
XMLTV::Reading readInPieces(
    const QByteArray &doc, const QSet<QString> &wanted, const QDateTime &at, qsizetype pieceBytes, unsigned seed)
{
    TrickleDevice device(doc, 300, seed);
    return XMLTV::read(device, wanted, at, pieceBytes);
}

const QByteArray plainProlog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE tv SYSTEM \"xmltv.dtd\">\n<tv "
                               "generator-info-name=\"t\">\n";

// Repeated ids collapse here, which matters for the real files, where the list gets one id per
// channel attribute.
QSet<QString> channels(const QStringList &ids)
{
    return QSet<QString>(ids.cbegin(), ids.cend());
}

} // namespace

class TestXMLTVPieces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Parsed in pieces side by side, a document gives what one parser gives, whatever it holds
    // and wherever it breaks.
    void piecesMatchOneParser_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QDateTime>("at");

        // Generated programmes use c0 to c7, so the first list leaves half of the channels
        // unwanted and the second leaves none.
        const QStringList some { u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s };
        const QStringList all = some + QStringList { u"c4"_s, u"c5"_s, u"c6"_s, u"c7"_s };
        std::mt19937 random(2026);
        const QByteArray prologs[]
            = { plainProlog, "\xEF\xBB\xBF<?xml version='1.0'?><!-- a <programme channel=\"c0\"> --><tv>",
                  "<tv\r\n source-info-name=\"x > y\">" };
        // Taking the prolog by round % 3 and the channel list by round % 2 makes six rounds cover
        // each pairing once: round 1 has the second prolog with all channels, round 4 the same
        // prolog with some.
        for (int round = 0; round < 6; ++round) {
            const int count = 20 + int(random() % 600);
            const QByteArray doc = generatedGuide(random, count, prologs[round % 3]);
            QTest::addRow("generated %d, %d programmes", round, count) << doc << (round % 2 ? all : some) << now;
        }
        const QByteArray doc = generatedGuide(random, 800, plainProlog);
        // Offset of the first programme tag text at or past half the guide. Rows that insert
        // something there work on a copy, because insert changes its array and later rows still
        // need doc.
        const qsizetype middle = doc.indexOf("<programme", doc.size() / 2);
        QTest::addRow("truncated in the middle") << doc.first(doc.size() / 2) << some << now;
        QTest::addRow("broken in the middle") << QByteArray(doc).insert(middle, "<broken <<") << all << now;
        // No generated programme is on c9, so this row turns on the last line of describe: both
        // ways of reading must agree on whether guide items were held.
        QTest::addRow("broken at the start, unwanted programmes after") << QByteArray(
            plainProlog + "<oops <</oops>" + programme(random, "Dropped") + generatedGuide(random, 300, {}))
                                                                        << QStringList { u"c9"_s } << now;
        QTest::addRow("root element closed in the middle") << QByteArray(doc).insert(middle, "</tv>\n") << some << now;
        // The entity's replacement text is itself a programme, used once after the root tag and
        // once at the head of the generated part. Its tag is spelled out in the declaration, while
        // the places where it counts show just the reference.
        QTest::addRow("internal subset")
            << "<?xml version=\"1.0\"?><!DOCTYPE tv [<!ENTITY p \"<programme channel='c0' start='20240315100000' "
               "stop='20240315110000'><title>P</title></programme>\">]><tv>&p;"
                + generatedGuide(random, 300, "&p;")
            << some << now;
        // Turns each two-byte UTF-8 é into the single byte E9, to match the declared encoding.
        QByteArray latin1 = generatedGuide(random, 300, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tv>");
        QTest::addRow("ISO-8859-1") << latin1.replace("\xC3\xA9", "\xE9") << some << now;
        // Byte 80 is the euro sign in windows-1252 but a control character in ISO-8859-1, so
        // mistaking one encoding for the other would change the text.
        QByteArray windows = generatedGuide(random, 300, "<?xml version=\"1.0\" encoding=\"windows-1252\"?><tv>");
        QTest::addRow("windows-1252") << windows.replace("\xC3\xA9", "\x80") << some << now;
        // The size counts 16-bit units, hence the doubling to get bytes after the two-byte order
        // mark.
        const QString text = QString::fromUtf8(generatedGuide(random, 100, "<tv>"));
        QTest::addRow("UTF-16") << QByteArray("\xFF\xFE")
                + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2)
                                << some << now;
        QTest::addRow("another root") << generatedGuide(random, 200, "<guide>").replace("</tv>", "</guide>") << some
                                      << now;
        QTest::addRow("programmes inside other elements")
            << generatedGuide(random, 400, plainProlog, true) << some << now;
        QTest::addRow("all programmes inside another element")
            << generatedGuide(random, 200, "<tv><x-all>").replace("</tv>", "</x-all></tv>") << some << now;
        const QByteArray compressed = TestHttpServer::gzip(doc);
        QTest::addRow("gzip") << compressed << all << now;
        QTest::addRow("gzip broken in the middle")
            << TestHttpServer::gzip(QByteArray(doc).insert(middle, "<broken <<")) << all << now;
        QTest::addRow("gzip truncated") << compressed.first(compressed.size() / 2) << all << now;

        // Rows from guides on disk are added just when TestSupport asks for them.
        if (TestSupport::realRows()) {
            const QDir dir(TestSupport::realData(u"xmltv"_s));
            static const QRegularExpression channelAttribute(u"channel=\"([^\"]*)\""_s);
            static const QRegularExpression startAttribute(u"start=\"(\\d{12})"_s);
            for (const QString &name : dir.entryList({ u"*.xml"_s }, QDir::Files)) {
                QFile file(dir.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QByteArray bytes = file.readAll();
                const QString text = QString::fromUtf8(bytes);
                QStringList ids;
                for (const QRegularExpressionMatch &m : channelAttribute.globalMatch(text))
                    ids << m.captured(1);
                // Places the reading an hour after the first start found, so that the window lies
                // over the file's own dates. The twelve digits carry no offset and are taken as
                // local time before the change to UTC.
                const QRegularExpressionMatch first = startAttribute.match(text);
                const QDateTime at = first.hasMatch()
                    ? QDateTime::fromString(first.captured(1), u"yyyyMMddHHmm"_s).toUTC().addSecs(3600)
                    : now;
                QTest::addRow("real %s", qPrintable(name)) << bytes << ids << at;
                QTest::addRow("real %s, truncated", qPrintable(name)) << bytes.first(bytes.size() * 2 / 3) << ids << at;
            }
        }
    }

    void piecesMatchOneParser()
    {
        QFETCH(QByteArray, doc);
        QFETCH(QStringList, wanted);
        QFETCH(QDateTime, at);
        // Each seed gets its own reference reading, then four piece sizes, from one byte up to
        // 4096: twelve comparisons a row.
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const QStringList one = describe(readInPieces(doc, channels(wanted), at, 0, seed));
            for (const qsizetype pieceBytes : { 1, 64, 700, 4096 })
                QCOMPARE(describe(readInPieces(doc, channels(wanted), at, pieceBytes, seed)), one);
        }
    }

    // Pieces are parsed on their own only where the cut is safe; elsewhere one parser reads on.
    void cutsOnlyWhereSafe_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<bool>("inPieces");
        std::mt19937 random(7);
        QTest::addRow("guide") << generatedGuide(random, 400, plainProlog) << true;
        QTest::addRow("internal subset") << generatedGuide(random, 400, "<!DOCTYPE tv [<!ENTITY e \"E\">]><tv>")
                                         << false;
        QTest::addRow("another root") << generatedGuide(random, 400, "<guide>").replace("</tv>", "</guide>") << false;
        // The bytes stay ASCII and just the declaration names an EBCDIC code page, so it is the
        // declared name that must keep the guide in one parser.
        QTest::addRow("encoding not ASCII-based")
            << generatedGuide(random, 400, "<?xml version=\"1.0\" encoding=\"IBM037\"?><tv>") << false;
        QTest::addRow("all programmes inside another element")
            << generatedGuide(random, 400, "<tv><x-all>").replace("</tv>", "</x-all></tv>") << false;
    }

    void cutsOnlyWhereSafe()
    {
        QFETCH(QByteArray, doc);
        QFETCH(bool, inPieces);
        const QSet<QByteArray> wanted { "c0", "c1", "c2", "c3" };
        XMLTV::PieceParser parser(wanted, now.addDays(-1).toSecsSinceEpoch(), now.addDays(1).toSecsSinceEpoch(), 64);
        // Filter and parser refer to each other: the parser exists first so that the filter's
        // callback can capture it, then watch hands it the filter, before the first push.
        ProgrammeFilter filter(wanted, [&parser](QByteArrayView bytes) { return parser.feed(bytes); });
        parser.watch(&filter);
        // The last block is cut to what is left, as sliced must stay in range: 250 bytes go in as
        // 100, 100 and 50.
        for (qsizetype at = 0; at < doc.size(); at += 100)
            filter.push(QByteArrayView(doc).sliced(at, std::min<qsizetype>(100, doc.size() - at)));
        // The filter finishes first, so that anything it still passes to feed arrives before the
        // parser is finished.
        filter.finish();
        const XMLTV::Reading reading = parser.finish();
        // Together the two checks demand more than one joined piece or exactly none. A count of 1
        // fails in both kinds of row.
        QCOMPARE(parser.piecesJoined() > 1, inPieces);
        QCOMPARE(parser.piecesJoined() == 0, !inPieces);
        Q_UNUSED(reading);
    }

    // Readers on every thread of the pool at once, as the app starts them, still finish: a reader
    // waiting for its pieces parses them itself when no thread is free.
    void readsFromEveryThreadOfThePool()
    {
        std::mt19937 random(11);
        const QByteArray plain = generatedGuide(random, 3000, plainProlog);
        const QByteArray compressed = TestHttpServer::gzip(plain);
        const QSet<QString> wanted = channels({ u"c0"_s, u"c1"_s, u"c2"_s, u"c3"_s });
        QBuffer oneDevice;
        oneDevice.setData(plain);
        QVERIFY(oneDevice.open(QIODevice::ReadOnly));
        const QStringList one = describe(XMLTV::read(oneDevice, wanted, now, 0));
        QList<QFuture<QStringList>> readers;
        // Twice as many readers as threads, so the pool can be full while others queue. Odd ones
        // read the gzip form of the same guide and must give the same lines.
        for (int i = 0; i < 2 * QThreadPool::globalInstance()->maxThreadCount(); ++i) {
            const QByteArray doc = i % 2 ? compressed : plain;
            // Captures the document and the channels by value and builds the device inside, so
            // each job has a device of its own on the thread that runs it.
            readers << QtConcurrent::run([doc, wanted] {
                QBuffer device;
                device.setData(doc);
                device.open(QIODevice::ReadOnly);
                return describe(XMLTV::read(device, wanted, now, 2048));
            });
        }
        // Asking for a result waits for that reader, so readers blocking one another would show as
        // a hang here rather than as a mismatch.
        for (QFuture<QStringList> &reader : readers)
            QCOMPARE(reader.result(), one);
    }
};

QTEST_GUILESS_MAIN(TestXMLTVPieces)
#include "tst_xmltvpieces.moc"
