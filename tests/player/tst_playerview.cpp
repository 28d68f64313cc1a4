/*
 * Runs the player screen in a real window and checks it from outside, with key presses, clicks,
 * window pictures and the state of its controller and engine. The first step generates a film and
 * a live stream, serves them over HTTP, connects the app model to a playlist with a guide and
 * compiles the QML component. From then on a play request makes the model signal a change, the
 * handler connected at the end of that step builds the screen, and the test reads the controller
 * out of it. The app model, server and window are shared by the tests, so each one ends with the
 * player closed and its screen deleted.
 */
#include "../model/isolatedhome.h"
#include "appmodel.h"
#include "fonts.h"
#include "mediagenerator.h"
#include "picturecheck.h"
#include "playerchannelmodel.h"
#include "playercontroller.h"
#include "qmlwarnings.h"
#include "resulttest.h"
#include "testhttpserver.h"
#include "testsupport.h"
#include "text/tr.h"
#include "visibleitems.h"
#include "vlcmediaplayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The QML modules are linked in statically. Without these imports the linker may drop the plugins,
// and the import in the component made below would not resolve.
Q_IMPORT_QML_PLUGIN(Nuvoro_PlayerPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_UIPlugin)

using namespace Qt::StringLiterals;
using Status = VideoEngine::Status;

namespace
{
// Upper limit for waits that depend on libVLC opening a stream. The QTRY macros poll, so a quick
// start does not wait this long; their own default is five seconds.
constexpr int startTimeoutMs = 20000;
// The length asked of the generator for the film. The tests count on it: two jumps of 10 s must
// land before the end, and the episode test seeks to 40 - 3 = 37 s.
constexpr double movieSeconds = 40;
} // namespace

// The player screen in a window, over the app's own model and libVLC, playing media from the
// loopback server. The screen is made for each play request and dropped when the request is
// cleared, as the app's shell does.
class TestPlayerView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void movieShowsFramesAndResumesWhereItWasClosed();
    void missingMovieShowsErrorCard();
    void liveChannelsPlayAndZap();
    void tracksFromTheOptionsMenu();
    void episodeEndAnnouncesTheNext();
    void keyboardAndClicks();

private:
    [[nodiscard]] QUrl address(const QString &path) const { return QUrl(m_server.address(path)); }
    [[nodiscard]] PlayerController *controller() const;
    QImage grab(const QString &name);
    [[nodiscard]] QQuickItem *find(const QString &name) const;
    void click(QQuickItem *item);
    void showScreenWhileRequested();
    void playMovie(const QString &path);
    [[nodiscard]] QList<LiveChannel> liveChannels() const;

    // Members are destroyed in reverse order, so the component goes before the engine it was made
    // with, and m_home outlives them all.
    IsolatedHome m_home;
    QTemporaryDir m_dir;
    TestHttpServer m_server;
    QQuickWindow m_window;
    QQmlEngine m_engine;
    std::unique_ptr<QQmlComponent> m_component;
    // Turns null by itself once the deferred deletion has run, which is what the tests wait for
    // when they check that the screen is gone.
    QPointer<QQuickItem> m_view;
    // The shared instance, not owned here. It is set in initTestCase, once the routes it will
    // fetch from exist.
    AppModel *m_app = nullptr;
};

void TestPlayerView::initTestCase()
{
    QmlWarnings::watch();
    // A socket path that does not exist, so D-Bus clients in this process cannot join the
    // desktop's session. It is set before the app model is made, since an existing connection
    // would not notice the change.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    // Pictures for a person to look at can be taken in French and at another size.
    Tr::setEnglish(qgetenv("NUVO_PLAYER_LANGUAGE") != "fr");
    Tr::setClock24(true);
    // libVLC's dummy audio output: the films have sound tracks, but the test needs no sound device
    // and stays silent.
    VlcMediaPlayer::setExtraArguments({ u"--aout=adummy"_s });
    Fonts::registerAll();
    QVERIFY(m_server.isListening());

    // The files are written below the temporary directory. A missing result means that generating
    // failed, and the generator's own error then becomes the failure message.
    MediaGenerator generator(m_dir.path());
    const std::optional<QString> movie = generator.generate(MediaGenerator::Container::Mp4, movieSeconds);
    QVERIFY2(movie, qPrintable(generator.error()));
    const std::optional<QString> live = generator.generate(MediaGenerator::Container::MpegTs, 20);
    QVERIFY2(live, qPrintable(generator.error()));
    QFile movieFile(*movie);
    QVERIFY(movieFile.open(QIODevice::ReadOnly));
    const QByteArray movieBytes = movieFile.readAll();
    // Seeking and resuming over HTTP ask for parts of the file, so the films that are jumped in or
    // resumed are served with byte ranges. The two episodes share the film's bytes and differ only
    // in address.
    m_server.route(u"/movie.mp4"_s, { .body = movieBytes, .byteRanges = true });
    m_server.route(u"/series/1.mp4"_s, { .body = movieBytes, .byteRanges = true });
    m_server.route(u"/series/2.mp4"_s, { .body = movieBytes, .byteRanges = true });
    m_server.route(u"/missing.mp4"_s, { .status = 404, .body = "not here" });
    // Four seconds without an answer leave time to see the spinner. The test closes the player
    // before the body is sent, so this route needs no byte ranges.
    m_server.route(u"/slow.mp4"_s, { .body = movieBytes, .delayMs = 4000 });
    QFile liveFile(*live);
    QVERIFY(liveFile.open(QIODevice::ReadOnly));
    const QByteArray liveBytes = liveFile.readAll();
    for (int n = 1; n <= 3; ++n)
        m_server.route(u"/live/%1.ts"_s.arg(n), { .body = liveBytes });

    // Three channels of a playlist with a guide: something on air on the first two, and what
    // comes next on the first.
    QByteArray playlist = "#EXTM3U\n";
    // The first arg fills every %1 and the second the remaining %2. For n = 2 that gives tvg-id
    // c2, number 2, the name "FR: Channel 2 HD" and the address of /live/2.ts. The tvg-id is what
    // ties a channel to its programmes in the guide.
    for (int n = 1; n <= 3; ++n)
        playlist += u"#EXTINF:-1 tvg-id=\"c%1\" tvg-chno=\"%1\" group-title=\"News\",FR: Channel %1 HD\n%2\n"_s.arg(n)
                        .arg(m_server.address(u"/live/%1.ts"_s.arg(n)))
                        .toUtf8();
    // Must be UTC, because the stamps below carry a fixed +0000 whatever time zone the machine is
    // in.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const auto programme = [](const char *channel, const QDateTime &start, int minutes, const char *title) {
        const auto stamp = [](const QDateTime &t) { return t.toString(u"yyyyMMddHHmmss +0000"_s).toUtf8(); };
        return "<programme channel=\"" + QByteArray(channel) + "\" start=\"" + stamp(start) + "\" stop=\""
            + stamp(start.addSecs(minutes * 60)) + "\"><title>" + title + "</title></programme>";
    };
    // Morning News began 15 minutes ago and runs for 60, so it ends 45 minutes from now, exactly
    // when The Weather starts. The live test relies on both the progress and the order. Channel c3
    // has no programme.
    const QByteArray guide = "<?xml version=\"1.0\"?><tv>" + programme("c1", now.addSecs(-15 * 60), 60, "Morning News")
        + programme("c1", now.addSecs(45 * 60), 60, "The Weather") + programme("c2", now.addSecs(-600), 30, "Cartoons")
        + "</tv>";
    m_server.route(u"/list.m3u"_s, { .body = playlist });
    m_server.route(u"/guide.xml"_s, { .body = guide });
    // Connecting fetches the list and the guide, so their routes are registered first. The wait
    // blocks until the model has an answer, and the tests can then count on the channels.
    m_app = AppModel::instance();
    QVERIFY(TestSupport::wait(
        m_app->connectSource(Source::playlist(m_server.address(u"/list.m3u"_s), m_server.address(u"/guide.xml"_s))))
                .ok());

    m_engine.addImportPath(u"qrc:/qt/qml"_s);
    m_component = std::make_unique<QQmlComponent>(&m_engine);
    // The address only names the inline source in messages. Checking isReady here reports a broken
    // import or a QML error once, with its text, instead of in each test.
    m_component->setData("import Nuvoro.Player\nPlayerView {}\n", QUrl(u"player.qml"_s));
    QVERIFY2(m_component->isReady(), qPrintable(m_component->errorString()));
    // A value such as 1600x900 splits into two parts. An unset variable splits into one empty
    // part, so the default size is used.
    const QList<QByteArray> size = qgetenv("NUVO_PLAYER_SIZE").split('x');
    m_window.resize(size.size() == 2 ? QSize(size[0].toInt(), size[1].toInt()) : QSize(1180, 820));
    m_window.setColor(Qt::black);
    m_window.show();
    // Pictures and clicks need a window that is really on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    // Connected last, since the handler uses both the component and the window's size.
    showScreenWhileRequested();
}

// Runs after each test, also after a failed one. Waiting for the deletion keeps the next test from
// finding items of the old screen by name.
void TestPlayerView::cleanup()
{
    m_app->closePlayer();
    QTRY_VERIFY(!m_view);
}

void TestPlayerView::showScreenWhileRequested()
{
    // The signal comes both when a player is requested and when it is cleared, so the old screen
    // is dropped first in either case and a new one is made only if a player is there.
    connect(m_app, &AppModel::playerChanged, this, [this] {
        // Deleted later, not at once, because the change can come from a key or click that this
        // same screen is still handling.
        if (m_view)
            m_view->deleteLater();
        if (!m_app->player())
            return;
        // The object belongs to the caller, and setParentItem below sets only the visual parent.
        // It is the deleteLater above that frees it.
        QObject *object = m_component->create();
        QVERIFY2(object, qPrintable(m_component->errorString()));
        m_view = qobject_cast<QQuickItem *>(object);
        m_view->setParentItem(m_window.contentItem());
        m_view->setSize(m_window.size());
        // Key events sent to the window go to the item with active focus; without this the screen
        // would not get them.
        m_view->forceActiveFocus();
    });
}

// Null while there is no screen. The controller is a property of the QML item, so a test asks
// again after a new screen has been made.
PlayerController *TestPlayerView::controller() const
{
    return m_view ? m_view->property("controller").value<PlayerController *>() : nullptr;
}

// Returns the window as it is now. With NUVO_PLAYER_SHOTS set it also writes the picture there as
// name.png, replacing an earlier one of that name.
QImage TestPlayerView::grab(const QString &name)
{
    QImage image = m_window.grabWindow();
    const QByteArray shots = qgetenv("NUVO_PLAYER_SHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(QString::fromLocal8Bit(shots));
        image.save(QString::fromLocal8Bit(shots) + u'/' + name + u".png"_s);
    }
    return image;
}

namespace
{

QList<QQuickItem *> all(QQuickWindow &window, const QString &name)
{
    return VisibleItems::named(&window, name);
}
} // namespace

// Null when nothing visible has the name, so it serves for checking absence too. With several
// matches it takes the first, so tests that care about position use all() and sort. The cast is
// there because the lookup takes a window that is not const.
QQuickItem *TestPlayerView::find(const QString &name) const
{
    const QList<QQuickItem *> found = all(const_cast<QQuickWindow &>(m_window), name);
    return found.isEmpty() ? nullptr : found.first();
}

// Clicks through the window, not on the item directly, so whatever lies on top gets the event. An
// item of 40 by 20 at (100, 50) in the scene is clicked at (120, 60). A null item fails the test,
// but the QVERIFY returns only from this helper.
void TestPlayerView::click(QQuickItem *item)
{
    QVERIFY(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, centre.toPoint());
}

void TestPlayerView::playMovie(const QString &path)
{
    Movie movie;
    // Derived from the path, so playing the same path twice gives the same id. The resume test
    // depends on that, and the keyboard test computes the id again the same way.
    movie.id = u"vod:%1"_s.arg(qHash(path) % 10000);
    movie.streamId = u"1"_s;
    movie.name = u"Stripes"_s;
    movie.year = 2026;
    movie.url = m_server.address(path);
    m_app->play(movie, std::nullopt, false);
    QTRY_VERIFY(controller());
}

QList<LiveChannel> TestPlayerView::liveChannels() const
{
    return m_app->visibleChannels(std::nullopt);
}

// Plays, jumps to 20 s and leaves with Escape, then plays the same film again. The position saved
// under the film's id links the two runs.
void TestPlayerView::movieShowsFramesAndResumesWhereItWasClosed()
{
    playMovie(u"/movie.mp4"_s);
    PlayerController *player = controller();
    QTRY_COMPARE_WITH_TIMEOUT(player->engine()->status(), Status::Playing, startTimeoutMs);
    // The engine ignores a seek while the duration is 0, so the jumps wait for it.
    QTRY_VERIFY(player->engine()->duration() > 0);
    player->jump(10);
    player->jump(10);
    QTRY_VERIFY_WITH_TIMEOUT(player->engine()->time() >= 20, startTimeoutMs);
    QTRY_COMPARE(player->statusLayer(), PlayerController::StatusLayer::None);
    QVERIFY(find(u"vodBar"_s));
    grab(u"vod-controls"_s);

    // A click on the picture away from the buttons hides the controls.
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, QPoint(m_window.width() / 4, m_window.height() / 3));
    QVERIFY(!player->controlsVisible());
    // The macro evaluates its expression on each try, so every attempt probes a fresh picture. The
    // first probed value is left out; red and yellow in the others show that decoded frames reach
    // the window.
    QTRY_COMPARE(PictureCheck::probe(grab(u"vod-picture"_s)).mid(1), (QStringList { u"red"_s, u"yellow"_s }));

    // Copied before Escape, since the controller goes away with the screen.
    const QString id = player->currentId();
    QTest::keyClick(&m_window, Qt::Key_Escape);
    QTRY_VERIFY(!m_app->player());
    const std::optional<PlaybackPosition> saved = m_app->library()->data().resume(id);
    QVERIFY(saved);
    // At least the 20 s reached by the jumps, and short of the end of the film.
    QVERIFY2(saved->position >= 20 && saved->position < movieSeconds, qPrintable(QString::number(saved->position)));

    QTRY_VERIFY(!m_view);
    playMovie(u"/movie.mp4"_s);
    player = controller();
    QCOMPARE(player->currentId(), id);
    QTRY_COMPARE_WITH_TIMEOUT(player->engine()->status(), Status::Playing, startTimeoutMs);
    QTRY_VERIFY(player->engine()->time() > 0);
    // One second of slack, because libVLC is given the start in whole seconds: a saved 20.7 starts
    // at 20.
    QVERIFY2(player->engine()->time() >= saved->position - 1, qPrintable(QString::number(player->engine()->time())));
}

void TestPlayerView::missingMovieShowsErrorCard()
{
    // A server slow to answer: the spinner with its line meanwhile.
    playMovie(u"/slow.mp4"_s);
    QTRY_VERIFY(find(u"playerSpinner"_s));
    QCOMPARE(controller()->spinnerText(), u"Loading…"_s);
    QTest::qWait(300);
    grab(u"opening"_s);
    // Closes the player while the server is still holding back its answer.
    m_app->closePlayer();
    QTRY_VERIFY(!m_view);

    playMovie(u"/missing.mp4"_s);
    PlayerController *player = controller();
    QTRY_VERIFY_WITH_TIMEOUT(find(u"errorCard"_s), startTimeoutMs);
    grab(u"error-card"_s);
    QCOMPARE(
        find(u"errorMessage"_s)->property("text").toString(), u"Can't play: the server doesn't send this video."_s);
    const auto requests = [this] { return m_server.requests().size(); };
    // The error card is there before and after the retry, so it proves little by itself. A growing
    // request count shows that the button led to a new attempt.
    const qsizetype before = requests();
    click(find(u"errorRetry"_s));
    QTRY_VERIFY_WITH_TIMEOUT(requests() > before, startTimeoutMs);
    QTRY_VERIFY_WITH_TIMEOUT(find(u"errorCard"_s), startTimeoutMs);
    QCOMPARE(player->engine()->status(), Status::Failed);
    click(find(u"errorClose"_s));
    QTRY_VERIFY(!m_app->player());
}

void TestPlayerView::liveChannelsPlayAndZap()
{
    const QList<LiveChannel> list = liveChannels();
    QCOMPARE(list.size(), 3);
    m_app->play(list.first(), list);
    QTRY_VERIFY(controller());
    PlayerController *player = controller();
    QTRY_COMPARE_WITH_TIMEOUT(player->engine()->status(), Status::Playing, startTimeoutMs);
    QVERIFY(find(u"liveInfo"_s));
    QTRY_COMPARE_WITH_TIMEOUT(player->liveTitle(), u"Morning News"_s, startTimeoutMs); // the guide arrived
    QVERIFY(player->liveNext().endsWith(u"  The Weather"_s));
    // 15 of 60 minutes is 0.25. The tolerance of 0.02 is 72 seconds of the programme, which has to
    // cover the time since the guide was written in initTestCase.
    QVERIFY(std::abs(player->liveProgress() - 0.25) < 0.02);
    QCOMPARE(player->liveBadges(), list.first().badges);
    QVERIFY(!player->liveBadges().isEmpty());
    QTRY_COMPARE(PictureCheck::probe(m_window.grabWindow()).mid(1), (QStringList { u"red"_s, u"yellow"_s }));
    grab(u"live-info"_s);

    QTest::keyClick(&m_window, Qt::Key_Down);
    // Compared without waiting: the current channel changes with the key press, while the stream
    // opens afterwards.
    QCOMPARE(player->currentId(), list.at(1).id);
    QTRY_COMPARE_WITH_TIMEOUT(player->engine()->status(), Status::Playing, startTimeoutMs);
    // From the second channel, one Up goes to the first and the next wraps round to the third.
    QTest::keyClick(&m_window, Qt::Key_Up);
    QTest::keyClick(&m_window, Qt::Key_Up);
    QCOMPARE(player->currentId(), list.at(2).id); // wraps past the first

    click(find(u"channelListButton"_s));
    QVERIFY(player->panelOpen());
    QTRY_VERIFY(find(u"channelPanel"_s));
    QTRY_COMPARE(find(u"channelList"_s)->property("count").toInt(), 3);
    QTest::qWait(400); // let the panel finish sliding in
    grab(u"channel-panel"_s);
    QList<QQuickItem *> rows = all(m_window, u"channelRow"_s);
    // The lookup promises no order, so the rows are put in screen order before the first is
    // clicked.
    std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) { return a->y() < b->y(); });
    QCOMPARE(rows.size(), 3);
    click(rows.at(0));
    QCOMPARE(player->currentId(), list.at(0).id);
    QVERIFY(!player->panelOpen());
    QTRY_COMPARE_WITH_TIMEOUT(player->engine()->status(), Status::Playing, startTimeoutMs);
    // The ids above show only what was selected. The server's requests show that each stream was
    // really opened, including the third channel, whose playback is not waited for.
    const QStringList asked = [this] {
        QStringList paths;
        for (const auto &request : m_server.requests())
            paths << QString::fromUtf8(request.path);
        return paths;
    }();
    for (const QString &path : { u"/live/1.ts"_s, u"/live/2.ts"_s, u"/live/3.ts"_s })
        QVERIFY2(asked.contains(path), qPrintable(path));

    // Escape closes the panel first; the keys then zap again.
    click(find(u"channelListButton"_s));
    QTRY_VERIFY(find(u"channelPanel"_s));
    QTest::keyClick(&m_window, Qt::Key_Escape);
    QVERIFY(!player->panelOpen());
    QVERIFY(m_app->player());
    QTest::keyClick(&m_window, Qt::Key_Down);
    QCOMPARE(player->currentId(), list.at(1).id);
}

void TestPlayerView::tracksFromTheOptionsMenu()
{
    playMovie(u"/movie.mp4"_s);
    PlayerController *player = controller();
    QTRY_COMPARE_WITH_TIMEOUT(player->engine()->status(), Status::Playing, startTimeoutMs);
    QTRY_COMPARE(player->engine()->audioTracks().size(), 3); // off, English, French
    QTRY_VERIFY(!player->engine()->subtitleTracks().isEmpty());
    // Ids are noted before the menu is used, so the later comparisons do not depend on the names
    // shown in it.
    const int secondAudio = player->engine()->audioTracks().at(2).id;
    const int subtitle = player->engine()->subtitleTracks().last().id;

    // Opens the options menu and clicks the nth entry, from the top, with the given title. The
    // same language can name an audio and a subtitle track, so a title alone is not enough. A
    // failed check leaves only the lambda.
    const auto choose = [&](const QString &title, int nth) {
        QTRY_VERIFY(find(u"optionsButton"_s));
        click(find(u"optionsButton"_s));
        QTRY_VERIFY(!all(m_window, u"menuEntry"_s).isEmpty());
        QTest::qWait(300); // the menu is open and still
        QList<QQuickItem *> matches;
        for (QQuickItem *entry : all(m_window, u"menuEntry"_s)) {
            if (entry->property("title").toString() == title)
                matches << entry;
        }
        // Scene coordinates, since entries of different sections may have different parents and
        // their own y would not compare.
        std::sort(matches.begin(), matches.end(),
            [](QQuickItem *a, QQuickItem *b) { return a->mapToScene({}).y() < b->mapToScene({}).y(); });
        QVERIFY2(matches.size() > nth, qPrintable(title));
        grab(u"options-menu"_s);
        click(matches.at(nth));
    };
    choose(player->engine()->audioTracks().at(2).name, 0);
    QTRY_COMPARE(player->engine()->currentAudio(), secondAudio);
    choose(player->engine()->subtitleTracks().last().name, 1); // the audio track of that name comes first
    QTRY_COMPARE(player->engine()->currentSubtitle(), subtitle);
}

void TestPlayerView::episodeEndAnnouncesTheNext()
{
    Series series;
    series.id = u"ser:5"_s;
    series.seriesId = u"5"_s;
    series.name = u"Stripes, the Series"_s;
    QList<Episode> episodes;
    // Gives ep:501 and ep:502, both in season 1, numbered 1 and 2.
    for (int n = 1; n <= 2; ++n) {
        Episode e;
        e.id = u"ep:%1"_s.arg(500 + n);
        e.episodeId = QString::number(500 + n);
        e.title = n == 1 ? u"Pilot"_s : u"The Second One"_s;
        e.season = 1;
        e.number = n;
        e.url = m_server.address(u"/series/%1.mp4"_s.arg(n));
        episodes << e;
    }
    m_app->play(episodes.first(), series, episodes, std::nullopt, true);
    QTRY_VERIFY(controller());
    PlayerController *player = controller();
    QTRY_COMPARE_WITH_TIMEOUT(player->engine()->status(), Status::Playing, startTimeoutMs);
    QTRY_VERIFY(player->engine()->duration() > 0);
    // Three seconds before the end, near enough for the card to appear without playing the whole
    // episode.
    player->engine()->seek(movieSeconds - 3);
    QTRY_VERIFY_WITH_TIMEOUT(find(u"upNextCard"_s), startTimeoutMs);
    // The first episode already counts as watched when the card appears, before it has ended.
    QVERIFY(m_app->library()->data().watched.contains(episodes.first().id));
    QCOMPARE(find(u"upNextLine"_s)->property("text").toString(), u"S01E02 · The Second One"_s);
    QTest::qWait(400);
    grab(u"up-next"_s);
    click(find(u"upNextPlay"_s));
    QCOMPARE(player->currentId(), episodes.last().id);
    QTRY_COMPARE_WITH_TIMEOUT(player->engine()->status(), Status::Playing, startTimeoutMs);
    QVERIFY(!find(u"upNextCard"_s));
}

void TestPlayerView::keyboardAndClicks()
{
    playMovie(u"/movie.mp4"_s);
    PlayerController *player = controller();
    QTRY_COMPARE_WITH_TIMEOUT(player->engine()->status(), Status::Playing, startTimeoutMs);
    QTRY_VERIFY(player->engine()->duration() > 0);

    QTest::keyClick(&m_window, Qt::Key_Space);
    QTRY_COMPARE(player->engine()->status(), Status::Paused);
    QCOMPARE(player->playPauseLabel(), u"Play"_s);
    // Read while paused, so only the key press can move the time.
    const double before = player->engine()->time();
    QTest::keyClick(&m_window, Qt::Key_Right);
    QCOMPARE(player->seekFlash(), u"+10 s"_s);
    QTRY_VERIFY(find(u"seekFlash"_s));
    // Nine and not ten leaves a second for where the seek lands: from 2.0 s, 11.0 s is enough.
    QTRY_VERIFY(player->engine()->time() >= before + 9);
    QTest::keyClick(&m_window, Qt::Key_Left);
    // The label uses the minus sign U+2212, not a hyphen.
    QCOMPARE(player->seekFlash(), u"\u221210 s"_s);
    QTest::keyClick(&m_window, Qt::Key_Down); // no zapping on a film
    QCOMPARE(player->currentId(), u"vod:%1"_s.arg(qHash(u"/movie.mp4"_s) % 10000));

    // Paused, the controls stay; a click beside the buttons hides them, another shows them.
    QTest::qWait(int(PlayerController::hideDelayMs) + 200);
    QVERIFY(player->controlsShown());
    const QPoint picture(m_window.width() / 4, m_window.height() / 3);
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, picture);
    QVERIFY(!player->controlsShown());
    // The flag changes at once with the click, while the item may take a moment to leave the
    // screen, hence the wait.
    QTRY_VERIFY(!find(u"playerControls"_s));
    QTest::mouseClick(&m_window, Qt::LeftButton, {}, picture);
    QVERIFY(player->controlsShown());

    // A clicked button leaves Space to the player.
    QTRY_VERIFY(find(u"forward10"_s));
    // The film is still paused here, so Playing after Space shows that the key reached the player
    // and did not press the button again.
    click(find(u"forward10"_s));
    QTest::keyClick(&m_window, Qt::Key_Space);
    QTRY_COMPARE(player->engine()->status(), Status::Playing);

    // Escape closes the open menu first, then the player.
    QTRY_VERIFY(find(u"optionsButton"_s));
    click(find(u"optionsButton"_s));
    QTRY_VERIFY(find(u"menuEntry"_s));
    QTest::keyClick(&m_window, Qt::Key_Escape);
    QTRY_VERIFY(!find(u"menuEntry"_s));
    QVERIFY(m_app->player());
    QTest::keyClick(&m_window, Qt::Key_Escape);
    QTRY_VERIFY(!m_app->player());
}

QTEST_MAIN(TestPlayerView)
#include "tst_playerview.moc"
