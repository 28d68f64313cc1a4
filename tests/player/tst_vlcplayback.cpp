/*
 * Plays short generated clips through a real engine and libVLC, served over HTTP from the loopback
 * interface, and checks status, time, tracks, failures and the pixels that reach a window.
 * initTestCase() must succeed first, since it creates the clips and the server routes the tests
 * share. A test opens an address through Playback, which records status and time changes, then
 * waits with a timeout because libVLC reports asynchronously. Short fixed waits after a final
 * status give late events the chance to spoil it.
 */
#include "mediagenerator.h"
#include "picturecheck.h"
#include "testhttpserver.h"
#include "text/tr.h"
#include "videoengine.h"
#include "videoframes.h"
#include "videosurface.h"
#include "vlcmediaplayer.h"

#include <QFile>
#include <QQuickWindow>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Status = VideoEngine::Status;
using AspectMode = VideoEngine::AspectMode;

namespace
{
// Length asked of the generator; the checks on duration and time allow some slack around it.
constexpr double mediaSeconds = 4;
constexpr int startTimeoutMs = 15000;
// Has to cover playing the whole clip in real time, plus libVLC's own delays.
constexpr int endTimeoutMs = 20000;

// A real engine and everything it published.
struct Playback {
    VideoEngine engine;
    QList<Status> statuses;
    QList<double> times;

    Playback()
    {
        // The handlers store the value current at the moment of the signal, so short-lived
        // statuses are kept too. They capture this, so a Playback must stay where it was built;
        // its engine, a QObject, already rules out copying.
        QObject::connect(&engine, &VideoEngine::statusChanged, [this] { statuses << engine.status(); });
        QObject::connect(&engine, &VideoEngine::timeChanged, [this] { times << engine.time(); });
    }

    void open(const QString &url, std::optional<QString> userAgent = std::nullopt)
    {
        PlayItem item;
        item.url = QUrl(url);
        item.userAgent = std::move(userAgent);
        engine.open(item, 1500);
    }
};

// A port on the loopback interface where nothing listens.
quint16 closedPort()
{
    QTcpServer probe;
    // Port 0 lets the system pick a free port. The number has to be read before close(), as a
    // server that is not listening reports 0.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
} // namespace

class TestVlcPlayback : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void playsToTheEnd_data();
    void playsToTheEnd();
    void pauseAndSeek();
    void seekWhilePausedStaysPaused();
    void selectsTracks();
    void failures_data();
    void failures();
    void userAgentReachesServer();
    void reopenDropsOldEvents();
    void framesReachSurface_data();
    void framesReachSurface();

private:
    // Shared by all tests. The server keeps its list of requests from one test to the next until
    // clearRequests().
    QTemporaryDir m_dir;
    TestHttpServer m_server;
};

void TestVlcPlayback::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    // Fixes the language, because the tests compare track names such as "Off" and "French"
    // literally.
    Tr::setEnglish(true);
    if (QGuiApplication::platformName() == u"offscreen"_s)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // A dummy audio output lets the tests run on machines without a sound device. It is set before
    // any test builds a player.
    VlcMediaPlayer::setExtraArguments({ u"--aout=adummy"_s });
    QVERIFY(m_dir.isValid());
    QVERIFY(m_server.isListening());

    MediaGenerator generator(m_dir.path());
    for (const auto container : { MediaGenerator::Container::Mp4, MediaGenerator::Container::MpegTs }) {
        const std::optional<QString> path = generator.generate(container, mediaSeconds);
        QVERIFY2(path, qPrintable(generator.error()));
        QFile file(*path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString name = u'/' + QFileInfo(*path).fileName();
        // The body is held in memory under the file's own name, which the tests rely on as
        // /stripes.mp4 and /stripes.ts. Byte ranges let the player fetch from the middle of the
        // clip when it seeks.
        m_server.route(name, { .body = file.readAll(), .byteRanges = true });
    }
    m_server.route(u"/missing.mp4"_s, { .status = 404, .body = "not here" });
}

void TestVlcPlayback::playsToTheEnd_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("subtitles");
    QTest::addColumn<bool>("knowsLength");

    // With subtitles the list starts with an "Off" entry; without any, as in the transport stream,
    // it is empty and has no "Off" either.
    QTest::addRow("mp4") << u"/stripes.mp4"_s << QStringList { u"Off"_s, u"French"_s } << true;
    // libVLC reports no length for a transport stream read over HTTP; time still runs.
    QTest::addRow("mpeg-ts") << u"/stripes.ts"_s << QStringList() << false;
}

void TestVlcPlayback::playsToTheEnd()
{
    QFETCH(QString, path);
    QFETCH(QStringList, subtitles);
    QFETCH(bool, knowsLength);

    Playback playback;
    playback.open(m_server.address(path));
    // Compared without waiting: open() itself must set Opening, before libVLC reports anything.
    QCOMPARE(playback.engine.status(), Status::Opening);
    QTRY_COMPARE_WITH_TIMEOUT(playback.engine.status(), Status::Playing, startTimeoutMs);
    QTRY_VERIFY(playback.engine.time() > 0.5);
    if (knowsLength)
        QVERIFY(std::abs(playback.engine.duration() - mediaSeconds) < 0.5);

    QStringList audio;
    for (const MediaTrack &track : playback.engine.audioTracks())
        audio << track.name;
    QCOMPARE(audio, QStringList({ u"Off"_s, u"English"_s, u"French"_s }));
    QStringList subtitleNames;
    for (const MediaTrack &track : playback.engine.subtitleTracks())
        subtitleNames << track.name;
    QCOMPARE(subtitleNames, subtitles);
    // Index 0 is "Off", so index 1, English, is the track expected to play by default.
    QCOMPARE(playback.engine.currentAudio(), playback.engine.audioTracks().value(1).id);

    QTRY_COMPARE_WITH_TIMEOUT(playback.engine.status(), Status::Ended, endTimeoutMs);
    // libVLC's stop after the end must not turn it into idle.
    QTest::qWait(300);
    QCOMPARE(playback.engine.status(), Status::Ended);
    QVERIFY(!playback.statuses.contains(Status::Failed));
    QVERIFY(!playback.times.isEmpty());
    // Published times must not run backwards, not even around the end of the clip.
    QVERIFY(std::is_sorted(playback.times.begin(), playback.times.end()));
    // The last report may come well before the end: for a 4 second clip anything past 2.5 passes.
    QVERIFY(playback.times.last() > mediaSeconds - 1.5);

    // An ended player plays again only when opened again.
    playback.open(m_server.address(path));
    QTRY_COMPARE_WITH_TIMEOUT(playback.engine.status(), Status::Playing, startTimeoutMs);
}

void TestVlcPlayback::pauseAndSeek()
{
    Playback playback;
    playback.open(m_server.address(u"/stripes.mp4"_s));
    QTRY_COMPARE_WITH_TIMEOUT(playback.engine.status(), Status::Playing, startTimeoutMs);
    // The length may arrive later than the Playing status, and the seeks below depend on it.
    QTRY_VERIFY(playback.engine.duration() > 0);
    QVERIFY(playback.engine.isSeekable());

    playback.engine.pause();
    QTRY_COMPARE(playback.engine.status(), Status::Paused);
    QVERIFY(!playback.engine.isPlaying());
    playback.engine.seek(2.5);
    // No wait here: the engine has to show the requested position at once, before libVLC gets
    // there.
    QCOMPARE(playback.engine.time(), 2.5);
    playback.engine.play();
    QTRY_COMPARE(playback.engine.status(), Status::Playing);
    // Moving past 2.6 shows that playback really went on from the new position and that time() is
    // not just repeating the request.
    QTRY_VERIFY(playback.engine.time() > 2.6);
    QVERIFY(playback.times.last() >= 2.4);

    // A target past the end is held to one second before it, about 3 for this clip, so there is
    // still something to play before Ended.
    playback.engine.seek(600);
    QCOMPARE(playback.engine.time(), playback.engine.duration() - 1);
    QTRY_COMPARE_WITH_TIMEOUT(playback.engine.status(), Status::Ended, endTimeoutMs);
}

// libVLC buffers again for the new position, and says so, while the player stays paused.
void TestVlcPlayback::seekWhilePausedStaysPaused()
{
    Playback playback;
    playback.open(m_server.address(u"/stripes.mp4"_s));
    QTRY_COMPARE_WITH_TIMEOUT(playback.engine.status(), Status::Playing, startTimeoutMs);
    QTRY_VERIFY(playback.engine.duration() > 0);
    playback.engine.pause();
    QTRY_COMPARE(playback.engine.status(), Status::Paused);

    // Counted before the seek, so a higher number later means the picture at the new position was
    // delivered while paused.
    const qint64 shown = playback.engine.frames()->frameCount();
    playback.engine.seek(1);
    QTRY_VERIFY(playback.engine.frames()->frameCount() > shown);
    // Time for late buffering reports to arrive; none of them may turn Paused into something else.
    QTest::qWait(300);
    QVERIFY(!playback.engine.isPlaying());
    QCOMPARE(playback.engine.status(), Status::Paused);
}

void TestVlcPlayback::selectsTracks()
{
    Playback playback;
    playback.open(m_server.address(u"/stripes.mp4"_s));
    QTRY_COMPARE_WITH_TIMEOUT(playback.engine.status(), Status::Playing, startTimeoutMs);
    const QList<MediaTrack> audio = playback.engine.audioTracks();
    const QList<MediaTrack> subtitles = playback.engine.subtitleTracks();
    // "Off", English and French for audio; "Off" and French for subtitles. The current subtitle of
    // -1 means none is shown.
    QCOMPARE(audio.size(), 3);
    QCOMPARE(subtitles.size(), 2);
    QCOMPARE(playback.engine.currentSubtitle(), -1);

    playback.engine.selectAudio(audio[2].id);
    playback.engine.selectSubtitle(subtitles[1].id);
    // The engine answers with the new choice immediately, whether or not libVLC has applied it
    // yet.
    QCOMPARE(playback.engine.currentAudio(), audio[2].id);
    QCOMPARE(playback.engine.currentSubtitle(), subtitles[1].id);
    // What libVLC reports once it has taken the choice agrees.
    const auto reported = [&](int audioId, int subtitleId) {
        // Makes the engine read the tracks from the player again, so the comparison is with
        // libVLC's view and not with the remembered choice. QTRY_VERIFY calls this on every
        // attempt until both ids match.
        playback.engine.handleStateChange(MediaPlayer::State::TracksChanged);
        return playback.engine.currentAudio() == audioId && playback.engine.currentSubtitle() == subtitleId;
    };
    QTRY_VERIFY(reported(audio[2].id, subtitles[1].id));

    playback.engine.selectSubtitle(subtitles[0].id);
    // Switching subtitles off must leave the chosen audio track alone.
    QTRY_VERIFY(reported(audio[2].id, -1));
}

void TestVlcPlayback::failures_data()
{
    QTest::addColumn<QString>("url");

    // Two ways to fail: a server that answers with an error, and a port where no connection is
    // made. The address is available because initTestCase() runs before the data functions.
    QTest::addRow("404") << m_server.address(u"/missing.mp4"_s);
    QTest::addRow("connection refused") << u"http://127.0.0.1:%1/stripes.mp4"_s.arg(closedPort());
}

void TestVlcPlayback::failures()
{
    QFETCH(QString, url);

    Playback playback;
    playback.open(url);
    QTRY_COMPARE_WITH_TIMEOUT(playback.engine.status(), Status::Failed, startTimeoutMs);
    // The player may still send events after the failure; they must not replace Failed with
    // another status.
    QTest::qWait(300);
    QCOMPARE(playback.engine.status(), Status::Failed);
    QVERIFY(!playback.statuses.contains(Status::Playing));
}

void TestVlcPlayback::userAgentReachesServer()
{
    // Removes requests left by earlier tests, which were sent with another user agent and would
    // fail the loop below.
    m_server.clearRequests();
    Playback playback;
    playback.open(m_server.address(u"/stripes.ts"_s), u"NuvoroTest/1.0 (loopback)"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!m_server.requests().isEmpty(), startTimeoutMs);
    for (const TestHttpServer::Request &request : m_server.requests())
        QCOMPARE(request.header("User-Agent"), QByteArray("NuvoroTest/1.0 (loopback)"));
}

void TestVlcPlayback::reopenDropsOldEvents()
{
    Playback playback;
    playback.open(m_server.address(u"/stripes.mp4"_s));
    QTRY_COMPARE_WITH_TIMEOUT(playback.engine.status(), Status::Playing, startTimeoutMs);
    // From here on the list holds just what the second open() causes.
    playback.statuses.clear();
    playback.open(m_server.address(u"/stripes.ts"_s));
    QTRY_COMPARE_WITH_TIMEOUT(playback.engine.status(), Status::Playing, startTimeoutMs);
    QTest::qWait(300);
    // The new clip must begin with Opening. An Idle or Ended in the list would be a leftover from
    // the first clip taken for news about the second.
    QCOMPARE(playback.statuses.value(0), Status::Opening);
    QVERIFY(!playback.statuses.contains(Status::Idle));
    QVERIFY(!playback.statuses.contains(Status::Ended));
    QCOMPARE(playback.engine.status(), Status::Playing);
    // The MP4 has two subtitle entries and the transport stream none, so an empty list shows the
    // old tracks are gone.
    QCOMPARE(playback.engine.subtitleTracks().size(), 0);
}

void TestVlcPlayback::framesReachSurface_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<AspectMode>("mode");
    QTest::addColumn<QStringList>("hues");

    // The same hues as for the directly drawn picture in the surface's own test, so decoding must
    // not shift the stripes or change their colors.
    QTest::addRow("fit") << u"/stripes.mp4"_s << AspectMode::Fit << QStringList { u"black"_s, u"red"_s, u"yellow"_s };
    QTest::addRow("fill") << u"/stripes.mp4"_s << AspectMode::Fill << QStringList { u"green"_s, u"green"_s, u"blue"_s };
    QTest::addRow("stretch") << u"/stripes.mp4"_s << AspectMode::Stretch
                             << QStringList { u"green"_s, u"red"_s, u"yellow"_s };
    // A transport stream tells the picture's size only once its decoder has it.
    QTest::addRow("fit, mpeg-ts") << u"/stripes.ts"_s << AspectMode::Fit
                                  << QStringList { u"black"_s, u"red"_s, u"yellow"_s };
}

void TestVlcPlayback::framesReachSurface()
{
    QFETCH(QString, path);
    QFETCH(AspectMode, mode);
    QFETCH(QStringList, hues);

    // Declared first so that it outlives the surface, which uses its engine; the surface in turn
    // goes before the window that parents it.
    Playback playback;
    QQuickWindow window;
    window.resize(400, 400);
    VideoSurface surface(window.contentItem());
    surface.setSize({ 400, 400 });
    surface.setEngine(&playback.engine);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Set before opening, so the mode has to carry over to the clip opened next.
    playback.engine.setAspect(mode);
    playback.open(m_server.address(path));
    QTRY_VERIFY_WITH_TIMEOUT(playback.engine.frames()->frameCount() > 2, startTimeoutMs);
    // The picture is shown at the video's own size, not the padded size libVLC first offers.
    QTRY_COMPARE(playback.engine.frames()->shownSize(), MediaGenerator::pictureSize());
    QTRY_COMPARE(PictureCheck::probe(window.grabWindow()), hues);
    if (mode == AspectMode::Fit) {
        // The drawn picture follows its shown size at the next frame the window renders.
        const QSize video = MediaGenerator::pictureSize();
        QRect shown;
        // Compares the ratios by cross-multiplying, which allows the height to be off by less than
        // 2 pixels. For a 16:9 video drawn 400 wide the ideal height is 225, so 224 to 226 pass.
        // The comma operator stores the bounds first, so the failure message prints the size last
        // measured.
        QTRY_VERIFY2_WITH_TIMEOUT(
            (shown = PictureCheck::litBounds(window.grabWindow()),
                std::abs(shown.height() * video.width() - shown.width() * video.height()) < 2 * video.width()),
            qPrintable(u"%1x%2"_s.arg(shown.width()).arg(shown.height())), startTimeoutMs);
    }
}

// Q_OBJECT is used in a .cpp file, so the generated moc code has to be included after the class,
// as done below.
QTEST_MAIN(TestVlcPlayback)
#include "tst_vlcplayback.moc"
