#pragma once

#include "mediaplayer.h"
#include "mediatrack.h"
#include "playitem.h"

#include <QList>
#include <QObject>
#include <QSizeF>
#include <QtQmlIntegration>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class VideoFrames;

// The one object through which the player screen drives playback. It opens items with the
// buffering and resume options, seeks, switches tracks and the picture mode, and turns the
// player's notifications into the few properties the screen binds to. It holds no policy:
// retries, saving and what comes next are decided from `status` by the player's logic.
class VideoEngine : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(double time READ time NOTIFY timeChanged)
    Q_PROPERTY(double duration READ duration NOTIFY durationChanged)
    Q_PROPERTY(QList<MediaTrack> audioTracks READ audioTracks NOTIFY audioTracksChanged)
    Q_PROPERTY(QList<MediaTrack> subtitleTracks READ subtitleTracks NOTIFY subtitleTracksChanged)
    Q_PROPERTY(int currentAudio READ currentAudio NOTIFY currentAudioChanged)
    Q_PROPERTY(int currentSubtitle READ currentSubtitle NOTIFY currentSubtitleChanged)
    Q_PROPERTY(AspectMode aspect READ aspect NOTIFY aspectChanged)

public:
    enum class Status { Idle, Opening, Buffering, Playing, Paused, Ended, Failed };
    Q_ENUM(Status)
    enum class AspectMode { Fit, Fill, Stretch };
    Q_ENUM(AspectMode)
    static constexpr std::array allAspectModes { AspectMode::Fit, AspectMode::Fill, AspectMode::Stretch };

    // Monotonic milliseconds; time notifications are throttled against it.
    using Clock = std::function<qint64()>;

    // Plays through libVLC.
    explicit VideoEngine(QObject *parent = nullptr);
    explicit VideoEngine(std::unique_ptr<MediaPlayer> player, Clock clock = {}, QObject *parent = nullptr);
    ~VideoEngine() override;

    [[nodiscard]] Status status() const { return m_status; }
    [[nodiscard]] double time() const { return m_time; }
    [[nodiscard]] double duration() const { return m_duration; }
    [[nodiscard]] const QList<MediaTrack> &audioTracks() const { return m_audioTracks; }
    [[nodiscard]] const QList<MediaTrack> &subtitleTracks() const { return m_subtitleTracks; }
    [[nodiscard]] int currentAudio() const { return m_currentAudio; }
    [[nodiscard]] int currentSubtitle() const { return m_currentSubtitle; }
    [[nodiscard]] AspectMode aspect() const { return m_aspect; }

    // caching: the network-caching setting in milliseconds.
    void open(const PlayItem &item, int caching);
    Q_INVOKABLE void stop();
    Q_INVOKABLE void seek(double seconds);
    Q_INVOKABLE void selectAudio(int index);
    Q_INVOKABLE void selectSubtitle(int index);
    Q_INVOKABLE void setAspect(VideoEngine::AspectMode mode);
    void applyAspect();

    // The player itself, which the screen asks directly (its answers, not the published status).
    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    [[nodiscard]] Q_INVOKABLE bool isPlaying() const;
    [[nodiscard]] Q_INVOKABLE bool isSeekable() const;

    // The size of the surface showing the picture, in points.
    void setViewSize(QSizeF size) { m_viewSize = size; }
    [[nodiscard]] QSizeF viewSize() const { return m_viewSize; }
    [[nodiscard]] VideoFrames *frames() const;

    void handleStateChange(MediaPlayer::State state);
    void handleTimeChange();

    [[nodiscard]] static QStringList mediaOptions(const PlayItem &item, int caching);
    // Only stream addresses are opened: libVLC would also read local files and capture devices.
    [[nodiscard]] static bool isNetworkAddress(const QUrl &url);
    [[nodiscard]] static QList<MediaTrack> tracks(const QList<MediaPlayer::Track> &tracks);
    [[nodiscard]] static QString trackLabel(const QString &name);
    [[nodiscard]] static QString aspectKey(AspectMode mode);

Q_SIGNALS:
    void statusChanged();
    void timeChanged();
    void durationChanged();
    void audioTracksChanged();
    void subtitleTracksChanged();
    void currentAudioChanged();
    void currentSubtitleChanged();
    void aspectChanged();

private:
    void refreshTracks();
    void resetPlayback(double time, Status status);
    void setStatus(Status status);
    void publishTime(double time);
    void setDuration(double duration);
    void setAudioTracks(const QList<MediaTrack> &tracks);
    void setSubtitleTracks(const QList<MediaTrack> &tracks);
    void setCurrentAudio(int index);
    void setCurrentSubtitle(int index);

    std::unique_ptr<MediaPlayer> m_player;
    Clock m_clock;
    Status m_status = Status::Idle;
    double m_time = 0;
    double m_duration = 0;
    QList<MediaTrack> m_audioTracks;
    QList<MediaTrack> m_subtitleTracks;
    int m_currentAudio = -1;
    int m_currentSubtitle = -1;
    AspectMode m_aspect = AspectMode::Fit;
    std::optional<qint64> m_lastTimeUpdate;
    QSizeF m_viewSize;
};
