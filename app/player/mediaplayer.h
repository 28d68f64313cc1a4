#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class VideoFrames;

// The media player the engine drives. The real one wraps libVLC; tests script a fake.
// Handlers are always called on the thread that owns the engine, never from inside a player call
// on another thread.
class MediaPlayer
{
public:
    // What a state notification says happened, by meaning (not libVLC's numbering).
    enum class State { Stopped, Opening, Buffering, Ended, Error, Playing, Paused, TracksChanged };

    struct Track {
        int id = -1;
        std::optional<QString> name; // absent when the player has no text for it
        bool operator==(const Track &) const = default;
    };

    using StateHandler = std::function<void(State)>;
    using TimeHandler = std::function<void()>;

    virtual ~MediaPlayer() = default;

    virtual void setHandlers(StateHandler onState, TimeHandler onTime) = 0;
    // Where decoded pictures go; owned by the player so that it outlives every frame callback.
    [[nodiscard]] virtual VideoFrames *frames() = 0;

    // Replaces the current media; false when no media could be made of the address.
    [[nodiscard]] virtual bool setMedia(const QString &url, const QStringList &options) = 0;
    // Stops and forgets the current media; nothing of it is reported afterwards.
    virtual void clearMedia() = 0;
    [[nodiscard]] virtual bool hasMedia() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isPlaying() const = 0;
    // Paused by the user; buffering for a new position does not change it.
    [[nodiscard]] virtual bool isPaused() const = 0;
    [[nodiscard]] virtual bool isSeekable() const = 0;

    [[nodiscard]] virtual qint64 time() const = 0; // ms
    virtual void setTime(qint64 ms) = 0;
    [[nodiscard]] virtual qint64 length() const = 0; // ms, 0 or less when unknown

    [[nodiscard]] virtual QList<Track> audioTracks() const = 0;
    [[nodiscard]] virtual int currentAudio() const = 0;
    virtual void setCurrentAudio(int id) = 0;
    [[nodiscard]] virtual QList<Track> subtitleTracks() const = 0;
    [[nodiscard]] virtual int currentSubtitle() const = 0;
    virtual void setCurrentSubtitle(int id) = 0;

    // A "w:h" text, or none to restore the media's own ratio / remove cropping.
    virtual void setAspectRatio(const std::optional<QString> &ratio) = 0;
    virtual void setCropGeometry(const std::optional<QString> &geometry) = 0;
};
