/*
 * Checks the engine's rules without libVLC or a window. A fake player writes the calls it gets
 * into a text log and lets the test send state and time notifications, while the clock is a plain
 * number that the test moves. A typical test opens an item, sets the fake's fields, sends a
 * notification and then compares the log, the published signals and the engine's values. The
 * functions ending in _data supply the rows that the test of the same name fetches column by
 * column.
 */
#include "fakemediaplayer.h"
#include "text/tr.h"
#include "videoengine.h"

#include <QSignalSpy>
#include <QTest>
#include <cmath>

using namespace Qt::StringLiterals;
using Status = VideoEngine::Status;
using State = MediaPlayer::State;
using AspectMode = VideoEngine::AspectMode;

namespace
{
// One time notification: clockMs is counted from the start of the test, not from the previous
// step, and the other two are what the player reports at that moment.
struct TimeStep {
    qint64 clockMs;
    qint64 timeMs;
    qint64 lengthMs;
};

// An engine over a scripted player and a clock the test moves.
struct Rig {
    // The engine owns the player; this pointer is only for scripting it and reading its log. It
    // and the clock are declared before the engine because the engine's initialiser uses them. The
    // clock lambda holds this, so a Rig must stay where it was made.
    FakeMediaPlayer *player = new FakeMediaPlayer;
    qint64 now = 100000;
    VideoEngine engine { std::unique_ptr<MediaPlayer>(player), [this] { return now; } };
    QList<Status> published;

    Rig()
    {
        // Records the status at each signal, so a status published twice would appear twice in the
        // list.
        QObject::connect(&engine, &VideoEngine::statusChanged, [this] { published << engine.status(); });
    }

    void open(const QString &url = u"http://127.0.0.1/a.ts"_s, bool live = false)
    {
        PlayItem item;
        item.url = QUrl(url);
        item.isLive = live;
        // 1500 ms of caching, which the engine raises to 3000 for an item that is not live.
        engine.open(item, 1500);
    }

    // A time notification far enough from the previous one to be accepted.
    void acceptedTime(qint64 timeMs, qint64 lengthMs)
    {
        // A full second, well past the 0.25 s within which the engine ignores a further
        // notification.
        now += 1000;
        player->timeMs = timeMs;
        player->lengthMs = lengthMs;
        player->notifyTime();
    }
};

// The shape of libVLC's own list: an entry with id -1 that turns the track off, then names with
// the language in brackets.
QList<MediaPlayer::Track> vlcLikeAudio()
{
    return { { -1, u"Disable"_s }, { 1, u"Track 1 - [English]"_s }, { 2, u"Track 2 - [French]"_s } };
}

// The language is global to the process, so it is put back when the scope ends. That also covers a
// failed QCOMPARE, which returns from the test early and would otherwise leave later tests in the
// wrong language.
class LanguageScope
{
public:
    explicit LanguageScope(bool english)
        : m_previous(Tr::english())
    {
        Tr::setEnglish(english);
    }
    ~LanguageScope() { Tr::setEnglish(m_previous); }

private:
    bool m_previous;
};
} // namespace

class TestVideoEngine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Keeps standard paths in Qt's test locations, away from the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void openOptions_data();
    void openOptions();
    void onlyStreamAddressesOpen_data();
    void onlyStreamAddressesOpen();
    void reopenResetsPlaybackButKeepsChoices();
    void mediaThatCannotBeMadeFails();
    void statusMachine_data();
    void statusMachine();
    void seekClamps_data();
    void seekClamps();
    void timeNotifications_data();
    void timeNotifications();
    void trackLabel_data();
    void trackLabel();
    void trackList_data();
    void trackList();
    void tracksRepublishOnlyOnChange();
    void selectTracks();
    void aspectModes_data();
    void aspectModes();
    void releaseDetachesAndStops();
};

// The extra column holds only the options added to the ones every item gets, and time is what the
// engine shows right after opening.
void TestVideoEngine::openOptions_data()
{
    QTest::addColumn<bool>("live");
    QTest::addColumn<int>("caching");
    QTest::addColumn<std::optional<QString>>("userAgent");
    QTest::addColumn<std::optional<double>>("startAt");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<double>("time");

    const std::optional<QString> noAgent;
    const std::optional<double> noStart;
    // On demand, caching has a floor of 3000 ms, so 1500 becomes 3000 and 6000 stays. Live streams
    // take the value as given.
    QTest::addRow("on demand never under 3000") << false << 1500 << noAgent << noStart << QStringList() << 0.0;
    QTest::addRow("live keeps 1500") << true << 1500 << noAgent << noStart << QStringList() << 0.0;
    QTest::addRow("on demand 6000") << false << 6000 << noAgent << noStart << QStringList() << 0.0;
    QTest::addRow("live 6000") << true << 6000 << noAgent << noStart << QStringList() << 0.0;
    // A user agent that is present but empty counts as none: an option without a value must not be
    // sent.
    QTest::addRow("empty user agent") << true << 1500 << std::optional(QString()) << noStart << QStringList() << 0.0;
    QTest::addRow("user agent") << true << 1500 << std::optional(u"VLC/3.0 Test"_s) << noStart
                                << QStringList { u":http-user-agent=VLC/3.0 Test"_s } << 0.0;
    // A start has to be above 5 s to be passed on. 5.0 adds no option, while 5.9 adds 5, cut to
    // whole seconds. The time shown keeps the exact value in both cases.
    QTest::addRow("start 5 adds nothing") << false << 1500 << noAgent << std::optional(5.0) << QStringList() << 5.0;
    QTest::addRow("start 5.9") << false << 1500 << noAgent << std::optional(5.9) << QStringList { u":start-time=5"_s }
                               << 5.9;
    QTest::addRow("start 125.4") << false << 1500 << std::optional(u"UA"_s) << std::optional(125.4)
                                 << QStringList { u":http-user-agent=UA"_s, u":start-time=125"_s } << 125.4;
}

void TestVideoEngine::openOptions()
{
    QFETCH(bool, live);
    QFETCH(int, caching);
    QFETCH(std::optional<QString>, userAgent);
    QFETCH(std::optional<double>, startAt);
    QFETCH(QStringList, extra);
    QFETCH(double, time);

    Rig rig;
    PlayItem item;
    item.url = QUrl(u"http://127.0.0.1:8080/live/u/p/1.ts"_s);
    item.isLive = live;
    item.userAgent = userAgent;
    item.startAt = startAt;
    rig.engine.open(item, caching);

    const QString c = QString::number(live ? caching : std::max(caching, 3000));
    // The order matters to the comparison: caching, reconnecting, then the user agent and last the
    // start time.
    const QStringList options
        = QStringList { u":network-caching="_s + c, u":live-caching="_s + c, u":http-reconnect"_s } + extra;
    // The whole log is compared, so an extra or misplaced call fails too. The picture mode is
    // applied again for each opened item, after play.
    QCOMPARE(rig.player->log,
        QStringList({ u"media "_s + item.url.toString() + u' ' + options.join(u' '), u"play"_s, u"crop none"_s,
            u"ratio none"_s }));
    QCOMPARE(rig.engine.status(), Status::Opening);
    // The start position is shown at once, before the player has reported any time.
    QCOMPARE(rig.engine.time(), time);
}

// The scheme alone decides. Network stream schemes open; local files, devices, the screen and an
// empty address are refused before the player is given any media.
void TestVideoEngine::onlyStreamAddressesOpen_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opens");

    for (const char *scheme : { "http", "https", "rtsp", "rtmp", "rtmps", "udp", "rtp", "mms", "mmsh" })
        QTest::addRow("%s", scheme) << QString::fromLatin1(scheme) + u"://127.0.0.1:1234/x"_s << true;
    // Schemes are compared without regard to case; QUrl itself turns them to lower case.
    QTest::addRow("scheme in capitals") << u"HTTP://127.0.0.1/x.m3u8"_s << true;
    QTest::addRow("udp multicast form") << u"udp://@239.0.0.1:1234"_s << true;
    QTest::addRow("local file") << u"file:///etc/passwd"_s << false;
    QTest::addRow("bare path") << u"/home/user/video.mp4"_s << false;
    QTest::addRow("capture device") << u"v4l2:///dev/video0"_s << false;
    QTest::addRow("screen") << u"screen://"_s << false;
    // The scheme must match as a whole, so one that merely begins with http is refused.
    QTest::addRow("look-alike scheme") << u"httpx://127.0.0.1/x"_s << false;
    QTest::addRow("scheme after space") << u" http://127.0.0.1/x"_s << false;
    QTest::addRow("empty") << QString() << false;
}

void TestVideoEngine::onlyStreamAddressesOpen()
{
    QFETCH(QString, url);
    QFETCH(bool, opens);

    Rig rig;
    // Gives the refusal something to clear: the log must then hold the clear call and nothing
    // else.
    rig.player->media = true; // something was playing before
    rig.open(url);
    QCOMPARE(rig.engine.status(), opens ? Status::Opening : Status::Failed);
    // Asking with value(0) gives an empty string for an empty log, where an index would be out of
    // range.
    QCOMPARE(rig.player->log.value(0).startsWith(u"media "_s), opens);
    if (!opens) {
        QCOMPARE(rig.player->log, QStringList { u"clear"_s });
        // Its stop notification does not turn the failure into idle.
        rig.player->notify(State::Stopped);
        QCOMPARE(rig.engine.status(), Status::Failed);
    }
}

// What belongs to the item (time, duration, track lists) starts afresh on a second open. What the
// user chose (tracks, picture mode) stays.
void TestVideoEngine::reopenResetsPlaybackButKeepsChoices()
{
    Rig rig;
    // Set before anything is open. The size is needed later, when Stretch turns it into the ratio
    // 400:300.
    rig.engine.setViewSize({ 400, 300 });
    rig.engine.setAspect(AspectMode::Stretch);
    rig.open();
    rig.player->audio = vlcLikeAudio();
    rig.player->subtitles = { { -1, u"Disable"_s }, { 3, u"Track 1 - [French]"_s } };
    rig.player->currentAudioId = 1;
    // Sets the duration to 60 s and, as the engine's audio list is still empty, also makes it read
    // the tracks.
    rig.acceptedTime(4000, 60000);
    rig.player->notify(State::TracksChanged);
    rig.engine.selectSubtitle(3);
    QCOMPARE(rig.engine.duration(), 60.0);
    QCOMPARE(rig.engine.subtitleTracks().size(), 2);

    // From here on the log holds only the calls of the second open.
    rig.player->log.clear();
    PlayItem next;
    next.url = QUrl(u"http://127.0.0.1/b.mp4"_s);
    next.startAt = 30;
    rig.engine.open(next, 1500);
    QCOMPARE(rig.engine.status(), Status::Opening);
    // The new item's start replaces the 4 s of the first one.
    QCOMPARE(rig.engine.time(), 30.0);
    QCOMPARE(rig.engine.duration(), 0.0);
    QVERIFY(rig.engine.audioTracks().isEmpty());
    QVERIFY(rig.engine.subtitleTracks().isEmpty());
    // The chosen ids survive although both lists are empty until the new item reports its tracks.
    QCOMPARE(rig.engine.currentAudio(), 1);
    QCOMPARE(rig.engine.currentSubtitle(), 3);
    QCOMPARE(rig.engine.aspect(), AspectMode::Stretch);
    // The media line is skipped, as openOptions checks it. The stretch is applied to the new item
    // without another call to setAspect.
    QCOMPARE(rig.player->log.mid(1), QStringList({ u"play"_s, u"crop none"_s, u"ratio 400:300"_s }));
}

// If the player cannot make the media, the engine fails at once and must not go on to play.
void TestVideoEngine::mediaThatCannotBeMadeFails()
{
    Rig rig;
    rig.player->acceptsMedia = false;
    rig.open();
    QCOMPARE(rig.engine.status(), Status::Failed);
    QVERIFY(!rig.player->log.contains(u"play"_s));
}

// Each script is a list of steps: open and stop call the engine, time sends an accepted time, and
// other words are states sent by the player. A suffix after a plus sign says what the player
// answers when asked whether it is playing or paused. The second column is every status published,
// in order.
void TestVideoEngine::statusMachine_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QList<Status>>("published");

    using S = Status;
    // libVLC says it buffers while the connection still waits: still opening.
    QTest::addRow("plays") << QStringList { u"open"_s, u"opening"_s, u"buffering"_s, u"playing"_s }
                           << QList<S> { S::Opening, S::Playing };
    // Ended and failed are final until the next open. The player stops afterwards anyway, and that
    // must not replace the reason with idle.
    QTest::addRow("stopped after ended keeps ended") << QStringList { u"open"_s, u"playing"_s, u"ended"_s,
        u"stopped"_s } << QList<S> { S::Opening, S::Playing, S::Ended };
    QTest::addRow("stopped after error keeps failed")
        << QStringList { u"open"_s, u"error"_s, u"stopped"_s } << QList<S> { S::Opening, S::Failed };
    QTest::addRow("stopped after paused gives idle") << QStringList { u"open"_s, u"playing"_s, u"paused"_s,
        u"stopped"_s } << QList<S> { S::Opening, S::Playing, S::Paused, S::Idle };
    // The buffering event alone does not decide. If the player says it is playing, the engine goes
    // to Playing even from Opening.
    QTest::addRow("buffering while playing")
        << QStringList { u"open"_s, u"buffering+playing"_s } << QList<S> { S::Opening, S::Playing };
    QTest::addRow("buffering during playback keeps playing")
        << QStringList { u"open"_s, u"playing"_s, u"buffering+playing"_s } << QList<S> { S::Opening, S::Playing };
    // A moving time proves that playback runs, so it lifts Opening to Playing even when no playing
    // event came.
    QTest::addRow("time promotes opening")
        << QStringList { u"open"_s, u"time"_s } << QList<S> { S::Opening, S::Playing };
    QTest::addRow("time promotes opening after buffering")
        << QStringList { u"open"_s, u"buffering"_s, u"time"_s } << QList<S> { S::Opening, S::Playing };
    // Buffering after playback has begun is published when the player does not say it is playing,
    // and the next time notification ends it.
    QTest::addRow("time promotes buffering") << QStringList { u"open"_s, u"playing"_s, u"buffering"_s, u"time"_s }
                                             << QList<S> { S::Opening, S::Playing, S::Buffering, S::Playing };
    QTest::addRow("time leaves paused alone") << QStringList { u"open"_s, u"playing"_s, u"paused"_s, u"time"_s }
                                              << QList<S> { S::Opening, S::Playing, S::Paused };
    // Idle comes from the call to stop itself. The player's later notification finds the engine
    // idle already and publishes nothing.
    QTest::addRow("stop publishes idle at once") << QStringList { u"open"_s, u"playing"_s, u"stop"_s, u"stopped"_s }
                                                 << QList<S> { S::Opening, S::Playing, S::Idle };
    QTest::addRow("track change keeps the status") << QStringList { u"open"_s, u"tracks"_s } << QList<S> { S::Opening };
    QTest::addRow("reopen after end") << QStringList { u"open"_s, u"playing"_s, u"ended"_s, u"open"_s }
                                      << QList<S> { S::Opening, S::Playing, S::Ended, S::Opening };
    QTest::addRow("stopped before any open stays idle") << QStringList { u"stopped"_s } << QList<S> {};
    // While the player says it is paused, neither buffering nor a time notification may bring the
    // engine out of Paused.
    QTest::addRow("buffering while paused keeps paused") << QStringList { u"open"_s, u"playing"_s, u"paused+paused"_s,
        u"buffering+paused"_s, u"time+paused"_s } << QList<S> { S::Opening, S::Playing, S::Paused };
}

void TestVideoEngine::statusMachine()
{
    QFETCH(QStringList, script);
    QFETCH(QList<Status>, published);

    // Each state word used in a script must be in this table. An unknown one would not fail here
    // but send the state with value 0.
    const QHash<QString, State> states { { u"stopped"_s, State::Stopped }, { u"opening"_s, State::Opening },
        { u"buffering"_s, State::Buffering }, { u"ended"_s, State::Ended }, { u"error"_s, State::Error },
        { u"playing"_s, State::Playing }, { u"paused"_s, State::Paused }, { u"tracks"_s, State::TracksChanged } };
    Rig rig;
    for (const QString &step : script) {
        // Set before the step is sent, because the engine may ask the player while handling it. A
        // step without a suffix clears both flags, so they do not carry over.
        rig.player->playing = step.endsWith(u"+playing"_s);
        rig.player->paused = step.endsWith(u"+paused"_s);
        if (step == u"open"_s)
            rig.open();
        else if (step == u"stop"_s)
            rig.engine.stop();
        else if (step.startsWith(u"time"_s))
            rig.acceptedTime(1000, 0);
        else
            rig.player->notify(states.value(step.section(u'+', 0, 0)));
    }
    // Comparing the whole list also catches a status that was published once too often.
    QCOMPARE(rig.published, published);
}

// A seek is kept between 0 and one second before the end. With a length of 3600000 ms, a request
// for 7200 s becomes 3599000 ms.
void TestVideoEngine::seekClamps_data()
{
    QTest::addColumn<qint64>("lengthMs");
    QTest::addColumn<bool>("seekable");
    QTest::addColumn<double>("request");
    QTest::addColumn<qint64>("setMs"); // -1: no seek
    QTest::addColumn<double>("time");

    QTest::addRow("beyond the end") << qint64(3600000) << true << 7200.0 << qint64(3599000) << 3599.0;
    QTest::addRow("before the start") << qint64(3600000) << true << -20.0 << qint64(0) << 0.0;
    QTest::addRow("inside") << qint64(3600000) << true << 100.25 << qint64(100250) << 100.25;
    // One second before the end would be 600 - 1000 = -400 ms, so the lower limit has to win and
    // gives 0.
    QTest::addRow("media shorter than a second") << qint64(600) << true << 10.0 << qint64(0) << 0.0;
    // 2999999000 ms is above 2147483647, the largest signed 32-bit number, so a narrower type on
    // the way would spoil the value.
    QTest::addRow("longer than 32-bit milliseconds")
        << qint64(3000000000) << true << 2999999.0 << qint64(2999999000) << 2999999.0;
    // In the rows without a seek, 4.0 is the time set before the request, which must stay as it
    // was.
    QTest::addRow("no duration") << qint64(0) << true << 10.0 << qint64(-1) << 4.0;
    QTest::addRow("not seekable") << qint64(3600000) << false << 10.0 << qint64(-1) << 4.0;
    // Comparisons with NaN are false, so limits alone would not stop it and it has to be refused
    // on its own.
    QTest::addRow("not a number") << qint64(3600000) << true << std::nan("") << qint64(-1) << 4.0;
}

void TestVideoEngine::seekClamps()
{
    QFETCH(qint64, lengthMs);
    QFETCH(bool, seekable);
    QFETCH(double, request);
    QFETCH(qint64, setMs);
    QFETCH(double, time);

    Rig rig;
    rig.open();
    // Gives the engine a time of 4 s and the row's length; a length of 0 leaves it without a
    // duration.
    rig.acceptedTime(4000, lengthMs);
    rig.player->seekable = seekable;
    rig.player->log.clear();
    // Made after the setup, so it counts only what the seek publishes.
    QSignalSpy timeSpy(&rig.engine, &VideoEngine::timeChanged);
    rig.engine.seek(request);
    QCOMPARE(rig.player->log, setMs < 0 ? QStringList() : QStringList { u"time %1"_s.arg(setMs) });
    QCOMPARE(rig.engine.time(), time);
    // The new time is published once and at once, without waiting for the player to report it. An
    // ignored seek publishes nothing.
    QCOMPARE(timeSpy.size(), setMs < 0 ? 0 : 1);
}

void TestVideoEngine::timeNotifications_data()
{
    QTest::addColumn<QList<TimeStep>>("steps");
    QTest::addColumn<QList<double>>("times");
    QTest::addColumn<QList<double>>("durations");

    // A notification that comes too early is dropped whole: the new length of 90 s is not taken
    // over either.
    QTest::addRow("0.2 s later is ignored") << QList<TimeStep> { { 0, 1000, 60000 }, { 200, 1200, 90000 } }
                                            << QList<double> { 1.0 } << QList<double> { 60.0 };
    // The gap must be more than 250 ms; exactly 250 is still too early.
    QTest::addRow("exactly 0.25 s later is ignored") << QList<TimeStep> { { 0, 1000, 60000 }, { 250, 1250, 60000 } }
                                                     << QList<double> { 1.0 } << QList<double> { 60.0 };
    QTest::addRow("0.3 s later is accepted") << QList<TimeStep> { { 0, 1000, 60000 }, { 300, 1300, 60000 } }
                                             << QList<double> { 1.0, 1.3 } << QList<double> { 60.0 };
    QTest::addRow("unchanged time is published again")
        << QList<TimeStep> { { 0, 5000, 0 }, { 1000, 5000, 0 } } << QList<double> { 5.0, 5.0 } << QList<double> {};
    QTest::addRow("negative time reads 0")
        << QList<TimeStep> { { 0, -1, 0 } } << QList<double> { 0.0 } << QList<double> {};
    // Small changes in the reported length are noise: 60.3 s against 60 s keeps the duration,
    // while the next row's whole second replaces it.
    QTest::addRow("length 0.3 s away keeps the duration")
        << QList<TimeStep> { { 0, 1000, 60000 }, { 1000, 2000, 60300 } } << QList<double> { 1.0, 2.0 }
        << QList<double> { 60.0 };
    QTest::addRow("length 1 s away changes it") << QList<TimeStep> { { 0, 1000, 60000 }, { 1000, 2000, 61000 } }
                                                << QList<double> { 1.0, 2.0 } << QList<double> { 60.0, 61.0 };
    // A length of 0 is a real change here and is published. In the row below the duration is 0
    // from the start, so nothing is.
    QTest::addRow("length gone sets 0 again") << QList<TimeStep> { { 0, 1000, 60000 }, { 1000, 2000, 0 } }
                                              << QList<double> { 1.0, 2.0 } << QList<double> { 60.0, 0.0 };
    QTest::addRow("length under 1 ms is none")
        << QList<TimeStep> { { 0, 1000, 0 }, { 1000, 2000, -1 } } << QList<double> { 1.0, 2.0 } << QList<double> {};
}

void TestVideoEngine::timeNotifications()
{
    QFETCH(QList<TimeStep>, steps);
    QFETCH(QList<double>, times);
    QFETCH(QList<double>, durations);

    Rig rig;
    rig.open();
    QList<double> publishedTimes;
    QList<double> publishedDurations;
    connect(&rig.engine, &VideoEngine::timeChanged, [&] { publishedTimes << rig.engine.time(); });
    connect(&rig.engine, &VideoEngine::durationChanged, [&] { publishedDurations << rig.engine.duration(); });
    // Steps are placed relative to this moment. The first one, at 0, is accepted although the
    // clock has not moved since the open, so opening does not count as a notification.
    const qint64 start = rig.now;
    for (const TimeStep &step : steps) {
        rig.now = start + step.clockMs;
        rig.player->timeMs = step.timeMs;
        rig.player->lengthMs = step.lengthMs;
        // Sent directly and not through acceptedTime, which would move the clock by a second and
        // hide the limit being tested.
        rig.player->notifyTime();
    }
    QCOMPARE(publishedTimes, times);
    QCOMPARE(publishedDurations, durations);
}

// The label comes from the text in brackets if there is any, otherwise from what follows the dash,
// otherwise from the whole name. A known language or code is then shown in the app's language, and
// an unknown one stays as written.
void TestVideoEngine::trackLabel_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QString>("label");

    QTest::addRow("bracketed code, English") << u"Audio 2 - [eng]"_s << true << u"English"_s;
    QTest::addRow("bracketed code, French") << u"Audio 2 - [eng]"_s << false << u"Anglais"_s;
    QTest::addRow("libVLC's form") << u"Track 2 - [French]"_s << true << u"French"_s;
    QTest::addRow("unknown name keeps its case") << u"Track 1 - Espanol"_s << true << u"Espanol"_s;
    // Brackets count wherever they stand, and codes match in any case.
    QTest::addRow("brackets first") << u"[ENG] main"_s << false << u"Anglais"_s;
    QTest::addRow("reversed brackets, no dash") << u"a] b [c"_s << true << u"a] b [c"_s;
    // The closing bracket comes before the opening one, so this is no bracketed text. The part
    // after the dash is kept with its bracket, and "[ita" is not a known code.
    QTest::addRow("reversed brackets, dash") << u"x] - [ita"_s << true << u"[ita"_s;
    QTest::addRow("spaces and tabs trimmed") << u"Track 3 - \t dutch "_s << false << u"Néerlandais"_s;
    // Only spaces and tabs are trimmed. With the line break left in, the text no longer equals the
    // code, so it is not translated.
    QTest::addRow("line break kept") << u"Track 3 - ita\n"_s << true << u"ita\n"_s;
    QTest::addRow("disable") << u"Disable"_s << false << u"Désactivés"_s;
    QTest::addRow("three-letter German") << u"Track 4 - [deu]"_s << true << u"German"_s;
    QTest::addRow("plain name") << u"Commentary"_s << true << u"Commentary"_s;
}

void TestVideoEngine::trackLabel()
{
    QFETCH(QString, name);
    QFETCH(bool, english);
    QFETCH(QString, label);

    const LanguageScope language(english);
    QCOMPARE(VideoEngine::trackLabel(name), label);
}

void TestVideoEngine::trackList_data()
{
    QTest::addColumn<QList<MediaPlayer::Track>>("tracks");
    QTest::addColumn<bool>("english");
    QTest::addColumn<QList<MediaTrack>>("expected");

    QTest::addRow("libVLC's list, English")
        << vlcLikeAudio() << true << QList<MediaTrack> { { -1, u"Off"_s }, { 1, u"English"_s }, { 2, u"French"_s } };
    QTest::addRow("libVLC's list, French")
        << vlcLikeAudio() << false
        << QList<MediaTrack> { { -1, u"Désactivés"_s }, { 1, u"Anglais"_s }, { 2, u"Français"_s } };
    // The id decides, not the name: anything below 0 reads as off, even when it is named like a
    // language or has no name.
    QTest::addRow("negative index is always off") << QList<MediaPlayer::Track> { { -1, u"Track 1 - [eng]"_s },
        { -2, std::nullopt } } << true << QList<MediaTrack> { { -1, u"Off"_s }, { -2, u"Off"_s } };
    // Without a name the label is built from the track's id, here 3, and not from its place in the
    // list.
    QTest::addRow("no name") << QList<MediaPlayer::Track> { { 3, std::nullopt } } << false
                             << QList<MediaTrack> { { 3, u"Piste 3"_s } };
    QTest::addRow("no name, English") << QList<MediaPlayer::Track> { { 3, std::nullopt } } << true
                                      << QList<MediaTrack> { { 3, u"Track 3"_s } };
}

void TestVideoEngine::trackList()
{
    QFETCH(QList<MediaPlayer::Track>, tracks);
    QFETCH(bool, english);
    QFETCH(QList<MediaTrack>, expected);

    const LanguageScope language(english);
    QCOMPARE(VideoEngine::tracks(tracks), expected);
}

void TestVideoEngine::tracksRepublishOnlyOnChange()
{
    const LanguageScope language(true);
    Rig rig;
    rig.open();
    QSignalSpy audioSpy(&rig.engine, &VideoEngine::audioTracksChanged);
    QSignalSpy currentSpy(&rig.engine, &VideoEngine::currentAudioChanged);

    // A time notification reads the tracks only while the audio list is empty.
    rig.acceptedTime(1000, 0);
    QCOMPARE(audioSpy.size(), 0);
    rig.player->audio = vlcLikeAudio();
    rig.player->currentAudioId = 1;
    rig.acceptedTime(2000, 0);
    QCOMPARE(audioSpy.size(), 1);
    QCOMPARE(rig.engine.currentAudio(), 1);
    // Once the list is filled, time notifications must not read it again; they come several times
    // a second during playback.
    const int reads = rig.player->audioReads;
    rig.acceptedTime(3000, 0);
    QCOMPARE(rig.player->audioReads, reads);

    // Both of these may read the tracks, but the result equals what was published, so neither
    // signal is sent again.
    rig.player->notify(State::TracksChanged);
    rig.player->notify(State::Playing);
    QCOMPARE(audioSpy.size(), 1);
    QCOMPARE(currentSpy.size(), 1);

    // One track fewer is a change, so the list is published a second time.
    rig.player->audio.removeLast();
    rig.player->notify(State::TracksChanged);
    QCOMPARE(audioSpy.size(), 2);
    QCOMPARE(rig.engine.audioTracks(), QList<MediaTrack>({ { -1, u"Off"_s }, { 1, u"English"_s } }));
}

void TestVideoEngine::selectTracks()
{
    Rig rig;
    rig.open();
    // Drops the calls made by opening, so the log holds just the selections.
    rig.player->log.clear();
    QSignalSpy audioSpy(&rig.engine, &VideoEngine::currentAudioChanged);
    QSignalSpy subtitleSpy(&rig.engine, &VideoEngine::currentSubtitleChanged);
    rig.engine.selectAudio(2);
    rig.engine.selectSubtitle(-1);
    rig.engine.selectSubtitle(4);
    // The player gets every selection in order, also the -1 that was already current. Only the
    // signal is held back when the value does not change.
    QCOMPARE(rig.player->log, QStringList({ u"audio 2"_s, u"subtitle -1"_s, u"subtitle 4"_s }));
    QCOMPARE(rig.engine.currentAudio(), 2);
    QCOMPARE(rig.engine.currentSubtitle(), 4);
    QCOMPARE(audioSpy.size(), 1);
    QCOMPARE(subtitleSpy.size(), 1); // -1 was already published
}

// Crop and ratio are two separate settings in the player, so each mode also resets the one it does
// not use, and does so first. Otherwise a switch from Fill to Stretch would leave the old crop in
// force.
void TestVideoEngine::aspectModes_data()
{
    QTest::addColumn<AspectMode>("mode");
    QTest::addColumn<QSizeF>("view");
    QTest::addColumn<QStringList>("calls");

    // Sizes are rounded to whole numbers: 390.6 by 844.4 becomes 391:844.
    const QSizeF phone(390.6, 844.4);
    QTest::addRow("fit") << AspectMode::Fit << phone << QStringList { u"crop none"_s, u"ratio none"_s };
    QTest::addRow("fill") << AspectMode::Fill << phone << QStringList { u"ratio none"_s, u"crop 391:844"_s };
    QTest::addRow("stretch") << AspectMode::Stretch << phone << QStringList { u"crop none"_s, u"ratio 391:844"_s };
    QTest::addRow("halves round up") << AspectMode::Fill << QSizeF(10.5, 20.5)
                                     << QStringList { u"ratio none"_s, u"crop 11:21"_s };
    // A view without an area gives no usable proportion, so each mode must then reset both
    // settings. The order still follows the mode, with Fill resetting the ratio first.
    for (const AspectMode mode : VideoEngine::allAspectModes) {
        const QStringList none = mode == AspectMode::Fill ? QStringList { u"ratio none"_s, u"crop none"_s }
                                                          : QStringList { u"crop none"_s, u"ratio none"_s };
        QTest::addRow("%s in an empty view", qPrintable(VideoEngine::aspectKey(mode))) << mode << QSizeF(0, 0) << none;
        QTest::addRow("%s in a flat view", qPrintable(VideoEngine::aspectKey(mode))) << mode << QSizeF(300, 0) << none;
    }
}

void TestVideoEngine::aspectModes()
{
    QFETCH(AspectMode, mode);
    QFETCH(QSizeF, view);
    QFETCH(QStringList, calls);

    Rig rig;
    QSignalSpy aspectSpy(&rig.engine, &VideoEngine::aspectChanged);
    // The size comes first because setAspect uses it. The log may hold only one pair of calls, so
    // in the initial Fit mode a new size must add none of its own.
    rig.engine.setViewSize(view);
    rig.engine.setAspect(mode);
    QCOMPARE(rig.player->log, calls);
    QCOMPARE(rig.engine.aspect(), mode);
    // The engine starts in Fit, so choosing Fit again changes nothing and sends no signal,
    // although the calls to the player are still made.
    QCOMPARE(aspectSpy.size(), mode == AspectMode::Fit ? 0 : 1);
}

void TestVideoEngine::releaseDetachesAndStops()
{
    auto *player = new FakeMediaPlayer;
    QStringList finalLog;
    bool handlersCleared = false;
    // The engine deletes the player with itself, so the log and the handlers can be looked at only
    // at this moment. The results are copied into variables that outlive the block below.
    player->onDestroy = [&](const FakeMediaPlayer &released) {
        finalLog = released.log;
        // The handlers must be gone before the player is destroyed, or a late notification would
        // call into an engine that no longer exists.
        handlersCleared = !released.onState && !released.onTime;
    };
    {
        // No clock is passed here, so the engine uses its default one. The checks below give the
        // values of an engine that has opened nothing.
        const VideoEngine engine { std::unique_ptr<MediaPlayer>(player) };
        QCOMPARE(engine.status(), Status::Idle);
        QCOMPARE(engine.aspect(), AspectMode::Fit);
        QCOMPARE(engine.currentAudio(), -1);
        QCOMPARE(engine.currentSubtitle(), -1);
    }
    // Even with nothing opened the player is stopped, exactly once, and no other call is made.
    QCOMPARE(finalLog, QStringList { u"stop"_s });
    QVERIFY(handlersCleared);
}

// No window is needed, so the test runs with a plain core application and works without a display.
QTEST_GUILESS_MAIN(TestVideoEngine)
#include "tst_videoengine.moc"
