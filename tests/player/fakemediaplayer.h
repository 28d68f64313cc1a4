#pragma once

#include "mediaplayer.h"
#include "videoframes.h"

#include <QStringList>
#include <functional>

// A media player scripted by the test: it answers from its fields, logs every command, and
// notifies only when the test says so.
class FakeMediaPlayer final : public MediaPlayer
{
public:
    QStringList log;
    bool playing = false;
    bool paused = false;
    bool seekable = true;
    bool media = false;
    qint64 timeMs = 0;
    qint64 lengthMs = 0;
    QList<Track> audio;
    QList<Track> subtitles;
    int currentAudioId = -1;
    int currentSubtitleId = -1;
    bool acceptsMedia = true;
    mutable int audioReads = 0;
    VideoFrames videoFrames;
    StateHandler onState;
    TimeHandler onTime;

    std::function<void(const FakeMediaPlayer &)> onDestroy;

    ~FakeMediaPlayer() override
    {
        if (onDestroy)
            onDestroy(*this);
    }

    void notify(State state) { onState(state); }
    void notifyTime() { onTime(); }

    void setHandlers(StateHandler state, TimeHandler time) override
    {
        onState = std::move(state);
        onTime = std::move(time);
    }
    VideoFrames *frames() override { return &videoFrames; }
    bool setMedia(const QString &url, const QStringList &options) override
    {
        log << QStringLiteral("media %1 %2").arg(url, options.join(u' '));
        media = acceptsMedia;
        return acceptsMedia;
    }
    void clearMedia() override
    {
        log << QStringLiteral("clear");
        media = false;
    }
    bool hasMedia() const override { return media; }
    void play() override { log << QStringLiteral("play"); }
    void pause() override { log << QStringLiteral("pause"); }
    void stop() override { log << QStringLiteral("stop"); }
    bool isPlaying() const override { return playing; }
    bool isPaused() const override { return paused; }
    bool isSeekable() const override { return seekable; }
    qint64 time() const override { return timeMs; }
    void setTime(qint64 ms) override { log << QStringLiteral("time %1").arg(ms); }
    qint64 length() const override { return lengthMs; }
    QList<Track> audioTracks() const override
    {
        ++audioReads;
        return audio;
    }
    int currentAudio() const override { return currentAudioId; }
    void setCurrentAudio(int id) override
    {
        log << QStringLiteral("audio %1").arg(id);
        currentAudioId = id;
    }
    QList<Track> subtitleTracks() const override { return subtitles; }
    int currentSubtitle() const override { return currentSubtitleId; }
    void setCurrentSubtitle(int id) override
    {
        log << QStringLiteral("subtitle %1").arg(id);
        currentSubtitleId = id;
    }
    void setAspectRatio(const std::optional<QString> &ratio) override
    {
        log << QStringLiteral("ratio %1").arg(ratio.value_or(QStringLiteral("none")));
    }
    void setCropGeometry(const std::optional<QString> &geometry) override
    {
        log << QStringLiteral("crop %1").arg(geometry.value_or(QStringLiteral("none")));
    }
};
