/*
 * Checks how Gzip recognises and unpacks gzip data. The input comes from TestHttpServer's writer
 * or from member(), which builds a file by hand so that header fields and trailer can be chosen or
 * damaged. A failed unpacking is an unset optional and thus differs from a success with empty
 * content. Rows that need the real guide are added only when TestSupport::realRows() allows it.
 */
#include "common/gzip.h"
#include "testhttpserver.h"
#include "testsupport.h"

#include <QFile>
#include <QtTest>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace
{

// Lowest byte first, as the gzip trailer stores its numbers: 0x01020304 gives 04 03 02 01.
// Shifting makes this independent of the machine's own byte order.
QByteArray le32(quint32 v)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out += char((v >> (8 * i)) & 0xFF);
    return out;
}

// A gzip member written by hand: header with `flags`, the optional fields those flags name, the
// body as bare DEFLATE, then CRC-32 and length (or `trailer` in their place).
QByteArray member(const QByteArray &content, quint8 flags, QByteArray trailer = {})
{
    // The fixed header is 3 + 1 + 6 = 10 bytes, so the flags sit at offset 3 and whatever follows
    // starts at 10. The damaged rows below rely on these offsets.
    QByteArray out("\x1F\x8B\x08", 3);
    out += char(flags);
    // The length is given because QByteArray would otherwise stop at the first zero byte.
    out += QByteArray("\x00\x00\x00\x00\x02\x03", 6); // MTIME, XFL, OS
    // A two-byte length of 4, then four bytes of data. The literal is split because "ab" directly
    // after \x00 would be read as more hex digits.
    if (flags & 0x04)
        out += QByteArray("\x04\x00"
                          "ab\x01\x02",
            6);
    if (flags & 0x08)
        out += QByteArray("guide.xml\0", 10);
    if (flags & 0x10)
        out += QByteArray("a comment\0", 10);
    // The lowest of these bits is tested last because the format puts the header CRC after the
    // other optional fields.
    if (flags & 0x02)
        out += QByteArray("\xAB\xCD", 2); // header CRC, never checked
    out += TestHttpServer::rawDeflate(content);
    // Null means no trailer was passed. An empty array that isn't null would be used as it is.
    if (trailer.isNull()) {
        const auto crc = crc32(0, reinterpret_cast<const Bytef *>(content.constData()), uInt(content.size()));
        trailer = le32(quint32(crc)) + le32(quint32(content.size()));
    }
    return out + trailer;
}

// Gives an empty array if the file can't be opened, which decompress_data() turns into a failure
// when real rows are wanted.
QByteArray realGuide()
{
    QFile file(TestSupport::realData(u"xmltv/test.xml"_s));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestGzip : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void isGzip_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("expected");
        QTest::addRow("magic alone is too short") << QByteArray("\x1F\x8B", 2) << false;
        QTest::addRow("magic and one byte") << QByteArray("\x1F\x8B\x08", 3) << true;
        QTest::addRow("other second byte") << QByteArray("\x1F\x8C\x08", 3) << false;
        QTest::addRow("empty") << QByteArray() << false;
        QTest::addRow("plain text") << "#EXTM3U\n"_ba << false;
    }

    void isGzip()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, expected);
        QCOMPARE(Gzip::isGzip(data), expected);
    }

    void decompress_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("expected");
        const bool realRows = TestSupport::realRows();
        const QByteArray guide = realRows ? realGuide() : QByteArray();
        QVERIFY(!realRows || !guide.isEmpty());
        const QByteArray text = "#EXTM3U\n#EXTINF:-1,News\nhttp://example.invalid/1.ts\n"_ba;

        if (realRows)
            QTest::addRow("zlib's own writer") << TestHttpServer::gzip(guide) << true << guide;
        QTest::addRow("no optional fields") << member(text, 0) << true << text;
        QTest::addRow("extra, name, comment and header crc") << member(text, 0x04 | 0x08 | 0x10 | 0x02) << true << text;
        // None of these bits announces a field, so the body follows the fixed header directly.
        QTest::addRow("text and reserved flags ignored") << member(text, 0x01 | 0xE0) << true << text;
        // Eight filler bytes replace CRC and length, and the content is still expected.
        QTest::addRow("wrong crc still inflates") << member(text, 0x08, QByteArray(8, '\x55')) << true << text;
        QTest::addRow("empty content") << member(QByteArray(), 0) << true << QByteArray();

        QByteArray unterminated = member(text, 0);
        unterminated[3] = 0x08; // FNAME set, but no zero byte follows anywhere
        // Drops body and trailer, since a zero byte in either would end the name.
        unterminated = unterminated.left(10) + QByteArray(40, 'n');
        QTest::addRow("name without terminator") << unterminated << false << QByteArray();
        // 18 bytes are just the 10 of the header and the 8 of a trailer, with no room for a body.
        QTest::addRow("18 bytes with magic") << member(text, 0).left(18) << false << QByteArray();
        QTest::addRow("not gzip") << text << false << QByteArray();
        QByteArray hugeExtra = member(text, 0x04);
        // Offsets 10 and 11 hold the extra field's length, which becomes 65535, far more than the
        // data.
        hugeExtra[10] = '\xFF';
        hugeExtra[11] = '\xFF';
        QTest::addRow("extra longer than the data") << hugeExtra << false << QByteArray();
        const QByteArray whole = member(guide, 0);
        if (realRows)
            QTest::addRow("body cut short")
                << whole.left(whole.size() / 2) + QByteArray(8, '\0') << false << QByteArray();
        // With no optional fields the body starts at offset 10. The bits of 0xFF right after the
        // lowest one are 11, a block type that DEFLATE reserves.
        QByteArray corrupt = member(text, 0);
        corrupt[10] = '\xFF'; // invalid block type
        QTest::addRow("corrupt deflate data") << corrupt << false << QByteArray();
    }

    void decompress()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, ok);
        QFETCH(QByteArray, expected);
        const auto result = Gzip::decompress(data);
        // Checked first, so that a failed result is never dereferenced below.
        QCOMPARE(result.has_value(), ok);
        if (ok)
            QCOMPARE(*result, expected);
    }

    void sizeBound()
    {
        // Equal bytes shrink to far less than the limit, so the bound must apply to the unpacked
        // size.
        const QByteArray content(300000, 'z');
        const QByteArray data = TestHttpServer::gzip(content);
        // The limit is inclusive: one byte too few gives no result at all rather than a shortened
        // one, and the exact size succeeds.
        QVERIFY(!Gzip::decompress(data, 299999));
        QCOMPARE(Gzip::decompress(data, 300000).value_or(QByteArray()), content);
    }
};

QTEST_GUILESS_MAIN(TestGzip)
#include "tst_gzip.moc"
