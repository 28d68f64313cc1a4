#include "m3u/m3u.h"
#include "m3u/m3ustream.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <limits>
#include <random>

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
};

QTEST_GUILESS_MAIN(TestM3UParallel)
#include "tst_m3uparallel.moc"
