/*
 * Implements the player on libVLC, with pictures delivered into memory instead of a window. libVLC
 * calls back on its own threads: player events are queued to m_context's thread before the
 * handlers run, while the frame callbacks work directly on m_frames, which has its own lock. Each
 * change of media raises m_generation, so events queued for the media before are dropped. m_media
 * holds a reference of its own under m_mediaLock, because the frame callbacks read the track size
 * from it. Without a libVLC player the methods do nothing or return neutral values.
 */
#include "vlcmediaplayer.h"

#include <QByteArrayList>
#include <QMutexLocker>
#include <cstring>
#include <vlc/vlc.h>

namespace
{
// Read only while the shared instance is being made; later changes have no effect once it exists.
QStringList g_extraArguments;

// One instance per process, kept once made: starting libVLC loads its plugins again (about a
// tenth of a second), which every opening of the player paid while the instance died with it.
std::shared_ptr<libvlc_instance_t> sharedInstance()
{
    // A failed creation is not remembered, so the next player tries again.
    static std::shared_ptr<libvlc_instance_t> kept;
    if (kept)
        return kept;
    QByteArrayList arguments { "--no-xlib", "--quiet", "--no-video-title-show" };
    for (const QString &argument : std::as_const(g_extraArguments))
        arguments << argument.toUtf8();
    // These pointers refer to the bytes held by arguments, which must stay unchanged until
    // libvlc_new() returns.
    std::vector<const char *> argv;
    for (const QByteArray &argument : std::as_const(arguments))
        argv.push_back(argument.constData());
    libvlc_instance_t *raw = libvlc_new(int(argv.size()), argv.data());
    // The deleter hands the instance back to libVLC when the last owner lets go.
    if (raw != nullptr)
        kept.reset(raw, libvlc_release);
    return kept;
}

// Used for both attaching and detaching, so the two always match. A type added here also needs a
// case in stateOf(), or its events are queued and then ignored.
constexpr libvlc_event_e stateEvents[] = {
    libvlc_MediaPlayerOpening,
    libvlc_MediaPlayerBuffering,
    libvlc_MediaPlayerPlaying,
    libvlc_MediaPlayerPaused,
    libvlc_MediaPlayerStopped,
    libvlc_MediaPlayerEndReached,
    libvlc_MediaPlayerEncounteredError,
    libvlc_MediaPlayerTimeChanged,
    libvlc_MediaPlayerESAdded,
    libvlc_MediaPlayerESDeleted,
    libvlc_MediaPlayerESSelected,
};

// Elementary streams added, removed or selected all become TracksChanged. The time event has no
// state and gives an empty result; onEvent() tells it apart by its type.
std::optional<MediaPlayer::State> stateOf(int type)
{
    using State = MediaPlayer::State;
    switch (type) {
    case libvlc_MediaPlayerOpening:
        return State::Opening;
    case libvlc_MediaPlayerBuffering:
        return State::Buffering;
    case libvlc_MediaPlayerPlaying:
        return State::Playing;
    case libvlc_MediaPlayerPaused:
        return State::Paused;
    case libvlc_MediaPlayerStopped:
        return State::Stopped;
    case libvlc_MediaPlayerEndReached:
        return State::Ended;
    case libvlc_MediaPlayerEncounteredError:
        return State::Error;
    case libvlc_MediaPlayerESAdded:
    case libvlc_MediaPlayerESDeleted:
    case libvlc_MediaPlayerESSelected:
        return State::TracksChanged;
    default:
        return std::nullopt;
    }
}

// Takes ownership of the list. Names are copied into QStrings before the release, which frees the
// originals; a null list gives no tracks.
QList<MediaPlayer::Track> readTracks(libvlc_track_description_t *list)
{
    QList<MediaPlayer::Track> tracks;
    for (const libvlc_track_description_t *entry = list; entry != nullptr; entry = entry->p_next) {
        MediaPlayer::Track track { entry->i_id, std::nullopt };
        if (entry->psz_name != nullptr)
            track.name = QString::fromUtf8(entry->psz_name);
        tracks.append(track);
    }
    libvlc_track_description_list_release(list);
    return tracks;
}

// The caller must keep the result in a variable while libVLC reads the pointer taken from it.
QByteArray optionalText(const std::optional<QString> &text)
{
    return text ? text->toUtf8() : QByteArray();
}
} // namespace

// To take effect, this must be called before the first player is constructed.
void VlcMediaPlayer::setExtraArguments(const QStringList &arguments)
{
    g_extraArguments = arguments;
}

// If the instance or the player cannot be made, m_player stays null, which the other methods test
// before they call libVLC.
VlcMediaPlayer::VlcMediaPlayer()
    : m_instance(sharedInstance())
{
    if (!m_instance)
        return;
    m_player = libvlc_media_player_new(m_instance.get());
    if (m_player == nullptr)
        return;
    // The callbacks are set before any media can play, so pictures go to m_frames from the first
    // one on. No unlock or cleanup callback is needed: the buffers belong to m_frames.
    libvlc_video_set_callbacks(m_player, lockFrame, nullptr, displayFrame, this);
    libvlc_video_set_format_callbacks(m_player, setupFormat, nullptr);
    attachEvents(true);
}

VlcMediaPlayer::~VlcMediaPlayer()
{
    // Without a player setMedia() never stored a media, so there is nothing to release.
    if (m_player == nullptr)
        return;
    // Detaching waits for a callback in progress; stopping ends the frame callbacks.
    attachEvents(false);
    libvlc_media_player_stop(m_player);
    libvlc_media_player_release(m_player);
    // Drops this object's own reference, once the player that also used the media is gone.
    replaceMedia(nullptr);
}

void VlcMediaPlayer::attachEvents(bool attach)
{
    libvlc_event_manager_t *events = libvlc_media_player_event_manager(m_player);
    for (const libvlc_event_e type : stateEvents) {
        if (attach)
            libvlc_event_attach(events, type, onEvent, this);
        else
            libvlc_event_detach(events, type, onEvent, this);
    }
}

// Runs on a libVLC thread, where calling back into the player could deadlock. It therefore copies
// what it needs from the event, which is not valid after the return, and leaves the rest to the
// queued call.
void VlcMediaPlayer::onEvent(const libvlc_event_t *event, void *opaque)
{
    auto *self = static_cast<VlcMediaPlayer *>(opaque);
    // Taken when the event occurs and compared when it is delivered: an event queued under
    // generation 3 is dropped if setMedia() has made it 4 in between.
    const quint64 generation = self->m_generation.load();
    const std::optional<State> state = stateOf(event->type);
    const bool isTime = event->type == libvlc_MediaPlayerTimeChanged;
    QMetaObject::invokeMethod(
        &self->m_context,
        [self, generation, state, isTime] {
            if (generation != self->m_generation.load())
                return;
            // Handlers may have been emptied since the event was queued, as the engine does when
            // it is destroyed.
            if (isTime && self->m_onTime)
                self->m_onTime();
            else if (state && self->m_onState)
                self->m_onState(*state);
        },
        Qt::QueuedConnection);
}

// The handlers are read without a lock by the queued calls, so they must be set on the thread that
// m_context belongs to.
void VlcMediaPlayer::setHandlers(StateHandler onState, TimeHandler onTime)
{
    m_onState = std::move(onState);
    m_onTime = std::move(onTime);
}

// Returns false without touching the current media if there is no player or the location cannot be
// made.
bool VlcMediaPlayer::setMedia(const QString &url, const QStringList &options)
{
    if (m_player == nullptr)
        return false;
    libvlc_media_t *media = libvlc_media_new_location(m_instance.get(), url.toUtf8().constData());
    if (media == nullptr)
        return false;
    // Options are added before the media is given to the player, so they are in place when it
    // opens.
    for (const QString &option : options)
        libvlc_media_add_option(media, option.toUtf8().constData());
    // The player takes its own reference; the one from libvlc_media_new_location() passes to
    // m_media through replaceMedia().
    libvlc_media_player_set_media(m_player, media);
    replaceMedia(media);
    // Raised after the switch, so events that the switch itself caused for the old media are
    // dropped as well.
    ++m_generation;
    // The last picture of the media before is not the new one's: black until its first picture.
    m_frames.clear();
    m_shownSizePending = true;
    return true;
}

// Playback is stopped before the media is taken away and the picture cleared last, so that no late
// frame of the old media stays on display.
void VlcMediaPlayer::clearMedia()
{
    if (m_player == nullptr)
        return;
    libvlc_media_player_stop(m_player);
    libvlc_media_player_set_media(m_player, nullptr);
    replaceMedia(nullptr);
    ++m_generation;
    m_frames.clear();
}

// Takes over the caller's reference. The pointers are swapped under the lock, but the release
// happens outside it, so the lock is not held while libVLC frees the media.
void VlcMediaPlayer::replaceMedia(libvlc_media_t *media)
{
    libvlc_media_t *old = nullptr;
    {
        const QMutexLocker locker(&m_mediaLock);
        old = std::exchange(m_media, media);
    }
    if (old != nullptr)
        libvlc_media_release(old);
}

bool VlcMediaPlayer::hasMedia() const
{
    const QMutexLocker locker(&m_mediaLock);
    return m_media != nullptr;
}

void VlcMediaPlayer::play()
{
    if (m_player != nullptr)
        libvlc_media_player_play(m_player);
}

// Sets the pause rather than toggling it, so a second call leaves the player paused.
void VlcMediaPlayer::pause()
{
    if (m_player != nullptr)
        libvlc_media_player_set_pause(m_player, 1);
}

void VlcMediaPlayer::stop()
{
    if (m_player != nullptr)
        libvlc_media_player_stop(m_player);
}

bool VlcMediaPlayer::isPlaying() const
{
    return m_player != nullptr && libvlc_media_player_is_playing(m_player) != 0;
}

// Asks libVLC directly, which lets the engine tell buffering during a pause from real buffering.
bool VlcMediaPlayer::isPaused() const
{
    return m_player != nullptr && libvlc_media_player_get_state(m_player) == libvlc_Paused;
}

bool VlcMediaPlayer::isSeekable() const
{
    return m_player != nullptr && libvlc_media_player_is_seekable(m_player) != 0;
}

// In milliseconds; -1 means no time is known, and the engine publishes that as 0.
qint64 VlcMediaPlayer::time() const
{
    return m_player != nullptr ? libvlc_media_player_get_time(m_player) : -1;
}

void VlcMediaPlayer::setTime(qint64 ms)
{
    if (m_player != nullptr)
        libvlc_media_player_set_time(m_player, ms);
}

qint64 VlcMediaPlayer::length() const
{
    return m_player != nullptr ? libvlc_media_player_get_length(m_player) : 0;
}

// libVLC allocates the list for each call, and readTracks() releases it.
QList<MediaPlayer::Track> VlcMediaPlayer::audioTracks() const
{
    return m_player != nullptr ? readTracks(libvlc_audio_get_track_description(m_player)) : QList<Track>();
}

int VlcMediaPlayer::currentAudio() const
{
    return m_player != nullptr ? libvlc_audio_get_track(m_player) : -1;
}

// Takes a track id from audioTracks(), where libVLC uses -1 for no track.
void VlcMediaPlayer::setCurrentAudio(int id)
{
    if (m_player != nullptr)
        libvlc_audio_set_track(m_player, id);
}

QList<MediaPlayer::Track> VlcMediaPlayer::subtitleTracks() const
{
    return m_player != nullptr ? readTracks(libvlc_video_get_spu_description(m_player)) : QList<Track>();
}

int VlcMediaPlayer::currentSubtitle() const
{
    return m_player != nullptr ? libvlc_video_get_spu(m_player) : -1;
}

void VlcMediaPlayer::setCurrentSubtitle(int id)
{
    if (m_player != nullptr)
        libvlc_video_set_spu(m_player, id);
}

// A null pointer gives libVLC its default ratio back. The text is kept in a named variable because
// libVLC reads it during the call.
void VlcMediaPlayer::setAspectRatio(const std::optional<QString> &ratio)
{
    if (m_player == nullptr)
        return;
    const QByteArray text = optionalText(ratio);
    libvlc_video_set_aspect_ratio(m_player, ratio ? text.constData() : nullptr);
}

// Null removes the crop. The same rule applies to the lifetime of the text.
void VlcMediaPlayer::setCropGeometry(const std::optional<QString> &geometry)
{
    if (m_player == nullptr)
        return;
    const QByteArray text = optionalText(geometry);
    libvlc_video_set_crop_geometry(m_player, geometry ? text.constData() : nullptr);
}

// Gives the display size of the first video track with known dimensions, or nothing while the
// tracks are not known yet. It is called from the frame callbacks on libVLC's threads.
std::optional<QSize> VlcMediaPlayer::videoTrackSize() const
{
    libvlc_media_t *media = nullptr;
    {
        const QMutexLocker locker(&m_mediaLock);
        if (m_media == nullptr)
            return std::nullopt;
        media = m_media;
        // This extra reference keeps the media alive if replaceMedia() releases it meanwhile, so
        // the lock need not be held during the track query.
        libvlc_media_retain(media);
    }
    std::optional<QSize> size;
    libvlc_media_track_t **tracks = nullptr;
    const unsigned count = libvlc_media_tracks_get(media, &tracks);
    for (unsigned i = 0; i < count && !size; ++i) {
        const libvlc_media_track_t *track = tracks[i];
        if (track->i_type != libvlc_track_video || track->video == nullptr)
            continue;
        const libvlc_video_track_t &video = *track->video;
        if (video.i_width == 0 || video.i_height == 0)
            continue;
        // Widened to 64 bits so the product below cannot overflow. A 720x576 track with a 64:45
        // pixel ratio gives 720 * 64 / 45 = 1024, so 1024x576.
        qint64 width = video.i_width;
        // Non-square pixels: the picture is delivered at its display width.
        if (video.i_sar_num > 0 && video.i_sar_den > 0)
            width = width * video.i_sar_num / video.i_sar_den;
        size = QSize(int(width), int(video.i_height));
    }
    if (tracks != nullptr)
        libvlc_media_tracks_release(tracks, count);
    libvlc_media_release(media);
    return size;
}

// Called by libVLC before the first picture of a format. Width, height and chroma come in as the
// decoder's offer and go out as what libVLC must convert to; returning 0 refuses the format.
unsigned VlcMediaPlayer::setupFormat(
    void **opaque, char *chroma, unsigned *width, unsigned *height, unsigned *pitches, unsigned *lines)
{
    auto *self = static_cast<VlcMediaPlayer *>(*opaque);
    // The size offered here is the decoder's padded buffer (640x386 for a 640x360 video); the
    // track knows the visible size, but a transport stream tells it only a little later. Until
    // then the picture is scaled into the whole buffer and shown at the visible size once known.
    const std::optional<QSize> visible = self->videoTrackSize();
    const VideoFrames::Layout layout = self->m_frames.setFormat(visible.value_or(QSize(int(*width), int(*height))));
    // setFormat() has just emptied the shown size, so displayFrame() must look for it unless the
    // track already gave it.
    self->m_shownSizePending = !visible;
    if (layout.pitch == 0)
        return 0;
    // A chroma code is four characters without a terminator. It has to match the
    // QImage::Format_RGB32 that m_frames uses to read the buffer.
    std::memcpy(chroma, "RV32", 4);
    *width = unsigned(layout.size.width());
    *height = unsigned(layout.size.height());
    // This format is packed into a single plane, so only the first entries are filled.
    pitches[0] = unsigned(layout.pitch);
    lines[0] = unsigned(layout.lines);
    return 1;
}

// The returned token identifies the picture, and libVLC passes it back to displayFrame().
void *VlcMediaPlayer::lockFrame(void *opaque, void **planes)
{
    void *token = nullptr;
    planes[0] = static_cast<VlcMediaPlayer *>(opaque)->m_frames.lock(&token);
    return token;
}

// While the visible size is unknown it is asked for again at each picture. It is set before the
// picture is displayed, so that picture is already drawn at the right size.
void VlcMediaPlayer::displayFrame(void *opaque, void *picture)
{
    auto *self = static_cast<VlcMediaPlayer *>(opaque);
    if (self->m_shownSizePending) {
        if (const std::optional<QSize> visible = self->videoTrackSize()) {
            self->m_frames.setShownSize(*visible);
            self->m_shownSizePending = false;
        }
    }
    self->m_frames.display(picture);
}
