/*
 * Opens a media item through a MediaPlayer and turns what that player reports into properties that
 * signal when they change. open() resets the published state, hands over the address with its
 * options and starts playback; from then on handleStateChange() and handleTimeChange(), installed
 * as the player's handlers, keep status, time, duration and tracks up to date. Most setters stay
 * silent when the value is the same, while the time is announced at each publication. User actions
 * such as seek() or selectAudio() publish their result at once rather than wait for the player to
 * report it.
 */
#include "videoengine.h"

#include "text/tr.h"
#include "text/unicodetext.h"
#include "vlcmediaplayer.h"

#include <chrono>
#include <cmath>

using namespace Qt::StringLiterals;

namespace
{
// An on-demand item never buffers less than this, whatever the setting.
constexpr int minimumOnDemandCaching = 3000;
// In seconds. A saved position of 5 or less starts the item from its beginning.
constexpr double startTimeThreshold = 5;
// Time notifications arriving within this delay of the last accepted one are dropped, which limits
// how often the bound screen is refreshed.
constexpr qint64 timeUpdateIntervalMs = 250;
// In seconds. Smaller changes in the reported length are ignored, so durationChanged is not
// emitted for small corrections.
constexpr double durationTolerance = 0.5;

// A steady clock never goes back, so a change of the system time cannot block or flood the
// throttled time updates.
qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QString trimSpaces(const QString &text)
{
    return UnicodeText::trimmedWhitespace(text).toString();
}

// The views point at string literals, which live as long as the program; trackLabel() copies them
// into a QString when it returns one.
struct LanguageName {
    QStringView key;
    QStringView english;
    QStringView french;
};

// Keys must be in lower case, since trackLabel() lowers the name before an exact comparison. One
// language may have several keys: "fre" and "fra" both give French.
constexpr LanguageName languageNames[] = {
    { u"french", u"French", u"Français" },
    { u"fre", u"French", u"Français" },
    { u"fra", u"French", u"Français" },
    { u"english", u"English", u"Anglais" },
    { u"eng", u"English", u"Anglais" },
    { u"german", u"German", u"Allemand" },
    { u"ger", u"German", u"Allemand" },
    { u"deu", u"German", u"Allemand" },
    { u"spanish", u"Spanish", u"Espagnol" },
    { u"spa", u"Spanish", u"Espagnol" },
    { u"italian", u"Italian", u"Italien" },
    { u"ita", u"Italian", u"Italien" },
    { u"arabic", u"Arabic", u"Arabe" },
    { u"ara", u"Arabic", u"Arabe" },
    { u"portuguese", u"Portuguese", u"Portugais" },
    { u"dutch", u"Dutch", u"Néerlandais" },
    { u"disable", u"Off", u"Désactivés" },
};

// Gives "width:height" in whole numbers, so 1280.4 by 719.6 becomes "1280:720". The negated test
// also turns away NaN, which a plain "<= 0" would let through.
std::optional<QString> geometryText(QSizeF size)
{
    if (!(size.width() > 0 && size.height() > 0))
        return std::nullopt;
    return QString::number(std::lround(size.width())) + u':' + QString::number(std::lround(size.height()));
}
} // namespace

VideoEngine::VideoEngine(QObject *parent)
    : VideoEngine(std::make_unique<VlcMediaPlayer>(), {}, parent)
{
}

// An empty clock falls back to steadyMs(); passing one in lets the caller control the throttling.
// The handlers capture this, so the destructor has to remove them.
VideoEngine::VideoEngine(std::unique_ptr<MediaPlayer> player, Clock clock, QObject *parent)
    : QObject(parent)
    , m_player(std::move(player))
    , m_clock(clock ? std::move(clock) : Clock(steadyMs))
{
    m_player->setHandlers(
        [this](MediaPlayer::State state) { handleStateChange(state); }, [this] { handleTimeChange(); });
}

// The handlers go first, so that nothing reported during stop() can reach an engine being
// destroyed.
VideoEngine::~VideoEngine()
{
    m_player->setHandlers({}, {});
    m_player->stop();
}

VideoFrames *VideoEngine::frames() const
{
    return m_player->frames();
}

// Builds the libVLC options for one item. With a caching of 1000, a live item gets 1000 and an
// on-demand item 3000; with 5000 both get 5000.
QStringList VideoEngine::mediaOptions(const PlayItem &item, int caching)
{
    const int effective = item.isLive ? caching : std::max(caching, minimumOnDemandCaching);
    QStringList options {
        u":network-caching="_s + QString::number(effective),
        u":live-caching="_s + QString::number(effective),
        u":http-reconnect"_s,
    };
    if (item.userAgent && !item.userAgent->isEmpty())
        options << u":http-user-agent="_s + *item.userAgent;
    // The start time is cut to whole seconds: 93.7 gives ":start-time=93", while exactly 5 adds no
    // option.
    if (item.startAt && *item.startAt > startTimeThreshold)
        options << u":start-time="_s + QString::number(qint64(*item.startAt));
    return options;
}

// Compares the scheme in lower case against a fixed list, so a "file" address or one without a
// scheme is refused.
bool VideoEngine::isNetworkAddress(const QUrl &url)
{
    static const QStringList allowed { u"http"_s, u"https"_s, u"rtsp"_s, u"rtmp"_s, u"rtmps"_s, u"udp"_s, u"rtp"_s,
        u"mms"_s, u"mmsh"_s };
    return url.isValid() && allowed.contains(url.scheme().toLower());
}

// Even a refused or failed item publishes its start time, so the position shown is the one asked
// for and not that of the item before.
void VideoEngine::open(const PlayItem &item, int caching)
{
    const double startTime = item.startAt.value_or(0);
    if (!isNetworkAddress(item.url)) {
        // The media before is removed too, otherwise it could go on playing behind the Failed
        // status.
        m_player->clearMedia();
        resetPlayback(startTime, Status::Failed);
        return;
    }
    const QStringList options = mediaOptions(item, caching);
    // The old duration and tracks are dropped before the new media is set, so they are not shown
    // for the new item while it opens.
    resetPlayback(startTime, Status::Opening);
    if (!m_player->setMedia(item.url.toString(QUrl::FullyEncoded), options)) {
        setStatus(Status::Failed);
        return;
    }
    m_player->play();
    // The picture mode is sent again for the item just started.
    applyAspect();
}

// The current track numbers are left alone here; refreshTracks() reads them again at the next
// state notification.
void VideoEngine::resetPlayback(double time, Status status)
{
    setStatus(status);
    publishTime(time);
    setDuration(0);
    setAudioTracks({});
    setSubtitleTracks({});
}

// Idle is set directly, because a Stopped notification leaves Ended and Failed in place and would
// not clear them.
void VideoEngine::stop()
{
    m_player->stop();
    setStatus(Status::Idle);
}

// Does nothing while the duration is unknown (0), as the target could not be bounded.
void VideoEngine::seek(double seconds)
{
    if (!m_player->isSeekable() || !(m_duration > 0) || std::isnan(seconds))
        return;
    // Stays one second short of the end, so the seek itself does not finish the item: with a
    // duration of 100, 200 becomes 99. For an item shorter than a second the upper bound is
    // negative and the result is 0.
    const double target = std::max(std::min(seconds, m_duration - 1), 0.0);
    m_player->setTime(qint64(target * 1000));
    publishTime(target);
}

// The index is the track's id as the player gives it, not its position in audioTracks. The next
// refreshTracks() replaces it with what the player really uses.
void VideoEngine::selectAudio(int index)
{
    m_player->setCurrentAudio(index);
    setCurrentAudio(index);
}

void VideoEngine::selectSubtitle(int index)
{
    m_player->setCurrentSubtitle(index);
    setCurrentSubtitle(index);
}

// The mode is applied even when it has not changed; only the signal depends on a change.
void VideoEngine::setAspect(AspectMode mode)
{
    if (m_aspect != mode) {
        m_aspect = mode;
        Q_EMIT aspectChanged();
    }
    applyAspect();
}

// Crop and aspect ratio exclude each other: each mode clears the one it does not use before it
// sets its own. With an empty view size the geometry is null, and Fill and Stretch then clear
// both, as Fit does.
void VideoEngine::applyAspect()
{
    const std::optional<QString> geometry = geometryText(m_viewSize);
    switch (m_aspect) {
    case AspectMode::Fit:
        m_player->setCropGeometry(std::nullopt);
        m_player->setAspectRatio(std::nullopt);
        break;
    case AspectMode::Fill:
        m_player->setAspectRatio(std::nullopt);
        m_player->setCropGeometry(geometry);
        break;
    case AspectMode::Stretch:
        m_player->setCropGeometry(std::nullopt);
        m_player->setAspectRatio(geometry);
        break;
    }
}

QString VideoEngine::aspectKey(AspectMode mode)
{
    switch (mode) {
    case AspectMode::Fit:
        return u"fit"_s;
    case AspectMode::Fill:
        return u"fill"_s;
    case AspectMode::Stretch:
        return u"stretch"_s;
    }
    // Reached only by a value outside the enumeration.
    return {};
}

void VideoEngine::play()
{
    m_player->play();
}

void VideoEngine::pause()
{
    m_player->pause();
}

bool VideoEngine::isPlaying() const
{
    return m_player->isPlaying();
}

bool VideoEngine::isSeekable() const
{
    return m_player->isSeekable();
}

// Maps a player state to a status; an empty next means the status stays as it is. Tracks are
// refreshed before the status is set, so a slot on statusChanged already sees the new lists.
void VideoEngine::handleStateChange(MediaPlayer::State state)
{
    using State = MediaPlayer::State;
    std::optional<Status> next;
    switch (state) {
    case State::Stopped:
        // A player may also report Stopped after an end or an error; the reason playback finished
        // must survive that.
        if (m_status != Status::Ended && m_status != Status::Failed)
            next = Status::Idle;
        break;
    case State::Opening:
        next = Status::Opening;
        break;
    case State::Buffering:
        // libVLC also buffers, and says so, after a seek while paused; the player stays paused.
        if (m_player->isPlaying())
            next = Status::Playing;
        else if (m_player->isPaused())
            next = Status::Paused;
        // libVLC says it buffers as soon as it opens, while the connection still waits for the
        // server: the stream is still opening until it plays.
        else if (m_status != Status::Opening)
            next = Status::Buffering;
        break;
    case State::Ended:
        next = Status::Ended;
        break;
    case State::Error:
        next = Status::Failed;
        break;
    case State::Playing:
        next = Status::Playing;
        break;
    case State::Paused:
        next = Status::Paused;
        break;
    case State::TracksChanged:
        break;
    }
    refreshTracks();
    if (next)
        setStatus(*next);
}

// The first notification is always accepted. After one accepted at 1000 ms, another at 1250 is
// dropped and one at 1251 goes through.
void VideoEngine::handleTimeChange()
{
    const qint64 now = m_clock();
    if (m_lastTimeUpdate && now - *m_lastTimeUpdate <= timeUpdateIntervalMs)
        return;
    m_lastTimeUpdate = now;
    const double time = double(m_player->time()) / 1000;
    // A length below 1 ms, or no media at all, counts as an unknown duration and is published as
    // 0.
    const qint64 lengthMs = m_player->hasMedia() ? m_player->length() : 0;
    const double duration = lengthMs < 1 ? 0 : double(lengthMs) / 1000;

    // The player answers -1 when it has no time; that is shown as 0.
    publishTime(time < 0 ? 0 : time);
    // Compared with the published duration, not the last reported one, so small steps add up until
    // they pass the tolerance.
    if (std::abs(duration - m_duration) > durationTolerance)
        setDuration(duration);
    // Time moving forward shows that playback has begun, even if no Playing notification came.
    // Paused is left alone.
    if (m_status == Status::Opening || m_status == Status::Buffering)
        setStatus(Status::Playing);
    // Covers tracks that became known without a notification; it stops once an audio track is
    // listed.
    if (m_audioTracks.isEmpty())
        refreshTracks();
}

// The lists are set before the current ids, so whoever receives a change of selection can find it
// in its list.
void VideoEngine::refreshTracks()
{
    setAudioTracks(tracks(m_player->audioTracks()));
    setSubtitleTracks(tracks(m_player->subtitleTracks()));
    setCurrentAudio(m_player->currentAudio());
    setCurrentSubtitle(m_player->currentSubtitle());
}

// A negative id is the entry that turns the tracks off. A track without a name is labelled by its
// id, so id 3 gives "Track 3".
QList<MediaTrack> VideoEngine::tracks(const QList<MediaPlayer::Track> &tracks)
{
    QList<MediaTrack> result;
    result.reserve(tracks.size());
    for (const MediaPlayer::Track &track : tracks) {
        QString name;
        if (track.id < 0)
            name = Tr::pick(u"Désactivés"_s, u"Off"_s);
        else if (track.name)
            name = trackLabel(*track.name);
        else
            name = Tr::pick(u"Piste "_s, u"Track "_s) + QString::number(track.id);
        result.append(MediaTrack { track.id, name });
    }
    return result;
}

// Takes the most telling part of a name: the text in the last brackets, else what follows the
// first " - ", else the whole. "Track 1 - [eng]" gives "eng", which the table turns into "English"
// or "Anglais"; a part not in the table is returned trimmed with its case kept.
QString VideoEngine::trackLabel(const QString &name)
{
    QString part = name;
    const qsizetype open = name.lastIndexOf(u'[');
    const qsizetype close = name.lastIndexOf(u']');
    if (open >= 0 && close >= 0 && open < close)
        part = name.mid(open + 1, close - open - 1);
    else if (const qsizetype dash = name.indexOf(u" - "); dash >= 0)
        part = name.mid(dash + 3);

    const QString trimmed = trimSpaces(part);
    const QString key = trimmed.toLower();
    for (const LanguageName &language : languageNames) {
        if (key == language.key)
            return Tr::pick(language.french.toString(), language.english.toString());
    }
    return trimmed;
}

void VideoEngine::setStatus(Status status)
{
    if (m_status == status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void VideoEngine::publishTime(double time)
{
    // Published on every accepted notification, changed or not: position saving counts on it.
    m_time = time;
    Q_EMIT timeChanged();
}

// Compares exactly; the tolerance is applied by handleTimeChange(), so the reset to 0 in
// resetPlayback() always gets through.
void VideoEngine::setDuration(double duration)
{
    if (m_duration == duration)
        return;
    m_duration = duration;
    Q_EMIT durationChanged();
}

void VideoEngine::setAudioTracks(const QList<MediaTrack> &tracks)
{
    if (m_audioTracks == tracks)
        return;
    m_audioTracks = tracks;
    Q_EMIT audioTracksChanged();
}

void VideoEngine::setSubtitleTracks(const QList<MediaTrack> &tracks)
{
    if (m_subtitleTracks == tracks)
        return;
    m_subtitleTracks = tracks;
    Q_EMIT subtitleTracksChanged();
}

void VideoEngine::setCurrentAudio(int index)
{
    if (m_currentAudio == index)
        return;
    m_currentAudio = index;
    Q_EMIT currentAudioChanged();
}

void VideoEngine::setCurrentSubtitle(int index)
{
    if (m_currentSubtitle == index)
        return;
    m_currentSubtitle = index;
    Q_EMIT currentSubtitleChanged();
}
