#include "fonts.h"
#include "imageloader.h"
#include "qmlwarnings.h"
#include "testhttpserver.h"
#include "testsupport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <memory>

Q_IMPORT_QML_PLUGIN(Nuvoro_UIPlugin)

namespace
{

QByteArray picture(QSize size, QColor color, const char *format = "PNG")
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Waits for the loader's answer.
QImage load(ImageLoader &loader, const QString &url, qreal maxPixel)
{
    QImage result;
    bool done = false;
    QObject context;
    loader.image(url, maxPixel, &context, [&](const QImage &image) {
        result = image;
        done = true;
    });
    if (!QTest::qWaitFor([&] { return done; }, 25000))
        qWarning("no answer");
    return result;
}

} // namespace

// The image loader against the loopback server: shared downloads, caches, sizes, refusals; and
// the view over it.
class TestImageLoader : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    [[nodiscard]] QString cacheDir() const { return m_dir->filePath(QStringLiteral("images")); }

private Q_SLOTS:
    void initTestCase()
    {
        QmlWarnings::watch();
        QStandardPaths::setTestModeEnabled(true);
        // Another run's files, kept under the same addresses when a port comes round again,
        // would answer without the server.
        QVERIFY(QDir(ImageLoader::shared()->cacheDir()).removeRecursively());
    }
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void oneDownloadPerKey()
    {
        TestHttpServer server;
        server.route(QStringLiteral("/a.png"), { .body = picture({ 400, 300 }, Qt::red), .delayMs = 200 });
        ImageLoader loader(cacheDir());
        const QString url = server.address(QStringLiteral("/a.png"));
        QObject context;
        QList<QImage> answers;
        for (int i = 0; i < 5; ++i)
            loader.image(url, 300, &context, [&](const QImage &image) { answers.append(image); });
        QTRY_COMPARE(answers.size(), 5);
        QCOMPARE(server.requests().size(), 1);
        for (const QImage &image : answers)
            QCOMPARE(image.size(), QSize(300, 225));
        QCOMPARE(server.requests().first().header("User-Agent"),
            QByteArray("Mozilla/5.0 (iPhone; CPU iPhone OS 18_0 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like "
                       "Gecko) Version/18.0 Mobile/15E148 Safari/604.1"));

        // Another size is another entry, decoded from the file already downloaded.
        QCOMPARE(load(loader, url, 100).size(), QSize(100, 75));
        QCOMPARE(loader.cached(url, 300.7).size(), QSize(300, 225));
        QCOMPARE(loader.cached(url, 100).size(), QSize(100, 75));
        QCOMPARE(ImageLoader::key(url, 300.7), url + QStringLiteral("#300"));
        QCOMPARE(server.requests().size(), 1);

        // A waiter whose context is gone is skipped; one still there is answered.
        auto gone = std::make_unique<QObject>();
        bool called = false;
        loader.image(url, 50, gone.get(), [&](const QImage &) { called = true; });
        gone.reset();
        QCOMPARE(load(loader, url, 50).size(), QSize(64, 48));
        QVERIFY(!called);
    }

    // The file cache answers a later run with the server stopped, without revalidating.
    void fileCacheAnswersOffline()
    {
        QString url;
        {
            TestHttpServer server;
            server.route(QStringLiteral("/b.jpg"),
                { .body = picture({ 200, 100 }, Qt::blue, "JPG"), .headers = { { "Cache-Control", "no-store" } } });
            url = server.address(QStringLiteral("/b.jpg"));
            ImageLoader loader(cacheDir());
            QCOMPARE(load(loader, url, 1000).size(), QSize(200, 100)); // never upscaled
        } // the loader finishes writing before it goes
        const QFileInfoList files = QDir(cacheDir()).entryInfoList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().permissions() & 0x0077, QFileDevice::Permissions());
        ImageLoader again(cacheDir());
        QCOMPARE(load(again, url, 1000).size(), QSize(200, 100));
    }

    // Over its bound, the disk cache lets the oldest pictures go first.
    void diskBoundDropsTheOldest()
    {
        TestHttpServer server;
        const QByteArray a = picture({ 40, 40 }, Qt::red);
        const QByteArray b = picture({ 40, 40 }, Qt::green);
        const QByteArray c = picture({ 40, 40 }, Qt::blue);
        server.route(QStringLiteral("/a.png"), { .body = a });
        server.route(QStringLiteral("/b.png"), { .body = b });
        server.route(QStringLiteral("/c.png"), { .body = c });
        const auto held = [&] {
            QSet<QByteArray> bodies;
            for (const QFileInfo &info : QDir(cacheDir()).entryInfoList(QDir::Files))
                bodies.insert(TestSupport::readFile(info.absoluteFilePath()));
            return bodies;
        };
        ImageLoader loader(cacheDir(), nullptr, std::max(a.size() + b.size(), b.size() + c.size()));
        QVERIFY(!load(loader, server.address(QStringLiteral("/a.png")), 100).isNull());
        QVERIFY(!load(loader, server.address(QStringLiteral("/b.png")), 100).isNull());
        QTRY_COMPARE(held(), QSet<QByteArray>({ a, b }));
        // Ages set outright: files written in the same instant would leave the order to chance.
        const QDateTime now = QDateTime::currentDateTime();
        for (const QFileInfo &info : QDir(cacheDir()).entryInfoList(QDir::Files)) {
            QFile file(info.absoluteFilePath());
            QVERIFY(file.open(QIODevice::ReadWrite));
            const bool first = TestSupport::readFile(info.absoluteFilePath()) == a;
            QVERIFY(file.setFileTime(now.addSecs(first ? -3600 : -60), QFileDevice::FileModificationTime));
        }
        QVERIFY(!load(loader, server.address(QStringLiteral("/c.png")), 100).isNull());
        QTRY_COMPARE(held(), QSet<QByteArray>({ b, c }));
    }

    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addRow("404") << 404 << picture({ 10, 10 }, Qt::red);
        QTest::addRow("500") << 500 << picture({ 10, 10 }, Qt::red);
        QTest::addRow("204") << 204 << QByteArray();
        QTest::addRow("not a picture") << 200 << QByteArray("<html>no</html>");
    }

    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        TestHttpServer server;
        server.route(QStringLiteral("/c"), { .status = status, .body = body });
        ImageLoader loader(cacheDir());
        QVERIFY(load(loader, server.address(QStringLiteral("/c")), 100).isNull());
        // A failure is not remembered: the next request asks again.
        QVERIFY(load(loader, server.address(QStringLiteral("/c")), 100).isNull());
        QCOMPARE(server.requests().size(), 2);
    }

    void sizes_data()
    {
        QTest::addColumn<qreal>("maxSize");
        QTest::addColumn<QSize>("decoded");
        QTest::addRow("150") << 150.0 << QSize(300, 225);
        QTest::addRow("20, floor of 64") << 20.0 << QSize(64, 48);
    }

    void sizes()
    {
        QFETCH(qreal, maxSize);
        const QByteArray big = picture({ 4000, 3000 }, Qt::darkGreen, "JPG");
        QTEST(ImageLoader::downsample(big, maxSize * 2).size(), "decoded");
        const QByteArray tall = picture({ 30, 4000 }, Qt::darkGreen, "PNG");
        QCOMPARE(ImageLoader::downsample(tall, maxSize * 2).height(), std::max(64, int(maxSize * 2)));
        QVERIFY(ImageLoader::downsample("junk", 100).isNull());
    }

    void assetsAndRefusedSchemes()
    {
        ImageLoader loader(cacheDir());
        QVERIFY(!load(loader, QStringLiteral("asset:BrandMark"), 10).isNull());
        QVERIFY(loader.cached(QStringLiteral("asset:BrandMark"), 10).isNull()); // never in memory
        QVERIFY(load(loader, QStringLiteral("asset:NoSuchPicture"), 10).isNull());
        QVERIFY(load(loader, QStringLiteral("asset:../fonts/Sora-Bold.otf"), 10).isNull());

        // Only http and https are fetched: a playlist's logo must not read local files.
        const QString local = m_dir->filePath(QStringLiteral("local.png"));
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(picture({ 10, 10 }, Qt::red));
        file.close();
        for (const QString &url :
            { QUrl::fromLocalFile(local).toString(), local, QStringLiteral("qrc:/nuvoro/assets/BrandMark.svg"),
                QStringLiteral(":/nuvoro/assets/BrandMark.svg"), QStringLiteral("data:image/png;base64,AAAA"),
                QStringLiteral("ftp://127.0.0.1/x.png"), QStringLiteral("http:///nohost.png"), QString() })
            QVERIFY2(load(loader, url, 10).isNull(), qPrintable(url));
    }

    // The view: a new address while the old one downloads shows the placeholder and then the
    // new picture, never the old one, which still lands in the memory cache.
    void urlChangeNeverShowsOldPicture()
    {
        Fonts::registerAll();
        TestHttpServer server;
        server.route(QStringLiteral("/old.png"), { .body = picture({ 100, 100 }, Qt::red), .delayMs = 600 });
        server.route(QStringLiteral("/new.png"), { .body = picture({ 100, 100 }, Qt::blue), .delayMs = 100 });
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view.setSource(QUrl::fromLocalFile(QStringLiteral(NUVO_SOURCE_DIR "/tests/ui/data/Remote.qml")));
        QVERIFY2(view.rootObject(), qPrintable(view.errors().value(0).toString()));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *image = view.rootObject()->property("image").value<QQuickItem *>();
        const auto centre = [&] { return view.grabWindow().pixelColor(50, 50); };

        image->setProperty("url", server.address(QStringLiteral("/old.png")));
        QTRY_COMPARE(server.requests().size(), 1); // the old download under way
        image->setProperty("url", server.address(QStringLiteral("/new.png")));
        QVERIFY(!image->property("loaded").toBool());
        QTRY_VERIFY(image->property("loaded").toBool());
        QTRY_COMPARE(centre(), QColor(Qt::blue));
        // The old download ends, and lands in the memory cache only.
        QTRY_VERIFY(!ImageLoader::shared()->cached(server.address(QStringLiteral("/old.png")), 200).isNull());
        QCoreApplication::processEvents();
        QCOMPARE(centre(), QColor(Qt::blue));

        // An absent address shows the placeholder at full opacity and loads nothing.
        image->setProperty("url", QVariant());
        QTRY_VERIFY(!image->property("loaded").toBool());
        QCOMPARE(image->childItems().at(0)->opacity(), 1.0);
        image->setProperty("url", QString());
        QCOMPARE(image->childItems().at(0)->opacity(), 0.85);
    }
};

QTEST_MAIN(TestImageLoader)
#include "tst_imageloader.moc"
