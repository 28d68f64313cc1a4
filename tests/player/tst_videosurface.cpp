/*
 * Checks a VideoSurface from four sides: the geometry that place() computes, the pixels a window
 * shows, the sizes passed on to the engine, and the properties QML reads. A FakeMediaPlayer stands
 * behind a real VideoEngine. The engine owns the fake, while the test keeps a raw pointer to feed
 * it pictures and tracks or to read its command log, so that pointer is valid as long as the
 * engine lives.
 */
#include "fakemediaplayer.h"
#include "mediagenerator.h"
#include "picturecheck.h"
#include "qmlwarnings.h"
#include "text/tr.h"
#include "videoengine.h"
#include "videoframes.h"
#include "videosurface.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Links the static QML plugin in; without it the import of Nuvoro.Player in the last test finds no
// module.
Q_IMPORT_QML_PLUGIN(Nuvoro_PlayerPlugin)

using namespace Qt::StringLiterals;
using AspectMode = VideoEngine::AspectMode;

namespace
{
// The generated video's picture, drawn directly.
QImage stripesPicture()
{
    const QSize size = MediaGenerator::pictureSize();
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    const QList<quint32> colors = MediaGenerator::stripes();
    // Integer division: the stripes cover the whole image when its width is a multiple of their
    // number.
    const int width = size.width() / int(colors.size());
    for (int i = 0; i < colors.size(); ++i)
        painter.fillRect(i * width, 0, width, size.height(), QColor::fromRgb(colors[i]));
    return image;
}
} // namespace

class TestVideoSurface : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void placement_data();
    void placement();
    void drawsPictureMode_data();
    void drawsPictureMode();
    void sizeChangesReachTheEngine();
    void qmlSeesEngineState();
};

void TestVideoSurface::initTestCase()
{
    QmlWarnings::watch();
    // Sends QStandardPaths to test locations, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    // The software renderer lets grabWindow() work without a GPU. Qt wants the API chosen before
    // the first QQuickWindow exists.
    if (QGuiApplication::platformName() == u"offscreen"_s)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void TestVideoSurface::placement_data()
{
    QTest::addColumn<AspectMode>("mode");
    QTest::addColumn<QSizeF>("picture");
    QTest::addColumn<QSizeF>("item");
    QTest::addColumn<QRectF>("source");
    QTest::addColumn<QRectF>("target");

    const QSizeF hd(1920, 1080);
    // Fit scales by 400 / 1920, so the height is 1080 * 400 / 1920 = 225 and each band is (400 -
    // 225) / 2 = 87.5.
    QTest::addRow("fit, bands above and below")
        << AspectMode::Fit << hd << QSizeF(400, 400) << QRectF(0, 0, 1920, 1080) << QRectF(0, 87.5, 400, 225);
    // Here the height limits: 1920 * 200 / 1080 = 3200 / 9 wide, leaving (800 - 3200 / 9) / 2 =
    // 2000 / 9 on each side.
    QTest::addRow("fit, bands at the sides") << AspectMode::Fit << hd << QSizeF(800, 200) << QRectF(0, 0, 1920, 1080)
                                             << QRectF(2000.0 / 9, 0, 3200.0 / 9, 200);
    // A square item takes a 1080 by 1080 square from the middle, starting at (1920 - 1080) / 2 =
    // 420.
    QTest::addRow("fill crops the sides")
        << AspectMode::Fill << hd << QSizeF(400, 400) << QRectF(420, 0, 1080, 1080) << QRectF(0, 0, 400, 400);
    // An item four times as wide as high keeps 1920 / 4 = 480 rows, starting at (1080 - 480) / 2 =
    // 300.
    QTest::addRow("fill crops top and bottom")
        << AspectMode::Fill << hd << QSizeF(800, 200) << QRectF(0, 300, 1920, 480) << QRectF(0, 0, 800, 200);
    QTest::addRow("stretch") << AspectMode::Stretch << hd << QSizeF(400, 400) << QRectF(0, 0, 1920, 1080)
                             << QRectF(0, 0, 400, 400);
    QTest::addRow("same ratio") << AspectMode::Fill << hd << QSizeF(640, 360) << QRectF(0, 0, 1920, 1080)
                                << QRectF(0, 0, 640, 360);
    // An item without area must give an empty target, not a division by zero; the source stays
    // whole.
    QTest::addRow("empty item") << AspectMode::Fit << hd << QSizeF(0, 0) << QRectF(0, 0, 1920, 1080) << QRectF();
}

void TestVideoSurface::placement()
{
    QFETCH(AspectMode, mode);
    QFETCH(QSizeF, picture);
    QFETCH(QSizeF, item);
    QFETCH(QRectF, source);
    QFETCH(QRectF, target);

    const VideoSurface::Placement placement = VideoSurface::place(mode, picture, item);
    QCOMPARE(placement.source, source);
    QCOMPARE(placement.target, target);
}

void TestVideoSurface::drawsPictureMode_data()
{
    QTest::addColumn<AspectMode>("mode");
    QTest::addColumn<QStringList>("hues");

    // The first probe lies in a band under fit, and stretch covers it. Fill cuts the sides off, so
    // the other two probes land on different stripes.
    QTest::addRow("fit") << AspectMode::Fit << QStringList { u"black"_s, u"red"_s, u"yellow"_s };
    QTest::addRow("fill") << AspectMode::Fill << QStringList { u"green"_s, u"green"_s, u"blue"_s };
    QTest::addRow("stretch") << AspectMode::Stretch << QStringList { u"green"_s, u"red"_s, u"yellow"_s };
}

void TestVideoSurface::drawsPictureMode()
{
    QFETCH(AspectMode, mode);
    QFETCH(QStringList, hues);

    auto *player = new FakeMediaPlayer;
    VideoEngine engine { std::unique_ptr<MediaPlayer>(player) };
    QQuickWindow window;
    window.resize(400, 400);
    // Declared after the window, so it is destroyed first; otherwise the window's content item
    // would delete a child that lives on the stack.
    VideoSurface surface(window.contentItem());
    surface.setSize({ 400, 400 });
    surface.setEngine(&engine);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // No picture yet: black all over.
    QTRY_COMPARE(PictureCheck::probe(window.grabWindow()), QStringList(3, u"black"_s));
    player->videoFrames.present(stripesPicture());
    engine.setAspect(mode);
    QTRY_COMPARE(PictureCheck::probe(window.grabWindow()), hues);
}

void TestVideoSurface::sizeChangesReachTheEngine()
{
    auto *player = new FakeMediaPlayer;
    VideoEngine engine { std::unique_ptr<MediaPlayer>(player) };
    engine.setAspect(AspectMode::Stretch);
    VideoSurface surface;
    surface.setSize({ 390.6, 844.4 });
    // Drops what setAspect() logged, leaving just the commands caused by attaching the surface.
    player->log.clear();
    surface.setEngine(&engine);
    // The engine keeps the exact size, but the ratio for the player is rounded to whole numbers:
    // 390.6 becomes 391 and 844.4 becomes 844.
    QCOMPARE(engine.viewSize(), QSizeF(390.6, 844.4));
    QCOMPARE(player->log, QStringList({ u"crop none"_s, u"ratio 391:844"_s }));

    player->log.clear();
    // Neither an unchanged size nor a move may send the player new commands.
    surface.setSize({ 390.6, 844.4 });
    surface.setX(20);
    QVERIFY(player->log.isEmpty());
    surface.setSize({ 844.4, 390.6 });
    QCOMPARE(player->log, QStringList({ u"crop none"_s, u"ratio 844:391"_s }));
}

void TestVideoSurface::qmlSeesEngineState()
{
    auto *player = new FakeMediaPlayer;
    // The entry with id -1 counts as a track, hence the expected count of 2. The raw name is cut
    // down to its language and translated.
    player->audio = { { -1, u"Disable"_s }, { 1, u"Track 1 - [English]"_s } };
    VideoEngine engine { std::unique_ptr<MediaPlayer>(player) };
    PlayItem item;
    item.url = QUrl(u"http://127.0.0.1/a.mp4"_s);
    engine.open(item, 1500);
    player->notify(MediaPlayer::State::Playing);

    QQmlEngine qml;
    qml.addImportPath(u"qrc:/qt/qml"_s);
    QQmlComponent component(&qml);
    component.setData(R"(
        import QtQuick
        import Nuvoro.Player
        VideoSurface {
            readonly property int trackCount: engine ? engine.audioTracks.length : -1
            readonly property string lastTrack: trackCount > 0 ? engine.audioTracks[trackCount - 1].name : ""
            readonly property bool playing: engine !== null && engine.status === VideoEngine.Playing
            readonly property bool fit: engine !== null && engine.aspect === VideoEngine.Fit
        })",
        QUrl());
    // The engine is set as an initial property, so it is there when the bindings are first
    // evaluated.
    std::unique_ptr<QObject> surface(
        component.createWithInitialProperties({ { u"engine"_s, QVariant::fromValue(&engine) } }));
    QVERIFY2(surface, qPrintable(component.errorString()));
    QCOMPARE(surface->property("trackCount").toInt(), 2);
    QCOMPARE(surface->property("lastTrack").toString(), Tr::english() ? u"English"_s : u"Anglais"_s);
    QVERIFY(surface->property("playing").toBool());
    // Nothing here sets an aspect, so this also pins Fit as the default.
    QVERIFY(surface->property("fit").toBool());
}

QTEST_MAIN(TestVideoSurface)
#include "tst_videosurface.moc"
