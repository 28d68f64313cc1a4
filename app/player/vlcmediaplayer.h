#pragma once

#include "mediaplayer.h"
#include "videoframes.h"

#include <QMutex>
#include <QObject>
#include <QSize>
#include <atomic>
#include <memory>
#include <optional>

struct libvlc_instance_t;
struct libvlc_media_player_t;
struct libvlc_media_t;
struct libvlc_event_t;

// The media player over libVLC 3. libVLC calls back on its own threads: a callback only copies
// what happened and posts it to the owner's thread, and never calls back into the player (its
// stop fires an event on the caller's thread while holding a lock). Events of a media that was
// replaced are dropped by a generation count.
class VlcMediaPlayer final : public MediaPlayer
{
public:
    // Arguments of the shared libVLC instance, made with the first player (tests: "--aout=adummy").
    static void setExtraArguments(const QStringList &arguments);

    VlcMediaPlayer();
    ~VlcMediaPlayer() override;
    VlcMediaPlayer(const VlcMediaPlayer &) = delete;
    VlcMediaPlayer &operator=(const VlcMediaPlayer &) = delete;

    // False when libVLC could not start; every media then fails to open.
    [[nodiscard]] bool isValid() const { return m_player != nullptr; }

    void setHandlers(StateHandler onState, TimeHandler onTime) override;
    [[nodiscard]] VideoFrames *frames() override { return &m_frames; }
    [[nodiscard]] bool setMedia(const QString &url, const QStringList &options) override;
    void clearMedia() override;
    [[nodiscard]] bool hasMedia() const override;
    void play() override;
    void pause() override;
    void stop() override;
    [[nodiscard]] bool isPlaying() const override;
    [[nodiscard]] bool isPaused() const override;
    [[nodiscard]] bool isSeekable() const override;
    [[nodiscard]] qint64 time() const override;
    void setTime(qint64 ms) override;
    [[nodiscard]] qint64 length() const override;
    [[nodiscard]] QList<Track> audioTracks() const override;
    [[nodiscard]] int currentAudio() const override;
    void setCurrentAudio(int id) override;
    [[nodiscard]] QList<Track> subtitleTracks() const override;
    [[nodiscard]] int currentSubtitle() const override;
    void setCurrentSubtitle(int id) override;
    void setAspectRatio(const std::optional<QString> &ratio) override;
    void setCropGeometry(const std::optional<QString> &geometry) override;

private:
    static void onEvent(const libvlc_event_t *event, void *opaque);
    static unsigned setupFormat(
        void **opaque, char *chroma, unsigned *width, unsigned *height, unsigned *pitches, unsigned *lines);
    static void *lockFrame(void *opaque, void **planes);
    static void displayFrame(void *opaque, void *picture);

    void attachEvents(bool attach);
    void replaceMedia(libvlc_media_t *media);
    [[nodiscard]] std::optional<QSize> videoTrackSize() const;

    QObject m_context; // lives on the owner's thread; posted events die with it
    std::shared_ptr<libvlc_instance_t> m_instance;
    libvlc_media_player_t *m_player = nullptr;
    mutable QMutex m_mediaLock; // m_media is read by the format callback
    libvlc_media_t *m_media = nullptr;
    std::atomic<quint64> m_generation { 0 };
    // The pictures' visible size is still to be learnt from the track (read on the decoder's thread).
    std::atomic<bool> m_shownSizePending { false };
    VideoFrames m_frames;
    StateHandler m_onState;
    TimeHandler m_onTime;
};
