#include "m3u/m3u.h"
#include "m3u/m3ulines.h"
#include "m3u/m3ustream.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <limits>
#include <random>

using namespace Qt::StringLiterals;

namespace
{

constexpr qsizetype onePiece = std::numeric_limits<qsizetype>::max() / 4;

// The bytes handed over in parts of `part` bytes, as a file read bit by bit; owned: each part
// handed over as an array of its own, which the stream may keep.
M3UCatalog streamed(const QByteArray &playlist, qsizetype pieceBytes, qsizetype part, bool owned = false)
{
    M3UStream stream(pieceBytes);
    for (qsizetype at = 0; at < playlist.size(); at += part) {
        const QByteArrayView bytes = QByteArrayView(playlist).sliced(at, std::min(part, playlist.size() - at));
        if (owned)
            stream.push(bytes.toByteArray());
        else
            stream.push(bytes);
    }
    return stream.finish();
}

// A playlist with what makes cutting it hard: every line break form, tags between entries, guide
// headers in the middle, duplicate addresses, episodes without markers whose number depends on
// the ones before, byte-order marks and broken UTF-8 inside, addresses without a tag line.
QByteArray generatedPlaylist(int entries, std::mt19937 &random)
{
    static const char *breaks[] = { "\n", "\r\n", "\r", "\xC2\x85", "\xE2\x80\xA8" };
    static const char *names[] = { "Dark S01E0%1", "Dark - 1x0%1 - Title", "FR - Film %1 (2019) [4K]", "News %1 HD",
        "Show", "  Spaced  S02E%1 ", "\xC3\x89l\xC3\xA9phant %1", "Sans marqueur" };
    static const char *urls[] = { "http://h/live/u/p/%1.ts", "http://h/movie/u/p/%1.mkv", "http://h/series/u/p/%1.mp4",
        "http://h/video/%1.avi", "http://h/%1" };
    QByteArray out = random() % 2 ? "#EXTM3U x-tvg-url=\"http://g/1.xml\"" : "\xEF\xBB\xBF#EXTM3U";
    out += breaks[random() % 5];
    for (int i = 0; i < entries; ++i) {
        const auto line = [&](const QByteArray &text) {
            out += text;
            out += breaks[random() % 5];
        };
        switch (random() % 30) {
        case 0:
            line("#EXTM3U url-tvg=\"http://g/" + QByteArray::number(i) + ".xml\"");
            break;
        case 1:
            line("");
            break;
        case 2:
            line("\xEF\xBB\xBF#EXTINF:-1,BOM inside");
            line("http://h/movie/u/p/bom" + QByteArray::number(i) + ".mkv");
            continue;
        case 3:
            line("#EXTINF:-1,Bad \xE2\x82 bytes");
            break;
        case 4:
            line("http://h/live/u/p/untagged" + QByteArray::number(i) + ".ts");
            continue;
        default:
            break;
        }
        const QByteArray number = QByteArray::number(random() % (entries / 2 + 1));
        QByteArray tag = "#EXTINF:-1";
        if (random() % 3)
            tag += " group-title=\"G" + QByteArray::number(random() % 5) + "\"";
        if (random() % 4 == 0)
            tag += " tvg-logo=\"http://i/" + number + ".png\"";
        line(tag + "," + QByteArray(names[random() % 8]).replace("%1", number));
        if (random() % 10 == 0)
            line("#EXTGRP:Other " + QByteArray::number(random() % 3));
        if (random() % 15 == 0)
            line("#EXTVLCOPT:http-user-agent=Agent/" + number);
        line(QByteArray(urls[random() % 5]).replace("%1", number));
    }
    return out;
}

} // namespace

class TestM3UParallel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Whatever the pieces, the catalogue is the one read in one piece: same order, same entries
    // kept among duplicates, same episode numbers and guide address.
    void piecesMatchOnePiece_data()
    {
        QTest::addColumn<QByteArray>("playlist");
        std::mt19937 random(2026);
        for (int round = 0; round < 6; ++round) {
            const int entries = 50 + int(random() % 2000);
            QTest::addRow("generated %d, %d entries", round, entries) << generatedPlaylist(entries, random);
        }
        if (TestSupport::realRows()) {
            const QDir dir(TestSupport::realData(QStringLiteral("m3u")));
            for (const QString &name : dir.entryList({ QStringLiteral("*.m3u") }, QDir::Files)) {
                QFile file(dir.filePath(name));
                QVERIFY(file.open(QIODevice::ReadOnly));
                QTest::addRow("real %s", qPrintable(name)) << file.readAll();
            }
        }
    }

    void piecesMatchOnePiece()
    {
        QFETCH(QByteArray, playlist);
        const QString text = QString::fromUtf8(playlist);
        const M3UCatalog whole = M3U::catalog(text, onePiece);
        QVERIFY(!whole.live.isEmpty() || !whole.movies.isEmpty() || !whole.series.isEmpty());
        for (const qsizetype piece : { qsizetype(1), qsizetype(37), qsizetype(500), qsizetype(4096) }) {
            QCOMPARE(M3U::catalog(text, piece), whole);
            QCOMPARE(M3U::catalog(playlist, piece), whole);
            QCOMPARE(streamed(playlist, piece, 333), whole);
            QCOMPARE(streamed(playlist, piece, 333, true), whole);
            QCOMPARE(streamed(playlist, piece, 5000, true), whole);
        }
        QCOMPARE(M3U::catalog(text), whole);
        QCOMPARE(M3U::catalog(playlist), whole);
    }

    // A line longer than the reader takes is dropped with the entry it belongs to; the entries
    // around it stay, whatever the pieces and parts, and the streamed reader never holds it whole.
    void longLinesAreDropped_data()
    {
        QTest::addColumn<QByteArray>("playlist");
        QTest::addColumn<QStringList>("names");
        const qsizetype bound = M3ULines::maxLineChars;
        const auto entry = [](const QByteArray &name, const QByteArray &brk = "\n") {
            return "#EXTINF:-1," + name + brk + "http://h/live/" + name + ".ts" + brk;
        };
        const QByteArray head = "#EXTM3U\n" + entry("A");
        const QByteArray tail = entry("C");
        const QByteArray overlong(bound + 1, 'x');
        QTest::addRow("tag line too long") << head + entry(overlong) + tail << QStringList { u"A"_s, u"C"_s };
        QTest::addRow("address line too long")
            << head + "#EXTINF:-1,B\nhttp://h/" + overlong + "\n" + tail << QStringList { u"A"_s, u"C"_s };
        QTest::addRow("comment too long inside an entry")
            << head + "#EXTINF:-1,B\n#" + overlong + "\nhttp://h/live/B.ts\n" + tail << QStringList { u"A"_s, u"C"_s };
        QTest::addRow("line at the bound") << head + entry(QByteArray(bound - 20, 'y')) + tail
                                           << QStringList { u"A"_s, QString(bound - 20, u'y'), u"C"_s };
        // Counted in characters: twice as many bytes are no matter.
        QTest::addRow("accented line at the bound") << head + entry(QByteArray("\xC3\xA9").repeated(bound - 20)) + tail
                                                    << QStringList { u"A"_s, QString(bound - 20, QChar(0xE9)), u"C"_s };
        QTest::addRow("accented line too long")
            << head + entry(QByteArray("\xC3\xA9").repeated(bound + 1)) + tail << QStringList { u"A"_s, u"C"_s };
        // Far beyond what the streamed reader keeps of a line, ending in each kind of break.
        const QByteArray zeros(3 * bound + 100'000, '\0');
        for (const char *brk : { "\n", "\r\n", "\r", "\xC2\x85", "\xE2\x80\xA8" }) {
            QTest::addRow("zeros ended by %s", QByteArray(brk).toHex().constData())
                << head + zeros + brk + tail << QStringList { u"A"_s, u"C"_s };
        }
        QTest::addRow("zeros to the end") << head + zeros << QStringList { u"A"_s };
        QTest::addRow("zeros before the header")
            << zeros + "\n#EXTM3U x-tvg-url=\"http://g/1.xml\"\n" + tail << QStringList { u"C"_s };
        // Many short lines without a line feed: nothing is dropped.
        QByteArray carriageReturns = "#EXTM3U\r";
        QStringList names;
        for (int i = 0; carriageReturns.size() < 4 * bound; ++i) {
            carriageReturns += entry("N" + QByteArray::number(i), i % 2 ? "\r" : "\xE2\x80\xA9");
            names << u"N%1"_s.arg(i);
        }
        QTest::addRow("line breaks other than line feeds") << carriageReturns << names;
    }

    void longLinesAreDropped()
    {
        QFETCH(QByteArray, playlist);
        QFETCH(QStringList, names);
        const M3UCatalog whole = M3U::catalog(QString::fromUtf8(playlist), onePiece);
        QStringList got;
        for (const LiveChannel &channel : whole.live)
            got << channel.rawName;
        QCOMPARE(got, names);
        QCOMPARE(M3U::catalog(playlist), whole);
        for (const qsizetype part : { qsizetype(4096), qsizetype(1000 * 1000 + 1) }) {
            QCOMPARE(streamed(playlist, M3UStream::defaultPieceBytes, part), whole);
            QCOMPARE(streamed(playlist, 4096, part, true), whole);
        }
    }
};

QTEST_GUILESS_MAIN(TestM3UParallel)
#include "tst_m3uparallel.moc"
