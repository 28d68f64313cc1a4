#include "../model/isolatedhome.h"
#include "appmodel.h"
#include "fakemediaplayer.h"
#include "playerchannelmodel.h"
#include "playercontroller.h"
#include "playertexts.h"
#include "resulttest.h"
#include "testsupport.h"
#include "text/tr.h"
#include "virtualclock.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using State = MediaPlayer::State;
using Layer = PlayerController::StatusLayer;

Q_DECLARE_METATYPE(MediaPlayer::State)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<qsizetype>)

namespace
{

class CountingIdle final : public IdleInhibitor
{
public:
    explicit CountingIdle(int *held)
        : m_held(held)
    {
    }
    void inhibit() override { ++*m_held; }
    void release() override { --*m_held; }

private:
    int *m_held;
};

LiveChannel channel(int n, bool withAddress = true)
{
    LiveChannel c;
    c.id = u"live:%1"_s.arg(n);
    c.name = u"Channel %1"_s.arg(n);
    c.num = n;
    c.categoryId = u"1"_s;
    if (withAddress)
        c.url = u"http://127.0.0.1:9/live/%1.ts"_s.arg(n);
    return c;
}

QList<LiveChannel> channels(int count)
{
    QList<LiveChannel> list;
    for (int n = 1; n <= count; ++n)
        list << channel(n);
    return list;
}

Series series()
{
    Series s;
    s.id = u"ser:7"_s;
    s.seriesId = u"7"_s;
    s.name = u"The Show"_s;
    s.cover = u"http://127.0.0.1:9/cover.jpg"_s;
    return s;
}

Episode episode(int number)
{
    Episode e;
    e.id = u"ep:%1"_s.arg(100 + number);
    e.episodeId = QString::number(100 + number);
    e.title = u"Part %1"_s.arg(number);
    e.season = 1;
    e.number = number;
    e.ext = u"mkv"_s;
    e.url = u"http://127.0.0.1:9/series/%1.mkv"_s.arg(number);
    return e;
}

QList<Episode> episodes(int count)
{
    QList<Episode> list;
    for (int n = 1; n <= count; ++n)
        list << episode(n);
    return list;
}

PlayItem movieItem(std::optional<double> startAt = std::nullopt)
{
    ContentRef ref;
    ref.id = u"vod:1"_s;
    ref.kind = ContentKind::Movie;
    ref.name = u"A Film"_s;
    return { .ref = ref,
        .url = QUrl(u"http://127.0.0.1:9/movie/1.mp4"_s),
        .title = u"A Film"_s,
        .subtitle = u"2020"_s,
        .artwork = std::nullopt,
        .isLive = false,
        .userAgent = std::nullopt,
        .startAt = startAt };
}

PlayItem episodeItem(const Episode &e)
{
    const Series s = series();
    const ContentRef ref = e.ref(s.seriesId, s.name, s.cover);
    return { .ref = ref,
        .url = QUrl(*e.url),
        .title = s.name,
        .subtitle = Episode::refName(e.season, e.number, e.title),
        .artwork = s.cover,
        .isLive = false,
        .userAgent = std::nullopt,
        .startAt = std::nullopt };
}

PlayItem liveItem(const LiveChannel &c)
{
    return { .ref = c.ref(std::nullopt),
        .url = QUrl(*c.url),
        .title = c.name,
        .subtitle = std::nullopt,
        .artwork = c.logo,
        .isLive = true,
        .userAgent = std::nullopt,
        .startAt = std::nullopt };
}

// A controller over the scripted player, a clock the test moves and the shared app model.
struct Rig {
    FakeMediaPlayer *player = new FakeMediaPlayer;
    VirtualClock *clock = new VirtualClock;
    qint64 engineNow = 0;
    int idleHeld = 0;
    AppModel *app;
    PlayerController ctl;

    explicit Rig(AppModel *model)
        : app(model)
        , ctl(model, std::make_unique<VideoEngine>(std::unique_ptr<MediaPlayer>(player), [this] { return engineNow; }),
              std::unique_ptr<PlayerClock>(clock), std::make_unique<CountingIdle>(&idleHeld))
    {
    }

    void start(const PlayItem &item, QList<LiveChannel> list = {}, std::optional<qsizetype> index = {},
        QList<Episode> eps = {}, std::optional<Series> s = {})
    {
        app->setPlayer(PlayerRequest { .id = QUuid::createUuid(),
            .item = item,
            .channels = std::move(list),
            .channelIndex = index,
            .episodes = std::move(eps),
            .series = std::move(s) });
        ctl.start();
    }

    void notify(State state) { player->notify(state); }
    void playing()
    {
        player->playing = true;
        notify(State::Playing);
    }
    void ended()
    {
        player->playing = false;
        notify(State::Ended);
    }
    // A time notification the engine takes (never throttled).
    void time(double seconds, double length)
    {
        engineNow += 1000;
        player->timeMs = qint64(seconds * 1000);
        player->lengthMs = qint64(length * 1000);
        player->notifyTime();
    }
    [[nodiscard]] QStringList opened() const { return player->log.filter(u"media "_s); }
    [[nodiscard]] QString lastOpened() const { return opened().value(opened().size() - 1); }
    [[nodiscard]] bool closed() const { return !app->player(); }
    [[nodiscard]] const LibraryData &library() const { return app->library()->data(); }
};

} // namespace

class TestPlayerController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void liveFailuresReopenTwiceThenCard();
    void liveEnds_data();
    void liveEnds();
    void onDemandFailureRetry_data();
    void onDemandFailureRetry();
    void endOfOnDemandItem_data();
    void endOfOnDemandItem();
    void episodeCountdownOpensNextWithItsResume();
    void upNextCardActions_data();
    void upNextCardActions();
    void nextEpisodeGuards_data();
    void nextEpisodeGuards();
    void periodicAndSceneSaves();
    void zap_data();
    void zap();
    void hideTimer_data();
    void hideTimer();
    void controlsTriState();
    void liveRetryCancelledByCloseSurvivesZap();
    void statusLayer_data();
    void statusLayer();
    void jumpAndFlash_data();
    void jumpAndFlash();
    void flashOfSameTextClearedByOlderTimer();
    void scrubbingSeeksOnRelease();
    void startAndFinish();
    void emptyOrBrokenChannelList_data();
    void emptyOrBrokenChannelList();
    void clockRedrawsEveryTwentySeconds();
    void channelRowsMarkThePlayingOne();

private:
    IsolatedHome m_home;
    std::unique_ptr<AppModel> m_app;
};

void TestPlayerController::initTestCase()
{
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    m_app = std::make_unique<AppModel>();
    const Result<void> connected = TestSupport::wait(m_app->connectSource(Source::demo()));
    QVERIFY(connected.ok());
}

void TestPlayerController::init()
{
    Tr::setEnglish(true);
    m_app->setPlayer(std::nullopt);
    m_app->library()->clearAll();
    m_app->settings()->setAutoplayNext(true);
}

void TestPlayerController::liveFailuresReopenTwiceThenCard()
{
    Rig rig(m_app.get());
    rig.start(liveItem(channel(1)), channels(3), 0);
    QCOMPARE(rig.ctl.spinnerText(), u"Opening Channel 1…"_s);
    for (int reopen = 1; reopen <= 2; ++reopen) {
        rig.notify(State::Error);
        QCOMPARE(rig.ctl.statusLayer(), Layer::Spinner); // the spinner shows while a reopening waits
        rig.clock->advance(1499);
        QCOMPARE(rig.opened().size(), reopen);
        rig.clock->advance(1);
        QCOMPARE(rig.opened().size(), reopen + 1);
        QVERIFY(!rig.ctl.retryPending());
    }
    rig.notify(State::Error);
    QCOMPARE(rig.ctl.statusLayer(), Layer::Error);
    QCOMPARE(rig.ctl.errorMessage(), u"This channel isn't responding right now."_s);
    rig.clock->advance(10000);
    QCOMPARE(rig.opened().size(), 3);

    // The card's retry gives the stream its full set of reopenings again.
    rig.ctl.retryFromCard();
    QCOMPARE(rig.opened().size(), 4);
    rig.notify(State::Error);
    QCOMPARE(rig.ctl.statusLayer(), Layer::Spinner);
    rig.clock->advance(1500);
    QCOMPARE(rig.opened().size(), 5);
}

void TestPlayerController::liveEnds_data()
{
    QTest::addColumn<bool>("playsBetween");
    QTest::addColumn<int>("ends");
    QTest::addColumn<int>("opened");
    QTest::addColumn<bool>("card");
    QTest::addRow("three ends reopen at once") << false << 3 << 4 << false;
    QTest::addRow("the fourth end stops") << false << 4 << 4 << true;
    QTest::addRow("playing in between reopens every time") << true << 6 << 7 << false;
}

void TestPlayerController::liveEnds()
{
    QFETCH(bool, playsBetween);
    QFETCH(int, ends);
    QFETCH(int, opened);
    QFETCH(bool, card);
    Rig rig(m_app.get());
    rig.start(liveItem(channel(1)), channels(3), 0);
    for (int i = 0; i < ends; ++i) {
        if (playsBetween)
            rig.playing();
        rig.ended();
    }
    QCOMPARE(rig.opened().size(), opened);
    QCOMPARE(rig.ctl.statusLayer(), card ? Layer::Error : Layer::Spinner);
    if (card)
        QCOMPARE(rig.ctl.errorMessage(), u"The live stream stopped."_s);
    QVERIFY(!rig.closed());
}

void TestPlayerController::onDemandFailureRetry_data()
{
    QTest::addColumn<std::optional<double>>("ownStart");
    QTest::addColumn<double>("reached");
    QTest::addColumn<QString>("startOption");
    QTest::addRow("42 s resumes there") << std::optional<double>() << 42.0 << u":start-time=42"_s;
    QTest::addRow("3 s reopens at its own start") << std::optional<double>(20.0) << 3.0 << u":start-time=20"_s;
    QTest::addRow("3 s without a start") << std::optional<double>() << 3.0 << QString();
}

void TestPlayerController::onDemandFailureRetry()
{
    QFETCH(std::optional<double>, ownStart);
    QFETCH(double, reached);
    QFETCH(QString, startOption);
    Rig rig(m_app.get());
    rig.start(movieItem(ownStart));
    rig.playing();
    rig.time(reached, 600);
    rig.notify(State::Error);
    QCOMPARE(rig.ctl.statusLayer(), Layer::Error);
    QCOMPARE(rig.ctl.errorMessage(), u"Can't play: the server doesn't send this video."_s);
    rig.clock->advance(5000);
    QCOMPARE(rig.opened().size(), 1);

    rig.ctl.retryFromCard();
    QCOMPARE(rig.opened().size(), 2);
    if (startOption.isEmpty())
        QVERIFY(!rig.lastOpened().contains(u"start-time"_s));
    else
        QVERIFY2(rig.lastOpened().endsWith(startOption), qPrintable(rig.lastOpened()));
    QCOMPARE(rig.ctl.item().startAt, ownStart); // the item itself is unchanged
}

void TestPlayerController::endOfOnDemandItem_data()
{
    QTest::addColumn<bool>("isEpisode");
    QTest::addColumn<double>("reached");
    QTest::addColumn<double>("length");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("watched");
    QTest::addColumn<bool>("upNext");
    QTest::addRow("movie to its end") << false << 100.0 << 100.0 << true << true << false;
    QTest::addRow("movie at 95 of 100") << false << 95.0 << 100.0 << true << true << false;
    QTest::addRow("movie without length") << false << 50.0 << 0.0 << true << false << false;
    QTest::addRow("movie cut halfway") << false << 50.0 << 100.0 << false << false << false;
    QTest::addRow("movie cut just below 95 of 100") << false << 94.9 << 100.0 << false << false << false;
    QTest::addRow("episode to its end") << true << 99.0 << 100.0 << false << true << true;
    QTest::addRow("episode cut at 40 of 100") << true << 40.0 << 100.0 << false << false << false;
}

void TestPlayerController::endOfOnDemandItem()
{
    QFETCH(bool, isEpisode);
    QFETCH(double, reached);
    QFETCH(double, length);
    QFETCH(bool, closes);
    QFETCH(bool, watched);
    QFETCH(bool, upNext);
    Rig rig(m_app.get());
    if (isEpisode)
        rig.start(episodeItem(episode(1)), {}, {}, episodes(3), series());
    else
        rig.start(movieItem());
    const QString id = rig.ctl.item().ref.id;
    rig.playing();
    rig.time(reached, length);
    rig.ended();

    QCOMPARE(rig.closed(), closes);
    QCOMPARE(rig.library().watched.contains(id), watched);
    QCOMPARE(rig.ctl.hasUpNext(), upNext);
    const bool cut = !closes && !upNext;
    if (closes)
        return;
    QCOMPARE(rig.ctl.statusLayer(), cut ? Layer::Error : Layer::None);
    if (!cut)
        return;
    // Retry resumes where the stream broke off; closing keeps that place.
    QCOMPARE(rig.ctl.errorMessage(), u"Can't play: the server doesn't send this video."_s);
    rig.clock->advance(20000);
    QCOMPARE(rig.opened().size(), 1);
    rig.ctl.retryFromCard();
    QVERIFY2(rig.lastOpened().endsWith(u":start-time=%1"_s.arg(qint64(reached))), qPrintable(rig.lastOpened()));
    rig.ctl.close();
    QVERIFY(rig.closed());
    QCOMPARE(rig.library().resume(id)->position, reached);
}

void TestPlayerController::episodeCountdownOpensNextWithItsResume()
{
    Rig rig(m_app.get());
    const Series s = series();
    m_app->library()->savePosition(episode(2).ref(s.seriesId, s.name, s.cover), 120, 1000);
    rig.start(episodeItem(episode(1)), {}, {}, episodes(3), s);
    rig.playing();
    rig.time(100, 100);
    rig.ended();
    QVERIFY(rig.library().watched.contains(episode(1).id));
    QVERIFY(!rig.ctl.controlsShown()); // the card holds the controls back
    QCOMPARE(rig.ctl.upNextLine(), u"S01E02 · Part 2"_s);

    QList<int> shown;
    for (int step = 0; step < 7; ++step) {
        shown << rig.ctl.countdown();
        rig.clock->advance(1000);
    }
    QCOMPARE(shown, (QList<int> { 8, 7, 6, 5, 4, 3, 2 }));
    QCOMPARE(rig.ctl.countdownText(), u"Playing in 1 s"_s);
    QCOMPARE(rig.opened().size(), 1);
    rig.clock->advance(1000);

    QVERIFY(!rig.ctl.hasUpNext());
    QCOMPARE(rig.ctl.item().ref.id, episode(2).id);
    QCOMPARE(rig.ctl.title(), u"The Show"_s);
    QCOMPARE(rig.ctl.subtitle(), u"S01E02 · Part 2"_s);
    QVERIFY2(rig.lastOpened().startsWith(u"media http://127.0.0.1:9/series/2.mkv"_s), qPrintable(rig.lastOpened()));
    QVERIFY(rig.lastOpened().endsWith(u":start-time=120"_s));
    QCOMPARE(rig.library().history.first().id, episode(2).id);
    QVERIFY(rig.ctl.controlsShown());
    QVERIFY(!rig.closed());
}

void TestPlayerController::upNextCardActions_data()
{
    QTest::addColumn<bool>("play");
    QTest::addRow("play at once") << true;
    QTest::addRow("cancel closes") << false;
}

void TestPlayerController::upNextCardActions()
{
    QFETCH(bool, play);
    Rig rig(m_app.get());
    rig.start(episodeItem(episode(1)), {}, {}, episodes(2), series());
    rig.playing();
    rig.time(100, 100);
    rig.ended();
    rig.clock->advance(3000);
    if (play)
        rig.ctl.playNext();
    else
        rig.ctl.cancelUpNext();
    QVERIFY(!rig.ctl.hasUpNext());
    QCOMPARE(rig.closed(), !play);
    QCOMPARE(rig.opened().size(), play ? 2 : 1);
    rig.clock->advance(10000); // no countdown left behind
    QCOMPARE(rig.opened().size(), play ? 2 : 1);
}

void TestPlayerController::nextEpisodeGuards_data()
{
    QTest::addColumn<bool>("autoplay");
    QTest::addColumn<int>("playing");
    QTest::addColumn<bool>("withSeries");
    QTest::addColumn<bool>("episodeAddress");
    QTest::addRow("autoplay off closes") << false << 1 << true << true;
    QTest::addRow("last episode closes") << true << 3 << true << true;
    QTest::addRow("no series: card cleared") << true << 1 << false << true;
    QTest::addRow("no address: card cleared") << true << 1 << true << false;
}

void TestPlayerController::nextEpisodeGuards()
{
    QFETCH(bool, autoplay);
    QFETCH(int, playing);
    QFETCH(bool, withSeries);
    QFETCH(bool, episodeAddress);
    m_app->settings()->setAutoplayNext(autoplay);
    QList<Episode> list = episodes(3);
    if (!episodeAddress)
        list[playing].url.reset(); // a playlist source has nothing to build one from
    Rig rig(m_app.get());
    rig.start(episodeItem(list.at(playing - 1)), {}, {}, list, withSeries ? std::optional(series()) : std::nullopt);
    QCOMPARE(rig.ctl.nextEpisodeButtonShown(), playing < 3);
    rig.playing();
    rig.time(100, 100);
    rig.ended();
    QVERIFY(rig.library().watched.contains(list.at(playing - 1).id));
    const bool announced = autoplay && playing < 3;
    QCOMPARE(rig.closed(), !announced);
    if (!announced) {
        QCOMPARE(rig.player->log.last(), u"stop"_s);
        return;
    }
    rig.clock->advance(8000);
    QVERIFY(!rig.ctl.hasUpNext());
    QCOMPARE(rig.opened().size(), 1); // the ended episode stays
    QCOMPARE(rig.ctl.item().ref.id, list.at(playing - 1).id);
}

void TestPlayerController::periodicAndSceneSaves()
{
    Rig rig(m_app.get());
    rig.start(movieItem());
    rig.playing();
    rig.time(16, 0); // no length yet: only a forced save stores
    QVERIFY(!rig.library().resume(u"vod:1"_s));
    rig.time(20, 600);
    QVERIFY(rig.library().resume(u"vod:1"_s));
    QCOMPARE(rig.library().resume(u"vod:1"_s)->position, 20.0);
    rig.clock->advance(10000);
    rig.time(30, 600); // exactly 10 s later: not yet
    QCOMPARE(rig.library().resume(u"vod:1"_s)->position, 20.0);
    rig.clock->advance(1);
    rig.time(31, 600);
    QCOMPARE(rig.library().resume(u"vod:1"_s)->position, 31.0);
    rig.time(35, 600);
    rig.ctl.handleApplicationState(Qt::ApplicationInactive);
    QCOMPARE(rig.library().resume(u"vod:1"_s)->position, 35.0);

    Rig live(m_app.get());
    live.start(liveItem(channel(1)), channels(2), 0);
    live.playing();
    live.time(40, 0);
    live.ctl.handleApplicationState(Qt::ApplicationSuspended);
    live.ctl.close();
    QVERIFY(!live.library().resume(u"live:1"_s));
}

void TestPlayerController::zap_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("playing");
    QTest::addColumn<int>("index");
    QTest::addRow("previous wraps to the last") << 0 << u"previous"_s << u"live:5"_s << 4;
    QTest::addRow("next wraps to the first") << 4 << u"next"_s << u"live:1"_s << 0;
    QTest::addRow("pick from the panel") << 1 << u"pick 3"_s << u"live:4"_s << 3;
    QTest::addRow("channel without address") << 1 << u"no address"_s << u"live:2"_s << 1;
    QTest::addRow("channel not in the list") << 1 << u"outside"_s << u"live:9"_s << -1;
}

void TestPlayerController::zap()
{
    QFETCH(int, from);
    QFETCH(QString, action);
    QFETCH(QString, playing);
    QFETCH(int, index);
    QList<LiveChannel> list = channels(5);
    Rig rig(m_app.get());
    rig.start(liveItem(list.at(from)), list, from);
    rig.ctl.openChannelList();
    rig.ctl.toggleControls(); // hidden while the panel is open
    const int before = int(rig.opened().size());
    if (action == u"previous")
        rig.ctl.zapPrevious();
    else if (action == u"next")
        rig.ctl.zapNext();
    else if (action == u"pick 3")
        rig.ctl.pickChannel(3);
    else if (action == u"no address")
        rig.ctl.zap(channel(7, false));
    else
        rig.ctl.zap(channel(9));
    QCOMPARE(rig.ctl.currentId(), playing);
    QCOMPARE(rig.ctl.channelIndex().value_or(-1), index);
    const bool moved = action != u"no address";
    QCOMPARE(rig.opened().size(), before + (moved ? 1 : 0));
    QCOMPARE(rig.ctl.panelOpen(), !moved);
    QCOMPARE(rig.ctl.controlsVisible(), moved);
    QCOMPARE(
        rig.library().history.isEmpty() ? QString() : rig.library().history.first().id, moved ? playing : QString());
    if (index < 0) {
        rig.ctl.zapNext();
        rig.ctl.zapPrevious();
        QCOMPARE(rig.opened().size(), before + 1);
    }
}

void TestPlayerController::hideTimer_data()
{
    QTest::addColumn<State>("state");
    QTest::addColumn<bool>("hides");
    QTest::addRow("playing") << State::Playing << true;
    QTest::addRow("buffering") << State::Buffering << false;
    QTest::addRow("paused") << State::Paused << false;
    QTest::addRow("opening") << State::Opening << false;
}

void TestPlayerController::hideTimer()
{
    QFETCH(State, state);
    QFETCH(bool, hides);
    Rig rig(m_app.get());
    rig.start(movieItem());
    rig.player->paused = state == State::Paused;
    rig.notify(state);
    rig.clock->advance(4499);
    QVERIFY(rig.ctl.controlsVisible());
    rig.clock->advance(1);
    QCOMPARE(rig.ctl.controlsVisible(), !hides);
    // Controls that stayed up stay up: no new timer was started.
    rig.playing();
    rig.clock->advance(60000);
    QCOMPARE(rig.ctl.controlsVisible(), !hides);
}

void TestPlayerController::controlsTriState()
{
    Rig rig(m_app.get());
    rig.start(liveItem(channel(1)), channels(3), 0);
    rig.playing();
    QVERIFY(rig.ctl.controlsShown());
    rig.ctl.toggleControls(); // a tap while shown hides at once and cancels the timer
    QVERIFY(!rig.ctl.controlsShown());
    rig.ctl.toggleControls();
    QVERIFY(rig.ctl.controlsShown());
    rig.clock->advance(4500);
    QVERIFY(!rig.ctl.controlsVisible());

    rig.ctl.toggleControls();
    rig.ctl.openChannelList(); // held back by the panel, the timer cancelled
    QVERIFY(rig.ctl.controlsVisible());
    QVERIFY(!rig.ctl.controlsShown());
    rig.clock->advance(10000);
    QVERIFY(rig.ctl.controlsVisible());
    rig.ctl.closeChannelList();
    QVERIFY(rig.ctl.controlsShown());
    rig.clock->advance(4500);
    QVERIFY(!rig.ctl.controlsShown());

    // Scrubbing keeps the controls up until it ends.
    Rig vod(m_app.get());
    vod.start(movieItem());
    vod.playing();
    vod.time(10, 600);
    vod.ctl.beginScrub();
    vod.clock->advance(20000);
    QVERIFY(vod.ctl.controlsVisible());
    vod.ctl.endScrub();
    vod.clock->advance(4500);
    QVERIFY(!vod.ctl.controlsVisible());
}

void TestPlayerController::liveRetryCancelledByCloseSurvivesZap()
{
    QList<LiveChannel> list = channels(3);
    {
        Rig rig(m_app.get());
        rig.start(liveItem(list.at(0)), list, 0);
        rig.notify(State::Error);
        QVERIFY(rig.ctl.retryPending());
        rig.ctl.zapNext();
        QCOMPARE(rig.opened().size(), 2);
        rig.clock->advance(1500); // the pending reopening opens whatever plays now
        QCOMPARE(rig.opened().size(), 3);
        QVERIFY(rig.lastOpened().startsWith(u"media http://127.0.0.1:9/live/2.ts"_s));
    }
    Rig rig(m_app.get());
    rig.start(liveItem(list.at(0)), list, 0);
    rig.notify(State::Error);
    rig.ctl.close();
    QVERIFY(rig.closed());
    rig.clock->advance(5000);
    QCOMPARE(rig.opened().size(), 1);
    QCOMPARE(rig.clock->pending(), 1); // only the clock of the top bar
}

void TestPlayerController::statusLayer_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<QList<State>>("states");
    QTest::addColumn<Layer>("layer");
    QTest::addColumn<QString>("spinnerText");
    using L = QList<State>;
    QTest::addRow("opening live") << true << L { State::Opening } << Layer::Spinner << u"Opening Channel 1…"_s;
    QTest::addRow("opening on demand") << false << L { State::Opening } << Layer::Spinner << u"Loading…"_s;
    QTest::addRow("buffering: no line") << false << L { State::Playing, State::Buffering } << Layer::Spinner
                                        << QString();
    QTest::addRow("idle after a stop: no line")
        << false << L { State::Playing, State::Stopped } << Layer::Spinner << QString();
    QTest::addRow("playing") << true << L { State::Playing } << Layer::None << QString();
    QTest::addRow("paused") << false << L { State::Playing, State::Paused } << Layer::None << QString();
    // A reopened stream is opening again until it plays, whatever libVLC says of its buffering.
    QTest::addRow("live ended twice: reopening")
        << true << L { State::Ended, State::Ended } << Layer::Spinner << u"Opening Channel 1…"_s;
}

void TestPlayerController::statusLayer()
{
    QFETCH(bool, live);
    QFETCH(QList<State>, states);
    QFETCH(Layer, layer);
    QFETCH(QString, spinnerText);
    Rig rig(m_app.get());
    if (live)
        rig.start(liveItem(channel(1)), channels(2), 0);
    else
        rig.start(movieItem());
    for (const State state : states) {
        rig.player->playing = state == State::Playing;
        rig.player->paused = state == State::Paused;
        rig.notify(state);
    }
    if (states.last() == State::Ended)
        rig.notify(State::Buffering); // what a reopened stream reports first
    QCOMPARE(rig.ctl.statusLayer(), layer);
    QCOMPARE(rig.ctl.spinnerText(), spinnerText);
    QCOMPARE(rig.ctl.playPauseLabel(), states.last() == State::Paused ? u"Play"_s : u"Pause"_s);
}

void TestPlayerController::jumpAndFlash_data()
{
    QTest::addColumn<bool>("seekable");
    QTest::addColumn<double>("length");
    QTest::addColumn<double>("offset");
    QTest::addColumn<QString>("seekTo");
    QTest::addColumn<QString>("flash");
    QTest::addRow("forward") << true << 600.0 << 10.0 << u"time 110000"_s << u"+10 s"_s;
    QTest::addRow("back") << true << 600.0 << -10.0 << u"time 90000"_s << u"\u221210 s"_s;
    QTest::addRow("back clamps at 0") << true << 600.0 << -200.0 << u"time 0"_s << u"\u2212200 s"_s;
    QTest::addRow("forward clamps before the end") << true << 105.0 << 10.0 << u"time 104000"_s << u"+10 s"_s;
    QTest::addRow("no length yet") << true << 0.0 << 10.0 << QString() << QString();
    QTest::addRow("not seekable") << false << 600.0 << 10.0 << QString() << QString();
}

void TestPlayerController::jumpAndFlash()
{
    QFETCH(bool, seekable);
    QFETCH(double, length);
    QFETCH(double, offset);
    QFETCH(QString, seekTo);
    QFETCH(QString, flash);
    Rig rig(m_app.get());
    rig.start(movieItem());
    rig.playing();
    rig.player->seekable = seekable;
    rig.time(100, length);
    rig.ctl.toggleControls();
    rig.player->log.clear();
    rig.ctl.jump(offset);
    QCOMPARE(rig.player->log.filter(u"time "_s).join(u','), seekTo);
    QCOMPARE(rig.ctl.seekFlash(), flash);
    QCOMPARE(rig.ctl.controlsVisible(), !flash.isEmpty());
    rig.clock->advance(699);
    QCOMPARE(rig.ctl.seekFlash(), flash);
    rig.clock->advance(1);
    QCOMPARE(rig.ctl.seekFlash(), QString());
}

void TestPlayerController::flashOfSameTextClearedByOlderTimer()
{
    Rig rig(m_app.get());
    rig.start(movieItem());
    rig.playing();
    rig.time(100, 600);
    rig.ctl.jump(10);
    rig.clock->advance(500);
    rig.ctl.jump(10);
    QCOMPARE(rig.player->log.filter(u"time "_s).size(), 2);
    rig.clock->advance(200);
    QCOMPARE(rig.ctl.seekFlash(), QString());
    rig.ctl.jump(-10);
    rig.clock->advance(500); // the second +10 s timer comes due, finds another text
    QCOMPARE(rig.ctl.seekFlash(), u"\u221210 s"_s);
    rig.clock->advance(200);
    QCOMPARE(rig.ctl.seekFlash(), QString());
}

void TestPlayerController::scrubbingSeeksOnRelease()
{
    Rig rig(m_app.get());
    rig.start(movieItem());
    rig.playing();
    rig.time(45, 5400);
    QCOMPARE(rig.ctl.elapsedText(), u"0:45"_s);
    QCOMPARE(rig.ctl.remainingText(), u"\u22121:29:15"_s);
    rig.player->log.clear();
    rig.ctl.beginScrub();
    rig.ctl.moveScrub(3600);
    rig.time(46, 5400); // playback goes on under the held thumb
    QCOMPARE(rig.ctl.elapsedText(), u"1:00:00"_s);
    QCOMPARE(rig.ctl.remainingText(), u"\u221230:00"_s);
    QVERIFY(rig.player->log.filter(u"time "_s).isEmpty());
    rig.ctl.endScrub();
    QCOMPARE(rig.player->log.filter(u"time "_s), QStringList { u"time 3600000"_s });
    QVERIFY(!rig.ctl.scrubbing());
}

void TestPlayerController::startAndFinish()
{
    Rig rig(m_app.get());
    rig.start(movieItem(30));
    QCOMPARE(rig.idleHeld, 1);
    QVERIFY(rig.lastOpened().endsWith(VideoEngine::mediaOptions(movieItem(30), 1500).join(u' ')));
    rig.playing();
    rig.time(40, 600);
    rig.ctl.close();
    QVERIFY(rig.closed());
    QCOMPARE(rig.player->log.last(), u"stop"_s);
    QCOMPARE(rig.library().resume(u"vod:1"_s)->position, 40.0);
    rig.ctl.finish();
    QCOMPARE(rig.idleHeld, 0);
    QCOMPARE(rig.clock->pending(), 1); // only the clock of the top bar
}

void TestPlayerController::emptyOrBrokenChannelList_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<std::optional<qsizetype>>("index");
    QTest::addRow("empty list") << 0 << std::optional<qsizetype>();
    QTest::addRow("index past the end") << 2 << std::optional<qsizetype>(5);
    QTest::addRow("negative index") << 2 << std::optional<qsizetype>(-1);
    QTest::addRow("no index") << 3 << std::optional<qsizetype>();
}

void TestPlayerController::emptyOrBrokenChannelList()
{
    QFETCH(int, count);
    QFETCH(std::optional<qsizetype>, index);
    Rig rig(m_app.get());
    rig.start(liveItem(channel(1)), channels(count), index);
    QVERIFY(!rig.ctl.currentChannel());
    QCOMPARE(rig.ctl.liveNumber(), 0);
    QCOMPARE(rig.ctl.liveTitle(), u"Channel 1"_s);
    rig.ctl.zapNext();
    rig.ctl.zapPrevious();
    QCOMPARE(rig.opened().size(), 1);
    QCOMPARE(rig.ctl.zapButtonsShown(), count >= 2);
    QCOMPARE(rig.ctl.channelListButtonShown(), count > 1);
}

void TestPlayerController::clockRedrawsEveryTwentySeconds()
{
    Tr::setClock24(true);
    QDateTime wall(QDate(2026, 12, 17), QTime(21, 59, 45));
    Rig rig(m_app.get());
    rig.ctl.setWallClock([&wall] { return wall; });
    QCOMPARE(rig.ctl.clockText(), u"21:59"_s);
    QSignalSpy redraws(&rig.ctl, &PlayerController::clockTextChanged);
    wall = wall.addSecs(19);
    rig.clock->advance(19999);
    QCOMPARE(redraws.size(), 0); // no faster polling: the minute shows up to 20 s late
    wall = wall.addSecs(1);
    rig.clock->advance(1);
    QCOMPARE(rig.ctl.clockText(), u"22:00"_s);
    wall = wall.addSecs(20);
    rig.clock->advance(20000);
    QCOMPARE(redraws.size(), 1); // same minute: nothing redrawn
}

void TestPlayerController::channelRowsMarkThePlayingOne()
{
    Rig rig(m_app.get());
    rig.start(liveItem(channel(2)), channels(4), 1);
    PlayerChannelModel *rows = rig.ctl.channels();
    QCOMPARE(rows->rowCount(), 4);
    const auto current = [rows] {
        QList<int> marked;
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (rows->data(rows->index(row), PlayerChannelModel::CurrentRole).toBool())
                marked << row;
        }
        return marked;
    };
    QCOMPARE(current(), QList<int> { 1 });
    QCOMPARE(rig.ctl.currentRow(), 1);
    QCOMPARE(rows->data(rows->index(3), PlayerChannelModel::NumberRole).toString(), u"4"_s);
    QSignalSpy changes(rows, &QAbstractItemModel::dataChanged);
    rig.ctl.pickChannel(3);
    QCOMPARE(current(), QList<int> { 3 });
    QCOMPARE(changes.size(), 2); // the two rows only
    rig.ctl.zap(channel(9));
    QCOMPARE(current(), QList<int>());
    QCOMPARE(rig.ctl.currentRow(), -1);
}

QTEST_GUILESS_MAIN(TestPlayerController)
#include "tst_playercontroller.moc"
