/*
 * Checks how XMLTV documents become lists of programmes per channel: dates, the time window,
 * absent stops, text, encodings, gzip, damaged input and streamed reads. Helpers build XML or gzip
 * bytes from short rows and turn a parsed guide back into one text line per programme, so expected
 * values stay plain strings. Two more helpers drive the collector, the Expat reader and the
 * programme filter by hand, one without the filter and one with it, so that both results can be
 * compared. The slots share a time zone and default locale set before the first of them runs.
 */
#include "testhttpserver.h"
#include "testsupport.h"
#include "trickledevice.h"
#include "xmltv/expatreader.h"
#include "xmltv/programmefilter.h"
#include "xmltv/xmltv.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryFile>
#include <QtTest>

#include <zlib.h>

#include <ctime>
#include <random>

using namespace Qt::StringLiterals;

namespace
{

// A fixed moment keeps the expected strings independent of the real clock. The rows of most tables
// are placed around it.
const QDateTime now = QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC);

// Converting to UTC first gives the same text, ending in Z, for the same instant, whatever offset
// the value carries.
QString iso(const QDateTime &t)
{
    return t.toUTC().toString(Qt::ISODate);
}

// One line per programme: channel|start|stop|title|desc, channels in name order.
QStringList describe(const XMLTV::Guide &guide)
{
    // The sort makes the output independent of the order in which keys() lists the channels.
    // Programmes inside a channel keep the guide's own order, so a wrong order there still fails a
    // comparison.
    QStringList channels = guide.keys();
    channels.sort();
    QStringList out;
    for (const QString &channel : channels) {
        for (const Programme &p : guide.value(channel)) {
            // An absent description prints as a dash, which keeps it apart from an empty one. The
            // archive suffix appears only when the flag is set, so a flag set by mistake also
            // breaks the comparison.
            out << QStringList { channel, iso(p.start), iso(p.stop), p.title, p.desc.value_or(u"-"_s) }.join(u'|')
                    + (p.hasArchive ? u"|archive"_s : QString());
        }
    }
    return out;
}

// Rows of "channel start stop title" (stop "-" when absent) as a guide document.
QByteArray guide(const QStringList &rows)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
    for (const QString &row : rows) {
        // A row needs at least three fields. All from the fourth on are joined again as the title,
        // so titles may hold spaces, and a row of just three fields gets an empty title element.
        // Nothing is escaped: an ampersand or angle bracket in a row would go into the document as
        // markup.
        const QStringList f = row.split(u' ');
        xml += "<programme channel=\"" + f[0].toUtf8() + "\" start=\"" + f[1].toUtf8() + '"';
        if (f[2] != u"-")
            xml += " stop=\"" + f[2].toUtf8() + '"';
        xml += "><title>" + f.mid(3).join(u' ').toUtf8() + "</title></programme>\n";
    }
    // The closing text is six bytes with its line feed. Callers that append more programmes cut it
    // off with chopped(6), so a change here must be made there too.
    return xml + "</tv>\n";
}

// A gzip member: header with the given flags and fields, raw body, trailer (CRC left wrong on purpose
// when asked).
QByteArray gzip(const QByteArray &data, quint8 flags = 0, bool goodCrc = true)
{
    // The explicit lengths here and below matter, because a literal that holds a zero byte would
    // otherwise end at it.
    QByteArray out("\x1F\x8B\x08", 3);
    out += char(flags);
    out += QByteArray(6, '\0');
    // The optional fields follow in the order gzip lays down: extra field, file name, comment,
    // header CRC. The CRC comes last although its flag, 0x02, is the lowest of the four. The extra
    // field starts with its own length, 3, low byte first.
    if (flags & 0x04)
        out += QByteArray("\x03\x00xyz", 5);
    if (flags & 0x08)
        out += QByteArray("guide.xml\0", 10);
    if (flags & 0x10)
        out += QByteArray("a comment\0", 10);
    // These two bytes are a fixed filler and not a CRC computed from the header.
    if (flags & 0x02)
        out += QByteArray("\xAB\xCD", 2);
    out += TestHttpServer::rawDeflate(data);
    const uLong crc
        = goodCrc ? crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())) : 0x12345678;
    // The trailer holds the CRC and then the uncompressed size, each as four bytes with the lowest
    // first. A size of 300, which is 0x12C, is written as 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        out += char((crc >> (8 * i)) & 0xFF);
    for (int i = 0; i < 4; ++i)
        out += char((quint32(data.size()) >> (8 * i)) & 0xFF);
    return out;
}

// A gzip member whose DEFLATE body holds `good` in full and then breaks (an invalid block type),
// so that `good` can be inflated before the stream fails.
QByteArray gzipBrokenAfter(const QByteArray &good)
{
    z_stream zs {};
    // Negative window bits ask zlib for a raw DEFLATE body without its own header and trailer,
    // since the gzip header is added by hand below.
    deflateInit2(&zs, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound() covers a stream finished in one call. The 16 extra bytes leave room for the
    // marker that a sync flush adds.
    QByteArray body(int(deflateBound(&zs, uLong(good.size()))) + 16, Qt::Uninitialized);
    // The cast is needed where next_in is declared as a pointer to non-const bytes. deflate() only
    // reads through it.
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(good.constData()));
    zs.avail_in = uInt(good.size());
    zs.next_out = reinterpret_cast<Bytef *>(body.data());
    zs.avail_out = uInt(body.size());
    deflate(&zs, Z_SYNC_FLUSH); // byte-aligned: the next byte starts a block header
    // Cuts the unused end off the buffer; those bytes were never initialized.
    body.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    // The bits of 0xFF read as a last block of type 3, which DEFLATE reserves, so inflating fails
    // right after the good data. With the body byte-aligned, no bits of the flush marker can mix
    // into that block header.
    return QByteArray("\x1F\x8B\x08\0\0\0\0\0\0\0", 10) + body + QByteArray(16, '\xFF');
}

using TestSupport::readFile;

QSet<QString> set(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend());
}

// Uses the bounds that window_data() expects of XMLTV::parse(), 3 hours back and 36 hours ahead,
// so the hand-driven runs keep the same programmes as the real entry point.
XMLTV::Collector collectorFor(const QSet<QString> &wanted, const QDateTime &at)
{
    return XMLTV::Collector(wanted, at.addSecs(-3 * 3600), at.addSecs(36 * 3600));
}

// The guide as the parser alone reads it, without dropping anything beforehand.
XMLTV::Guide unfiltered(const QByteArray &doc, const QSet<QString> &wanted, const QDateTime &at)
{
    // The reader reports into this collector, so it is declared first and outlives the reader. The
    // result is taken from the collector and not from the reader.
    XMLTV::Collector collector = collectorFor(wanted, at);
    ExpatReader reader(collector);
    // The second argument marks the end of the document. The return value is left unread because
    // an XML error still leaves the programmes collected before it, and that is what callers
    // compare.
    reader.feed(doc, true);
    return collector.takeResult();
}

// The guide through the filter, handed over in pieces of random sizes; `passed` gets what the
// parser saw.
XMLTV::Guide filtered(const QByteArray &doc, const QSet<QString> &wanted, const QDateTime &at, unsigned seed,
    QByteArray *passed = nullptr)
{
    XMLTV::Collector collector = collectorFor(wanted, at);
    ExpatReader reader(collector);
    // The filter works on raw document bytes, so it gets the ids as UTF-8, while the collector
    // compares decoded strings.
    QSet<QByteArray> ids;
    for (const QString &id : wanted)
        ids.insert(id.toUtf8());
    // The filter hands on the bytes it lets through and gets the parser's own result back. The
    // copy is taken before the parser sees them, so it also holds bytes the parser then refuses.
    ProgrammeFilter filter(ids, [&](QByteArrayView bytes) {
        if (passed)
            passed->append(bytes);
        return reader.feed(bytes);
    });
    // The same seed gives the same cuts on every platform, so a failing seed can be run again.
    std::mt19937 random(seed);
    // This at is a byte offset that hides the time parameter of the same name, which is used only
    // above.
    for (qsizetype at = 0; at < doc.size();) {
        // A piece is 1 to 40 bytes long, capped by what is left, so the loop always moves forward.
        // A start tag with a channel and two times is longer than 40 bytes and is therefore always
        // split.
        const qsizetype n = std::min<qsizetype>(doc.size() - at, 1 + qsizetype(random() % 40));
        filter.push(QByteArrayView(doc).sliced(at, n));
        at += n;
    }
    // finish() comes before the closing feed, so that bytes the filter may still hold reach the
    // parser while the document is open. The empty feed then ends it.
    filter.finish();
    reader.feed({}, true);
    return collector.takeResult();
}

} // namespace

// Each slot with a _data partner runs once per row of that table, and QFETCH reads the row's
// columns by name and type. A column name or type changed in one of the two must be changed in the
// other.
class TestXMLTV : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Dates must not depend on the process time zone or locale.
        qputenv("TZ", "Pacific/Chatham");
        // Makes the C library read the variable again. Chatham is at 12:45 or 13:45 ahead of UTC,
        // so a value taken as local time by mistake is off by an amount no other row could hide.
        tzset();
        // This locale writes numbers with other digits than 0 to 9, so text formatted or read
        // through the default locale would show up as a mismatch.
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
    }

    // An empty expected text means that date() gives no value at all.
    void date_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        // The offset is subtracted: 20:30 at one hour ahead of UTC is 19:30 UTC.
        QTest::addRow("offset") << u"20240315203000 +0100"_s << u"2024-03-15T19:30:00Z"_s;
        QTest::addRow("offset without space") << u"20240315203000+0100"_s << u"2024-03-15T19:30:00Z"_s;
        // Taking away a negative offset adds it: 20:30 plus 5:30 is 26:00, which is 02:00 on the
        // next day.
        QTest::addRow("negative offset, next day") << u"20240315203000 -0530"_s << u"2024-03-16T02:00:00Z"_s;
        QTest::addRow("colon offset") << u"20240315203000 +01:00"_s << u"2024-03-15T19:30:00Z"_s;
        QTest::addRow("negative colon offset") << u"20240315203000 -05:30"_s << u"2024-03-16T02:00:00Z"_s;
        QTest::addRow("12 digits") << u"202403152030"_s << u"2024-03-15T20:30:00Z"_s;
        QTest::addRow("14 digits") << u"20240315203000"_s << u"2024-03-15T20:30:00Z"_s;
        // Digits after the fourteenth are skipped, yet the offset behind them still counts.
        QTest::addRow("further digits ignored") << u"20240315203000123 +0100"_s << u"2024-03-15T19:30:00Z"_s;
        QTest::addRow("surrounding and no-break spaces")
            << u" \t20240315203000\u00A0+0100 "_s << u"2024-03-15T19:30:00Z"_s;
        // An offset that cannot be read is dropped and the digits are taken as UTC, so 00:05 stays
        // 00:05. The programme is kept with a time that may be shifted.
        QTest::addRow("zone name reads as UTC") << u"20010829000500 BST"_s << u"2001-08-29T00:05:00Z"_s;
        QTest::addRow("short offset reads as UTC") << u"20240315203000 +01"_s << u"2024-03-15T20:30:00Z"_s;
        QTest::addRow("unreadable offset reads as UTC") << u"20240315203000 +0a00"_s << u"2024-03-15T20:30:00Z"_s;
        QTest::addRow("18 hours") << u"20240315203000 +1800"_s << u"2024-03-15T02:30:00Z"_s;
        // A well-formed offset that is far too large makes the whole date fail. It does not fall
        // back to UTC the way an unreadable one does.
        QTest::addRow("offset out of range") << u"20240315203000 +9900"_s << QString();
        // Twelve digits, down to the minute, are accepted above; ten, down to the hour, are not.
        QTest::addRow("10 digits") << u"2024031520"_s << QString();
        QTest::addRow("digits after a letter") << u"T20240315203000"_s << QString();
        QTest::addRow("empty") << QString() << QString();
        QTest::addRow("month 13") << u"20241315203000"_s << QString();
        QTest::addRow("leap day") << u"20240229120000"_s << u"2024-02-29T12:00:00Z"_s;
        QTest::addRow("before 1970") << u"19691231235959 +0000"_s << u"1969-12-31T23:59:59Z"_s;
    }

    void date()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const std::optional<QDateTime> d = XMLTV::date(text);
        // A missing value becomes an empty string, which is how the table marks a failure.
        QCOMPARE(d ? iso(*d) : QString(), expected);
        // The result must be held as plain UTC and not as UTC with an offset, even if both name
        // the same instant. Without a value the check compares UTC with itself and passes.
        QCOMPARE(d ? d->timeSpec() : Qt::UTC, Qt::UTC);
        QCOMPARE(XMLTV::date(std::nullopt), std::nullopt);
    }

    void window_data()
    {
        // Each row is one programme of channel a, except the last, whose upper-case id must not
        // match the wanted one.
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("kept");

        // now = 2024-03-15 12:00 UTC: the window runs from 09:00 to 2024-03-17 00:00.
        QTest::addRow("now") << u"a 20240315113000 20240315123000 T"_s << true;
        // Both edges belong to the window: a stop at 09:00 is kept and one at 08:59:59 is not.
        QTest::addRow("stop exactly 3 hours ago") << u"a 20240315080000 20240315090000 T"_s << true;
        QTest::addRow("stop just before the window") << u"a 20240315080000 20240315085959 T"_s << false;
        // Only the start counts at the far edge. This programme runs until 01:00, an hour past the
        // end, and is kept because it starts at 00:00 exactly.
        QTest::addRow("start exactly 36 hours ahead") << u"a 20240317000000 20240317010000 T"_s << true;
        QTest::addRow("start after the window") << u"a 20240317000100 20240317010000 T"_s << false;
        // A programme needs a length above zero, so equal times are dropped just like reversed
        // ones.
        QTest::addRow("stop equal to start") << u"a 20240315120000 20240315120000 T"_s << false;
        QTest::addRow("stop before start") << u"a 20240315120000 20240315110000 T"_s << false;
        QTest::addRow("unreadable start") << u"a 2024031512 20240315130000 T"_s << false;
        QTest::addRow("unreadable stop") << u"a 20240315120000 soon T"_s << false;
        QTest::addRow("channel compared exactly") << u"A 20240315113000 20240315123000 T"_s << false;
    }

    void window()
    {
        QFETCH(QString, row);
        QFETCH(bool, kept);
        const XMLTV::Guide g = XMLTV::parse(guide({ row }), { u"a"_s }, now);
        QCOMPARE(g.value(u"a"_s).size(), kept ? 1 : 0);
        // Counts channels, not programmes: a channel with nothing kept must not stay behind as an
        // empty entry.
        QCOMPARE(g.size(), kept ? 1 : 0);
    }

    // A programme without a stop ends at the next later start in its own channel, and is dropped
    // when there is none. The rows check that rule against file order, equal starts and both edges
    // of the window.
    void missingStop_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("expected");

        // B1 starts at 10:30, between A1 and A2, but belongs to another channel, so A1 runs on to
        // 11:00.
        QTest::addRow("ends where the next of its channel starts")
            << QStringList { u"a 20240315100000 - A1"_s, u"b 20240315103000 20240315110000 B1"_s,
                   u"a 20240315110000 20240315120000 A2"_s }
            << QStringList { u"a|2024-03-15T10:00:00Z|2024-03-15T11:00:00Z|A1|-"_s,
                   u"a|2024-03-15T11:00:00Z|2024-03-15T12:00:00Z|A2|-"_s,
                   u"b|2024-03-15T10:30:00Z|2024-03-15T11:00:00Z|B1|-"_s };
        // A2 and B1 have nothing after them in their channels. Both go, and channel b yields no
        // line at all.
        QTest::addRow("the last of a channel is dropped")
            << QStringList { u"a 20240315100000 - A1"_s, u"a 20240315110000 - A2"_s, u"b 20240315100000 - B1"_s }
            << QStringList { u"a|2024-03-15T10:00:00Z|2024-03-15T11:00:00Z|A1|-"_s };
        // The following programme may stand earlier in the file, so stops can be filled in only
        // once all starts are known. The result comes out in order of start.
        QTest::addRow("next one listed earlier")
            << QStringList { u"a 20240315110000 20240315120000 A2"_s, u"a 20240315100000 - A1"_s }
            << QStringList { u"a|2024-03-15T10:00:00Z|2024-03-15T11:00:00Z|A1|-"_s,
                   u"a|2024-03-15T11:00:00Z|2024-03-15T12:00:00Z|A2|-"_s };
        // The window applies to the stop that was filled in. A0 gets 08:00 as its stop, before the
        // window opens at 09:00, and is dropped; A1 starts before the window too but gets 09:30
        // and stays.
        QTest::addRow("began before the window, ends inside it")
            << QStringList { u"a 20240315070000 - A0"_s, u"a 20240315080000 - A1"_s,
                   u"a 20240315093000 20240315100000 A2"_s }
            << QStringList { u"a|2024-03-15T08:00:00Z|2024-03-15T09:30:00Z|A1|-"_s,
                   u"a|2024-03-15T09:30:00Z|2024-03-15T10:00:00Z|A2|-"_s };
        // The same three programmes with A0 last: it must still end at 08:00, where A1 starts, and
        // not be taken as the final one or as running to 09:30.
        QTest::addRow("began before the window, out of order")
            << QStringList { u"a 20240315080000 - A1"_s, u"a 20240315093000 20240315100000 A2"_s,
                   u"a 20240315070000 - A0"_s }
            << QStringList { u"a|2024-03-15T08:00:00Z|2024-03-15T09:30:00Z|A1|-"_s,
                   u"a|2024-03-15T09:30:00Z|2024-03-15T10:00:00Z|A2|-"_s };
        // A filled-in stop of 09:00 meets the same inclusive edge as one that is written out.
        QTest::addRow("ends exactly when the window opens")
            << QStringList { u"a 20240315080000 - A1"_s, u"a 20240315090000 20240315093000 A2"_s }
            << QStringList { u"a|2024-03-15T08:00:00Z|2024-03-15T09:00:00Z|A1|-"_s,
                   u"a|2024-03-15T09:00:00Z|2024-03-15T09:30:00Z|A2|-"_s };
        QTest::addRow("ended before the window") << QStringList {
            u"a 20240315070000 - A1"_s, u"a 20240315080000 20240315083000 A2"_s, u"a 20240315110000 20240315120000 A3"_s
        } << QStringList { u"a|2024-03-15T11:00:00Z|2024-03-15T12:00:00Z|A3|-"_s };
        // A2 starts at 01:00, after the window closes at 00:00, and is dropped itself. Its start
        // must still be remembered, or A1 would have no end and be lost.
        QTest::addRow("next one after the window")
            << QStringList { u"a 20240316230000 - A1"_s, u"a 20240317010000 20240317020000 A2"_s }
            << QStringList { u"a|2024-03-16T23:00:00Z|2024-03-17T01:00:00Z|A1|-"_s };
        // Only a strictly later start ends a programme. A1 and A2 both begin at 10:00 and both run
        // to 10:45; otherwise A1 would have no length and be dropped.
        QTest::addRow("same start does not end it")
            << QStringList { u"a 20240315100000 - A1"_s, u"a 20240315100000 - A2"_s,
                   u"a 20240315104500 20240315110000 A3"_s }
            << QStringList { u"a|2024-03-15T10:00:00Z|2024-03-15T10:45:00Z|A1|-"_s,
                   u"a|2024-03-15T10:00:00Z|2024-03-15T10:45:00Z|A2|-"_s,
                   u"a|2024-03-15T10:45:00Z|2024-03-15T11:00:00Z|A3|-"_s };
        // The second row has three fields, so its title is empty and it is not kept. Its start at
        // 10:30 still ends A1.
        QTest::addRow("programmes without title still end the previous one")
            << QStringList { u"a 20240315100000 - A1"_s, u"a 20240315103000 20240315110000"_s }
            << QStringList { u"a|2024-03-15T10:00:00Z|2024-03-15T10:30:00Z|A1|-"_s };
    }

    void missingStop()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(XMLTV::parse(guide(rows), { u"a"_s, u"b"_s }, now)), expected);
    }

    void content_data()
    {
        QTest::addColumn<QByteArray>("inner");
        QTest::addColumn<QString>("expected"); // title|desc, empty when dropped

        // The first title and the first description win, and the white space around each is cut
        // off.
        QTest::addRow("first title and desc")
            << QByteArray("<title lang=\"fr\"> Un </title><title>Two</title><desc>\n  D1 \n</desc><desc>D2</desc>")
            << u"Un|D1"_s;
        // Entities are decoded once. The doubly escaped ampersand in the description must come out
        // as a still escaped one and not be decoded again.
        QTest::addRow("entities") << QByteArray(
            "<title>Tom &amp; Jerry &#233;t&#xE9;</title><desc>&amp;amp; &lt;b&gt;</desc>")
                                  << u"Tom & Jerry été|&amp; <b>"_s;
        // White space alone counts as no title, and a programme without a title is dropped even if
        // it has a description.
        QTest::addRow("title of spaces") << QByteArray("<title> \n\t </title><desc>D</desc>") << QString();
        QTest::addRow("no title") << QByteArray("<desc>D</desc>") << QString();
        // A blank description becomes an absent one, and a no-break space counts as blank. Unlike
        // a blank title it does not cost the programme.
        QTest::addRow("desc of spaces") << QByteArray("<title>T</title><desc>  \u00A0 </desc>") << u"T|-"_s;
        QTest::addRow("other children ignored")
            << QByteArray("<sub-title>S</sub-title><title>T</title><credits><actor>X</actor></credits>") << u"T|-"_s;
        // Text stops at the first child element, so the title is A, neither ABC nor AC.
        QTest::addRow("text after a child element of title") << QByteArray("<title>A<x-b>B</x-b>C</title>") << u"A|-"_s;
        QTest::addRow("CDATA") << QByteArray("<title><![CDATA[Fast & Furious]]></title>") << u"Fast & Furious|-"_s;
        // The name is compared with its prefix or namespace in view, so this programme has no
        // title and is dropped.
        QTest::addRow("prefixed names do not count")
            << QByteArray("<x:title xmlns:x=\"urn:x\">T</x:title>") << QString();
    }

    void content()
    {
        QFETCH(QByteArray, inner);
        QFETCH(QString, expected);
        // The times lie inside the window, so only the inner markup decides whether the programme
        // is kept.
        const QByteArray xml
            = "<tv><programme channel=\"a\" start=\"20240315120000 +0000\" stop=\"20240315130000 +0000\">" + inner
            + "</programme></tv>";
        const QList<Programme> list = XMLTV::parse(xml, { u"a"_s }, now).value(u"a"_s);
        QCOMPARE(list.isEmpty() ? QString() : list[0].title + u'|' + list[0].desc.value_or(u"-"_s), expected);
    }

    void realGuides_data()
    {
        NUVO_REQUIRE_REALDATA();
        QTest::addColumn<QString>("file");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QStringList>("expected");

        // The texts end in Z, so they parse as UTC whatever the process time zone is.
        const auto utc
            = [](const char *text) { return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate).toUTC(); };
        QTest::addRow("offsets, named zones, a lone programme without stop")
            << u"xmltv/amp.xml"_s << utc("2002-10-10T09:00:00Z") << QStringList { u"TA"_s, u"bbc2.bbc.co.uk"_s }
            << QStringList { u"TA|2002-10-10T08:00:00Z|2002-10-10T08:55:00Z|News|-"_s };
        QTest::addRow("12-digit times with an offset")
            << u"xmltv/length.xml"_s << utc("2002-02-24T00:00:00Z") << QStringList { u"CNN"_s }
            << QStringList { u"CNN|2002-02-23T23:00:00Z|2002-02-23T23:30:00Z|News|Lots of news."_s };
        // Programmes that share a start share the end as well, as A and C do here, one second
        // later.
        QTest::addRow("missing stops and equal starts")
            << u"xmltv/overlap.xml"_s << utc("2001-12-28T11:31:00Z") << QStringList { u"1"_s, u"2"_s, u"5"_s }
            << QStringList { u"1|2001-12-28T11:31:00Z|2001-12-28T11:31:01Z|A|-"_s,
                   u"1|2001-12-28T11:31:00Z|2001-12-28T11:31:01Z|C|-"_s,
                   u"2|2001-12-28T11:31:01Z|2001-12-29T00:00:00Z|G|-"_s,
                   u"2|2001-12-28T11:31:01Z|2001-12-29T00:00:00Z|H|-"_s,
                   u"5|2001-12-28T11:31:01Z|2001-12-29T00:00:00Z|J|-"_s,
                   u"5|2001-12-28T11:31:01Z|2001-12-29T00:00:00Z|K|-"_s };
        // All four start at midnight and are expected with stops at 2, 3, 3 and 1 o'clock. Sorting
        // on the stop as a second key would break this order.
        QTest::addRow("out of order, sorted by start")
            << u"xmltv/sort1.xml"_s << utc("2000-01-01T01:00:00Z") << QStringList { u"1"_s }
            << QStringList { u"1|2000-01-01T00:00:00Z|2000-01-01T02:00:00Z|A|-"_s,
                   u"1|2000-01-01T00:00:00Z|2000-01-01T03:00:00Z|D|-"_s,
                   u"1|2000-01-01T00:00:00Z|2000-01-01T03:00:00Z|E|-"_s,
                   u"1|2000-01-01T00:00:00Z|2000-01-01T01:00:00Z|F|-"_s };
        QTest::addRow("negative offset, next start ends the previous")
            << u"xmltv/sort.xml"_s << utc("2003-05-13T04:00:00Z") << QStringList { u"2"_s }
            << QStringList { u"2|2003-05-13T03:35:00Z|2003-05-13T04:06:00Z|A|-"_s,
                   u"2|2003-05-13T04:06:00Z|2003-05-13T05:06:00Z|B|-"_s };
        QTest::addRow("zero-length programmes dropped")
            << u"xmltv/intervals.xml"_s << utc("2003-02-16T13:30:00Z") << QStringList { u"0"_s }
            << QStringList { u"0|2003-02-16T13:00:00Z|2003-02-16T13:30:00Z|On 'before' but not 'after' 13:30.|-"_s,
                   u"0|2003-02-16T13:00:00Z|2003-02-16T14:00:00Z|On both 'before' and 'after' 13:30.|-"_s,
                   u"0|2003-02-16T13:00:00Z|2003-02-16T13:10:00Z|Straightforward 'before' but not 'after' 13:30.|-"_s,
                   u"0|2003-02-16T13:30:00Z|2003-02-16T14:00:00Z|On both 'before' and 'after' 13:30.|-"_s,
                   u"0|2003-02-16T13:40:00Z|2003-02-16T14:00:00Z|Straightforward 'after' but not 'before' 13:30.|-"_s };
        // Identical programmes are not merged, so A and B each appear twice.
        QTest::addRow("duplicates kept") << u"xmltv/dups.xml"_s << utc("2001-12-28T11:31:00Z")
                                         << QStringList { u"1"_s, u"c"_s }
                                         << QStringList { u"1|2001-12-28T11:31:00Z|2001-12-28T11:31:01Z|A|-"_s,
                                                u"1|2001-12-28T11:31:00Z|2001-12-28T11:31:01Z|A|-"_s,
                                                u"1|2001-12-28T11:31:01Z|2001-12-28T11:31:02Z|B|-"_s,
                                                u"1|2001-12-28T11:31:01Z|2001-12-28T11:31:02Z|B|-"_s };
        QTest::addRow("clumps in document order")
            << u"xmltv/clump.xml"_s << utc("2002-04-20T17:30:00Z") << QStringList { u"foo"_s }
            << QStringList { u"foo|2002-04-20T17:25:00Z|2002-04-20T18:00:00Z|First in clump|-"_s,
                   u"foo|2002-04-20T17:25:00Z|2002-04-20T18:00:00Z|Second in clump|-"_s };
        // Overlapping programmes all stay: Container C covers the same quarter of an hour as the
        // two contained ones. The window opens at 10:00 here, so those that stop at exactly 10:00
        // are kept as well.
        QTest::addRow("description kept")
            << u"xmltv/test_remove_some_overlapping.xml"_s << utc("2003-10-25T13:00:00Z") << QStringList { u"3"_s }
            << QStringList { u"3|2003-10-25T09:00:00Z|2003-10-25T10:00:00Z|Overlap 0|-"_s,
                   u"3|2003-10-25T09:00:00Z|2003-10-25T10:00:00Z|Overlap 1|-"_s,
                   u"3|2003-10-25T10:00:00Z|2003-10-25T10:15:00Z|Container C|This is a description."_s,
                   u"3|2003-10-25T10:00:00Z|2003-10-25T10:05:00Z|Contained C 0|-"_s,
                   u"3|2003-10-25T10:05:00Z|2003-10-25T10:15:00Z|Contained C 1|-"_s };
        QTest::addRow("empty guide") << u"xmltv/empty.xml"_s << utc("2002-01-01T00:00:00Z") << QStringList { u"a"_s }
                                     << QStringList {};
    }

    void realGuides()
    {
        QFETCH(QString, file);
        QFETCH(QDateTime, at);
        QFETCH(QStringList, wanted);
        QFETCH(QStringList, expected);
        const QByteArray bytes = readFile(TestSupport::realData(file));
        // Without this check an unreadable file would pass the row that expects an empty guide.
        QVERIFY(!bytes.isEmpty());
        QCOMPARE(describe(XMLTV::parse(bytes, set(wanted), at)), expected);
        // The same bytes packed as gzip must give the same result, with nothing but the content to
        // tell the two forms apart.
        QCOMPARE(describe(XMLTV::parse(gzip(bytes), set(wanted), at)), expected);
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("title");

        // Starts with the end of the XML declaration, because each row supplies the part up to its
        // encoding name.
        const QByteArray body
            = "?><tv><programme channel=\"a\" start=\"20240315120000\" stop=\"20240315130000\"><title>";
        // The bytes 80, 93 and 94 are the euro sign and curly quotes in windows-1252 but control
        // codes in ISO-8859-1, so treating one encoding as the other fails here.
        QTest::addRow("windows-1252") << "<?xml version=\"1.0\" encoding=\"windows-1252\"" + body
                + "\x80 caf\xE9 \x93ok\x94</title></programme></tv>"
                                      << u"€ café “ok”"_s;
        QTest::addRow("ISO-8859-1") << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"" + body
                + "\xA3 caf\xE9</title></programme></tv>"
                                    << u"£ café"_s;
        // The byte A4 is the euro sign here and the general currency sign in ISO-8859-1. The name
        // is in lower case, so case must not matter in the lookup.
        QTest::addRow("ISO-8859-15") << "<?xml version=\"1.0\" encoding=\"iso-8859-15\"" + body
                + "\xA4</title></programme></tv>"
                                     << u"€"_s;
        QTest::addRow("UTF-8 with byte-order mark")
            << "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"" + body + "\xE2\x82\xAC</title></programme></tv>"
            << u"€"_s;
        // An encoding that cannot be decoded gives no programmes, even though the title is plain
        // ASCII, and does not fall back to a guess.
        QTest::addRow("unknown encoding")
            << "<?xml version=\"1.0\" encoding=\"x-no-such\"" + body + "T</title></programme></tv>" << QString();
        QTest::addRow("multi-byte encoding not supported")
            << "<?xml version=\"1.0\" encoding=\"Shift_JIS\"" + body + "T</title></programme></tv>" << QString();
    }

    void encodings()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, title);
        const QList<Programme> list = XMLTV::parse(xml, { u"a"_s }, now).value(u"a"_s);
        QCOMPARE(list.isEmpty() ? QString() : list[0].title, title);
    }

    void brokenInput_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("titles");

        const QByteArray doc
            = guide({ u"a 20240315100000 20240315110000 One"_s, u"a 20240315110000 20240315120000 Two"_s });
        // Cuts after the T of the second title, so that programme is never closed and only the
        // first one is complete.
        const qsizetype cut = doc.indexOf("Two") + 1;
        QTest::addRow("cut in the middle") << doc.left(cut) << QStringList { u"One"_s };
        // The replaced text includes the start time, so only the second programme is damaged and
        // the first stays readable.
        QTest::addRow("error in the middle")
            << QByteArray(doc).replace("<programme channel=\"a\" start=\"20240315110000\"", "<programme <<")
            << QStringList { u"One"_s };
        QTest::addRow("not XML") << QByteArray("{\"epg\": []}") << QStringList {};
        QTest::addRow("empty") << QByteArray() << QStringList {};
        // A gzip stream that ends early gives nothing, even where part of it could be inflated. A
        // plain document cut short, as in the first row, keeps what was complete.
        QTest::addRow("gzip cut short") << gzip(doc).left(gzip(doc).size() / 2) << QStringList {};
        // The plain gzip header is 10 bytes, so offset 12 lies inside the compressed body.
        QTest::addRow("gzip with damaged body")
            << QByteArray(gzip(doc)).replace(12, 6, "\xFF\xFF\xFF\xFF\xFF\xFF") << QStringList {};
        QTest::addRow("gzip magic only") << QByteArray("\x1F\x8B\x08", 3) << QStringList {};
        // All four optional header fields must be skipped to find the body. The wrong CRC in the
        // trailer does not cost the guide.
        QTest::addRow("gzip with every header field and a wrong CRC")
            << gzip(doc, 0x04 | 0x08 | 0x10 | 0x02, false) << QStringList { u"One"_s, u"Two"_s };
        // Here the gzip stream is whole and only the XML inside is cut, so the rule for plain
        // documents applies and One stays.
        QTest::addRow("gzip of a broken document") << gzip(doc.left(cut)) << QStringList { u"One"_s };
        // The reference expands to nothing and parsing goes on, so the text on both sides of it
        // joins up to XY.
        QTest::addRow("external entity not loaded")
            << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE tv [<!ENTITY ext SYSTEM \"file:///etc/hostname\">]><tv>"
                          "<programme channel=\"a\" start=\"20240315100000\" "
                          "stop=\"20240315110000\"><title>X&ext;Y</title></programme></tv>")
            << QStringList { u"XY"_s };
        // Entity a is 16 bytes and each further level repeats the one before 16 times, so f stands
        // for 16,777,216 bytes and the title with eight of them for 134,217,728. That title must
        // not be kept, while the programme finished before it stays.
        QTest::addRow("entity expansion bomb") << QByteArray(
            "<?xml version=\"1.0\"?><!DOCTYPE tv [<!ENTITY a \"aaaaaaaaaaaaaaaa\"><!ENTITY b "
            "\"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d "
            "\"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
            "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f "
            "\"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">]>"
            "<tv><programme channel=\"a\" start=\"20240315100000\" stop=\"20240315110000\"><title>T</title></programme>"
            "<programme channel=\"a\" start=\"20240315110000\" "
            "stop=\"20240315120000\"><title>&f;&f;&f;&f;&f;&f;&f;&f;</title></programme></tv>")
                                               << QStringList { u"T"_s };
    }

    void brokenInput()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, titles);
        QStringList got;
        for (const Programme &p : XMLTV::parse(data, { u"a"_s }, now).value(u"a"_s))
            got << p.title;
        QCOMPARE(got, titles);
    }

    // However the bytes arrive, they give the same guide: a gzip stream that breaks is no guide, even
    // where an XML error came first.
    void sameBytesSameGuide_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("titles");
        const QByteArray doc
            = guide({ u"a 20240315100000 20240315110000 One"_s, u"a 20240315110000 20240315120000 Two"_s });
        const QByteArray xmlError
            = QByteArray(doc).replace("<programme channel=\"a\" start=\"20240315110000\"", "<programme <<");
        // One is complete before the XML error and would stay in a plain file. The gzip stream
        // breaks only later, so the rest of it must still be inflated after the parser has given
        // up.
        QTest::addRow("XML error, then the gzip stream breaks") << gzipBrokenAfter(xmlError) << QStringList {};
        // Every programme is parsed before the break, and all of them must still be thrown away.
        QTest::addRow("good document, then the gzip stream breaks") << gzipBrokenAfter(doc) << QStringList {};
        QTest::addRow("XML error in a good gzip stream") << gzip(xmlError) << QStringList { u"One"_s };
        QTest::addRow("XML error, plain") << xmlError << QStringList { u"One"_s };
    }

    void sameBytesSameGuide()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, titles);
        const auto titlesOf = [](const XMLTV::Guide &guide) {
            QStringList got;
            for (const Programme &p : guide.value(u"a"_s))
                got << p.title;
            return got;
        };
        QCOMPARE(titlesOf(XMLTV::parse(data, { u"a"_s }, now)), titles);
        // Reads this small split even the two bytes that mark gzip, and every tag as well. Each
        // turn needs a new device, because the one before has been read through.
        for (const qint64 step : { 1, 3, 4, 5, 64 }) {
            TrickleDevice device(data, step);
            QCOMPARE(titlesOf(XMLTV::parse(device, { u"a"_s }, now)), titles);
        }
    }

    // Markup no guide has, nesting too deep or one tag too long, is an XML error: what came before
    // stays, whatever the reads. Long text is no such thing.
    void boundedMarkup_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("titles");
        // Without its last six bytes the document is still open, so the rows can add programmes
        // and close it themselves.
        const QByteArray one = guide({ u"a 20240315100000 20240315110000 One"_s }).chopped(6);
        // Left without its closing bracket, so that a row can either end the tag or add one more
        // attribute.
        const QByteArray two = "<programme channel=\"a\" start=\"20240315110000\" stop=\"20240315120000\"";
        const QByteArray three = "<programme channel=\"a\" start=\"20240315120000\" "
                                 "stop=\"20240315130000\"><title>Three</title></programme></tv>\n";
        // Wraps the second programme in the given number of elements inside the tv element, with
        // Three after them. At maxDepth the limit is passed before Two begins, so neither Two nor
        // Three is read.
        const auto nested = [&](int depth) {
            return one + QByteArray("<x>").repeated(depth) + two + "><title>Two</title></programme>"
                + QByteArray("</x>").repeated(depth) + three;
        };
        // 70,000 bytes over the limit, which is also more than one of the 65,536-byte reads used
        // below.
        const QByteArray padding(ExpatReader::maxTokenBytes + 70'000, 'p');
        const QByteArray longTag = one + two + " pad=\"" + padding + "\"><title>Two</title></programme>" + three;
        // Carries the same padding as the long tag, but as text. The limit is on a single piece of
        // markup, so all three programmes stay.
        const QByteArray longText = one + two + "><title>Two</title><desc>" + padding + "</desc></programme>" + three;
        const QStringList all { u"One"_s, u"Two"_s, u"Three"_s };
        QTest::addRow("nested a little") << nested(10) << all;
        QTest::addRow("nested too deep") << nested(ExpatReader::maxDepth) << QStringList { u"One"_s };
        QTest::addRow("nested too deep, gzip") << gzip(nested(ExpatReader::maxDepth)) << QStringList { u"One"_s };
        QTest::addRow("one start tag too long") << longTag << QStringList { u"One"_s };
        QTest::addRow("one start tag too long, gzip") << gzip(longTag) << QStringList { u"One"_s };
        // Changes only the programme that starts at 11:00, the one with the long tag, to an
        // unwanted channel. The tag still counts as an error and Three is still lost, so the
        // filter must not let it slip by.
        QTest::addRow("one start tag too long, other channel")
            << QByteArray(longTag).replace("channel=\"a\" start=\"2024031511", "channel=\"b\" start=\"2024031511")
            << QStringList { u"One"_s };
        QTest::addRow("long text") << longText << all;
    }

    void boundedMarkup()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, titles);
        // Every read size is combined with both piece sizes, six runs per row.
        for (const qint64 step : { 4096, 65536, 1 << 24 }) {
            for (const qsizetype pieceBytes : { 0, 1 << 20 }) {
                TrickleDevice device(data, step);
                QStringList got;
                for (const Programme &p : XMLTV::read(device, set({ u"a"_s }), now, pieceBytes).guide.value(u"a"_s))
                    got << p.title;
                // The row name does not tell which of the six runs failed, so the message gives
                // the sizes and the titles found.
                QVERIFY2(got == titles,
                    qPrintable(u"reads of %1 bytes, pieces of %2: %3"_s.arg(step).arg(pieceBytes).arg(got.join(u','))));
            }
        }
    }

    void tellsAGuideFromSomethingElse_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<bool>("guide");
        const QByteArray doc = guide({ u"a 20240315100000 20240315110000 One"_s });
        QTest::addRow("programme kept") << doc << QStringList { u"a"_s } << true;
        // The answer is about the document and not about the result: the programme is dropped, yet
        // this is a guide.
        QTest::addRow("programmes of other channels only") << doc << QStringList { u"b"_s } << true;
        QTest::addRow("nothing wanted") << doc << QStringList {} << true;
        // Channel elements count as guide items too, even with no programme after them.
        QTest::addRow("channels only") << QByteArray("<tv><channel id=\"a\"/></tv>") << QStringList { u"a"_s } << true;
        QTest::addRow("gzip") << gzip(doc) << QStringList { u"a"_s } << true;
        // The right root element is not enough without a channel or a programme inside.
        QTest::addRow("empty tv") << QByteArray("<tv></tv>") << QStringList { u"a"_s } << false;
        QTest::addRow("HTML page") << QByteArray("<!DOCTYPE html><html><body>Error</body></html>")
                                   << QStringList { u"a"_s } << false;
        QTest::addRow("JSON object") << QByteArray("{}") << QStringList { u"a"_s } << false;
        // The whole document can be inflated before the break, but a broken gzip stream counts as
        // no guide.
        QTest::addRow("gzip that breaks") << gzipBrokenAfter(doc) << QStringList { u"a"_s } << false;
    }

    void tellsAGuideFromSomethingElse()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, wanted);
        QFETCH(bool, guide);
        // The buffer reads straight from data and does not own it, so data must outlive it.
        QBuffer buffer(&data);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(XMLTV::read(buffer, set(wanted), now).heldGuideItems, guide);
    }

    // Whether a broken document held guide items follows its bytes, not where the reads end: a
    // programme counts when it lies before the XML error, dropped by the filter or not.
    void heldFollowsTheBytes_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("held");
        // Must match the opening that guide() writes byte for byte, since the loop below removes
        // it by its length.
        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
        QByteArray unwanted;
        // Each turn strips the opening and the closing tag from a one-row guide and leaves a
        // single programme of 101 bytes. The 40 of them make 4040 bytes, so with small reads the
        // error and the last programme arrive in different reads, and with the largest in the same
        // one.
        for (int i = 0; i < 40; ++i)
            unwanted += guide({ u"b 20240315100000 20240315110000 Other"_s }).sliced(head.size()).chopped(6);
        // A second opening bracket inside a tag is not allowed in XML, so the parser stops there
        // and nothing after it may count, even if the filter sees it.
        const QByteArray errorFirst = head + "<oops <</oops>\n" + unwanted + "</tv>\n";
        const QByteArray errorAfter = head + unwanted + "<oops <</oops>\n</tv>\n";
        QTest::addRow("error, then unwanted programmes") << errorFirst << false;
        QTest::addRow("error, then unwanted programmes, gzip") << gzip(errorFirst) << false;
        // The filter drops all of these programmes before the parser, so they have to be counted
        // there, and the later error must not undo that.
        QTest::addRow("unwanted programmes, then an error") << errorAfter << true;
        QTest::addRow("unwanted programmes, then an error, gzip") << gzip(errorAfter) << true;
    }

    void heldFollowsTheBytes()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, held);
        for (const qint64 step : { 1, 3, 7, 64, 4096, 1 << 20 }) {
            TrickleDevice device(data, step);
            QVERIFY2(XMLTV::read(device, set({ u"a"_s }), now).heldGuideItems == held,
                qPrintable(u"reads of %1 bytes"_s.arg(step)));
        }
    }

    void filterChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("doc");
        QTest::addColumn<QStringList>("wanted");
        QTest::addColumn<QDateTime>("at");

        // Fits the real guides in the list that are dated around the end of 2001. For the others
        // the two runs are still compared, even if both come out empty.
        const QDateTime old = QDateTime(QDate(2001, 12, 28), QTime(12, 0), Qt::UTC);
        const QStringList files { u"amp.xml"_s, u"attrs.xml"_s, u"clump.xml"_s, u"dups.xml"_s, u"intervals.xml"_s,
            u"overlap.xml"_s, u"sort.xml"_s, u"sort1.xml"_s, u"test.xml"_s, u"test_livre.xml"_s,
            u"test_remove_some_overlapping.xml"_s, u"whitespace.xml"_s, u"x-whatever.xml"_s };
        // Without the real files the list is empty and only the handmade rows below run.
        for (const QString &file : TestSupport::realRows() ? files : QStringList()) {
            const QByteArray bytes = readFile(TestSupport::realData(u"xmltv/"_s + file));
            QTest::addRow("real: %s", qPrintable(file))
                << bytes << QStringList { u"1"_s, u"2"_s, u"3"_s, u"c"_s, u"TA"_s } << old;
        }
        const QByteArray head = "<?xml version=\"1.0\"?>\n<tv>";
        const QByteArray a
            = "<programme channel=\"a\" start=\"20240315100000\" stop=\"20240315110000\"><title>A</title></programme>";
        const QByteArray b
            = "<programme channel=\"b\" start=\"20240315100000\" stop=\"20240315110000\"><title>B</title></programme>";
        // Programme tags inside comments, CDATA and processing instructions are not markup. A
        // filter that took them for tags would end the dropped programme too early or start
        // dropping at the wrong place.
        QTest::addRow("comments, CDATA and instructions") << head + "<!-- <programme channel=\"b\"> -->" + a
                + "<programme channel=\"b\" start=\"20240315110000\"><title><![CDATA[</programme><programme "
                  "channel=\"a\">]]></title>"
                  "<!-- </programme> --><?pi </programme>?></programme>"
                + a + "<?pi <programme channel='b'>?>" + b
                + "</tv>" << QStringList { u"a"_s } << now;
        // The attributes come in another order, with single quotes, spaces around the equals sign
        // and a closing bracket inside a quoted value. None of these may end the tag early or hide
        // the channel.
        QTest::addRow("quoting inside tags") << head
                + "<programme start='20240315100000' channel='b' stop=\"20240315110000\" "
                  "x=\"&gt;'\"><title>B</title></programme>"
                + "<programme x=\"a > b\" channel = 'a' start=\"20240315100000\" "
                  "stop=\"20240315110000\"><title>A</title></programme></tv>"
                                             << QStringList { u"a"_s } << now;
        // The first id is the letter a written as a character reference, and XML turns the tab in
        // the second into a space. Their raw bytes differ from the wanted ids although the parser
        // finds them equal, so the filter must not drop them.
        QTest::addRow("entities, spaces and non-ASCII in channel ids") << head
                + "<programme channel=\"&#97;\" start=\"20240315100000\" "
                  "stop=\"20240315110000\"><title>E</title></programme>"
                + "<programme channel=\"a\tb\" start=\"20240315100000\" "
                  "stop=\"20240315110000\"><title>T</title></programme>"
                + "<programme channel=\"ch\xC3\xA9\" start=\"20240315100000\" "
                  "stop=\"20240315110000\"><title>U</title></programme>"
                + b + "</tv>" << QStringList { u"a"_s, u"a b"_s, u"ch\u00E9"_s }
                                                                       << now;
        // A self-closing programme has no end tag. A filter that went on looking for one would
        // swallow the programme that follows.
        QTest::addRow("self-closing and channel-less programmes") << head
                + "<programme channel=\"b\"/><programme start=\"20240315100000\"><title>N</title></programme>" + a
                + "</tv>" << QStringList { u"a"_s } << now;
        // Programme P exists only once the parser expands the entity, and its declaration puts
        // programme tags inside a quoted value. The filter must neither cut into that value nor
        // lose P.
        QTest::addRow("document type with entities")
            << "<?xml version=\"1.0\"?><!DOCTYPE tv [<!ENTITY p \"<programme channel='a' start='20240315100000' "
               "stop='20240315110000'><title>P</title></programme>\">]><tv>&p;"
                + b + a + "</tv>"
            << QStringList { u"a"_s } << now;
        // The square brackets are part of a quoted file name and do not open an internal subset,
        // so the search for the end of the document type must respect quotes.
        QTest::addRow("document type without entities")
            << "<?xml version=\"1.0\"?><!DOCTYPE tv SYSTEM \"xmltv[1].dtd\"><tv>" + b + a + "</tv>"
            << QStringList { u"a"_s } << now;
    }

    // Dropping unwanted programmes before the parser must not change what is kept, whatever
    // the pieces the document comes in.
    void filterChangesNothing()
    {
        QFETCH(QByteArray, doc);
        QFETCH(QStringList, wanted);
        QFETCH(QDateTime, at);
        // The parser alone sets the expected result, so the rows need no expected column, and a
        // change in the parser shifts both sides together.
        const QStringList expected = describe(unfiltered(doc, set(wanted), at));
        // Twenty seeds cut the document at twenty sets of places, so tags and quotes are split at
        // many different points.
        for (unsigned seed = 1; seed <= 20; ++seed)
            QCOMPARE(describe(filtered(doc, set(wanted), at, seed)), expected);
    }

    void filterDropsUnwantedProgrammes()
    {
        const QByteArray doc = guide({ u"a 20240315100000 20240315110000 Kept"_s,
            u"b 20240315100000 20240315110000 Gone"_s, u"a 20240315110000 20240315120000 Kept too"_s });
        QByteArray passed;
        QCOMPARE(describe(filtered(doc, { u"a"_s }, now, 1, &passed)).size(), 2);
        // These look at the bytes handed to the parser, since the collector would hide the
        // unwanted programme from the guide even if the filter had let it through.
        QVERIFY(passed.contains("Kept too"));
        QVERIFY(!passed.contains("Gone"));
        QVERIFY(!passed.contains("channel=\"b\""));

        // A malformed programme of another channel is never parsed, so what follows it stays.
        const QByteArray broken = QByteArray(doc).replace("<title>Gone</title>", "<title>Gone</titl>");
        // Without the filter the wrong end tag stops the parser inside the second programme, and
        // only the first is left.
        QCOMPARE(describe(unfiltered(broken, { u"a"_s }, now)).size(), 1);
        QCOMPARE(describe(filtered(broken, { u"a"_s }, now, 3)).size(), 2);

        // A UTF-16 document is left alone.
        const QString text = QString::fromUtf8(doc);
        // FF FE announces the low byte first, while utf16() gives units in the order of the host,
        // so the two agree on a little-endian machine. Every character here takes two bytes.
        const QByteArray utf16
            = QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        QByteArray all;
        // Stands in for the parser: it collects what comes through and returns true each time.
        ProgrammeFilter filter({ "a" }, [&all](QByteArrayView bytes) {
            all.append(bytes);
            return true;
        });
        filter.push(utf16);
        // Needed before the comparison, because the filter may hold back the end of its input
        // until then.
        filter.finish();
        QCOMPARE(all, utf16);
    }

    void emptyWantedSet()
    {
        const QByteArray doc = guide({ u"a 20240315100000 20240315130000 One"_s });
        QVERIFY(XMLTV::parse(doc, {}, now).isEmpty());
        // Shows that the document itself would be kept, so the empty result above comes from the
        // empty set alone.
        QCOMPARE(XMLTV::parse(doc, { u"a"_s }, now).size(), 1);
    }

    void streamsFromDevices()
    {
        // Larger than the read and inflate pieces, with wanted programmes on both sides of each boundary.
        QStringList rows;
        int inWindow = 0;
        for (int i = 0; i < 6000; ++i) {
            const QDateTime start = now.addSecs(-3 * 3600 + i * 60);
            // Programmes start a minute apart from the moment the window opens, so only its end
            // needs a check. The window is 39 hours or 2340 minutes long; every seventh index from
            // 0 to 2338 falls in it, which makes 335.
            inWindow += i % 7 == 0 && start <= now.addSecs(36 * 3600);
            // Written without an offset, which the parser reads as UTC, the zone of now.
            const QString t = start.toString(u"yyyyMMddHHmmss"_s);
            const QString s = start.addSecs(60).toString(u"yyyyMMddHHmmss"_s);
            rows << u"%1 %2 %3 Programme number %4 with a long enough title to fill the file"_s
                        .arg(i % 7 == 0 ? u"a"_s : u"other"_s, t, s)
                        .arg(i);
        }
        const QByteArray doc = guide(rows);
        // Guards the test itself: with fewer rows or shorter titles the document might fit in too
        // few pieces to cross a boundary.
        QVERIFY(doc.size() > 3 * 256 * 1024);
        const XMLTV::Guide fromBytes = XMLTV::parse(doc, { u"a"_s }, now);
        // Checks the first result against the count made while building the rows, so the
        // comparisons below rest on more than agreement with each other.
        QCOMPARE(fromBytes.value(u"a"_s).size(), inWindow);

        QTemporaryFile plain;
        QVERIFY(plain.open());
        plain.write(doc);
        // Writing leaves the position at the end of the file, and reading from there would give an
        // empty document.
        plain.seek(0);
        QCOMPARE(XMLTV::parse(plain, { u"a"_s }, now), fromBytes);

        // With the file name flag set, the header is longer than its fixed 10 bytes. The buffer
        // below reads from this array, so it must stay unchanged until the end.
        QByteArray compressed = gzip(doc, 0x08);
        QBuffer buffer(&compressed);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(XMLTV::parse(buffer, { u"a"_s }, now), fromBytes);
        QCOMPARE(XMLTV::parse(compressed, { u"a"_s }, now), fromBytes);
    }
};

QTEST_GUILESS_MAIN(TestXMLTV)
#include "tst_xmltv.moc"
