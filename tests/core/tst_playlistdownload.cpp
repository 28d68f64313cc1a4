/*
 * Feeds a playlist to PlaylistDownload in pieces and checks that it ends with the same catalogue
 * as M3U::catalog() gives for the whole text. A pool thread writes the body, finish() is called
 * once the writes are over, and the file is then read back and compared byte for byte with the
 * body.
 */
#include "m3u/m3u.h"
#include "repository/playlistdownload.h"
#include "testhttpserver.h"

#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

namespace
{

// Large enough for parsing to start while it is still being written.
QByteArray playlist(int entries)
{
    QByteArray out = "#EXTM3U x-tvg-url=\"http://g/guide.xml\"\r\n";
    // Entries vary with i: multiples of 3 are live when even and movies when odd, the rest are
    // series with an episode tag. So 0 is live, 3 is a movie and 4 is a series entry ending in
    // S01E04. URL lines end in CRLF at multiples of 5.
    for (int i = 0; i < entries; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += "#EXTINF:-1 tvg-logo=\"http://i/" + n + ".png\" group-title=\"G" + QByteArray::number(i % 7)
            + "\",Caf\xC3\xA9 " + n + (i % 3 ? " S01E0" + QByteArray::number(i % 9) : QByteArray()) + "\n";
        out += "http://h/"
            + QByteArray(i % 3 ? "series"
                    : i % 2    ? "movie"
                               : "live")
            + "/u/p/" + n + ".mkv" + (i % 5 ? "\n" : "\r\n");
    }
    return out;
}

} // namespace

class TestPlaylistDownload : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Whatever the pieces the body comes in, the catalogue is the one of the whole body, and the
    // file holds the body as written.
    void sameAsWhole_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("piece");
        const QByteArray large = playlist(20000);
        QTest::addRow("plain, small pieces") << large << large << qsizetype(1000);
        QTest::addRow("plain, large pieces") << large << large << qsizetype(700 * 1024);
        QTest::addRow("gzip file") << TestHttpServer::gzip(large) << large << qsizetype(64 * 1024);
        QTest::addRow("two bytes") << QByteArray("\x1F\x8B") << QByteArray("\x1F\x8B") << qsizetype(1);
    }
    void sameAsWhole()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, piece);
        QTemporaryDir dir;
        auto file = std::make_shared<QTemporaryFile>(dir.filePath(QStringLiteral("list.XXXXXX")));
        QVERIFY(file->open());
        PlaylistDownload reading(file);
        // Written from the pool, as downloads are.
        const bool allWritten = QtConcurrent::run([&] {
            bool ok = true;
            // The last piece may be short, so min() gives the count write() must return; after a
            // failed write, && skips the later ones.
            for (qsizetype at = 0; at < body.size(); at += piece)
                ok = ok && reading.device()->write(body.mid(at, piece)) == std::min(piece, body.size() - at);
            return ok;
        }).result();
        QVERIFY(allWritten);
        const M3UCatalog catalog = QtConcurrent::run([&] { return reading.finish(); }).result();
        QCOMPARE(catalog, M3U::catalog(text));
        // A second handle sees just what has been flushed to the file.
        QFile written(file->fileName());
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), body);
    }
};

QTEST_GUILESS_MAIN(TestPlaylistDownload)
#include "tst_playlistdownload.moc"
