#pragma once

#include "catalog/episode.h"
#include "catalog/livechannel.h"
#include "catalog/programme.h"
#include "idleinhibitor.h"
#include "playerclock.h"
#include "playerrequest.h"
#include "playitem.h"
#include "videoengine.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppModel;
class PlayerChannelModel;

// The full-screen player's rules over one play request: starting and finishing, reactions to the
// engine's status (live reopenings, the end of an item, the next episode and its countdown),
// position saving, zapping, the controls' visibility, jumps, scrubbing and the texts the screen
// shows. The screen only draws what it publishes and calls its actions.
class PlayerController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoEngine *engine READ engine CONSTANT)
    Q_PROPERTY(PlayerChannelModel *channels READ channels CONSTANT)

    Q_PROPERTY(QString title READ title NOTIFY itemChanged)
    // The top bar's second line: empty for a live item.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY itemChanged)
    Q_PROPERTY(QString artwork READ artwork NOTIFY itemChanged)
    Q_PROPERTY(bool isLive READ isLive NOTIFY itemChanged)
    Q_PROPERTY(QString currentId READ currentId NOTIFY itemChanged)
    Q_PROPERTY(int currentRow READ currentRow NOTIFY itemChanged)

    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)
    Q_PROPERTY(bool panelOpen READ panelOpen NOTIFY panelOpenChanged)
    // The overlay is drawn: wanted, and neither the panel nor the up-next card is up.
    Q_PROPERTY(bool controlsShown READ controlsShown NOTIFY controlsShownChanged)

    Q_PROPERTY(StatusLayer statusLayer READ statusLayer NOTIFY statusLayerChanged)
    Q_PROPERTY(QString spinnerText READ spinnerText NOTIFY statusLayerChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY statusLayerChanged)
    Q_PROPERTY(bool paused READ paused NOTIFY statusLayerChanged)
    Q_PROPERTY(QString playPauseLabel READ playPauseLabel NOTIFY statusLayerChanged)

    Q_PROPERTY(bool hasUpNext READ hasUpNext NOTIFY upNextChanged)
    Q_PROPERTY(QString upNextLine READ upNextLine NOTIFY upNextChanged)
    Q_PROPERTY(int countdown READ countdown NOTIFY upNextChanged)
    Q_PROPERTY(QString countdownText READ countdownText NOTIFY upNextChanged)
    Q_PROPERTY(QString seekFlash READ seekFlash NOTIFY seekFlashChanged)

    Q_PROPERTY(bool zapButtonsShown READ zapButtonsShown NOTIFY itemChanged)
    Q_PROPERTY(bool channelListButtonShown READ channelListButtonShown NOTIFY itemChanged)
    Q_PROPERTY(bool nextEpisodeButtonShown READ nextEpisodeButtonShown NOTIFY itemChanged)
    // The options menu: a list of sections { kind, title, entries: [{ title, checked, value }] }.
    Q_PROPERTY(QVariantList menu READ menu NOTIFY menuChanged)

    Q_PROPERTY(bool scrubbing READ scrubbing NOTIFY positionChanged)
    Q_PROPERTY(double shownPosition READ shownPosition NOTIFY positionChanged)
    Q_PROPERTY(bool sliderShown READ sliderShown NOTIFY positionChanged)
    Q_PROPERTY(double sliderMaximum READ sliderMaximum NOTIFY positionChanged)
    Q_PROPERTY(QString elapsedText READ elapsedText NOTIFY positionChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY positionChanged)

    Q_PROPERTY(int liveNumber READ liveNumber NOTIFY liveInfoChanged)
    Q_PROPERTY(QStringList liveBadges READ liveBadges NOTIFY liveInfoChanged)
    Q_PROPERTY(QString liveTitle READ liveTitle NOTIFY liveInfoChanged)
    Q_PROPERTY(bool liveOnAir READ liveOnAir NOTIFY liveInfoChanged)
    Q_PROPERTY(QString liveStart READ liveStart NOTIFY liveInfoChanged)
    Q_PROPERTY(QString liveEnd READ liveEnd NOTIFY liveInfoChanged)
    Q_PROPERTY(double liveProgress READ liveProgress NOTIFY liveInfoChanged)
    Q_PROPERTY(QString liveNext READ liveNext NOTIFY liveInfoChanged)

    Q_PROPERTY(QString clockText READ clockText NOTIFY clockTextChanged)
    // The screen's fixed labels in the language in use (it does not change while the player shows).
    Q_PROPERTY(QVariantMap labels READ labels CONSTANT)

public:
    enum class StatusLayer { None, Spinner, Error };
    Q_ENUM(StatusLayer)

    static constexpr int liveRetryDelayMs = 1500;
    static constexpr int hideDelayMs = 4500;
    static constexpr int countdownSteps = 8;
    static constexpr int periodicSaveMs = 10000;
    static constexpr int flashMs = 700;
    static constexpr int clockPeriodMs = 20000;
    // An on-demand item that ends before this share of its known length was cut off.
    static constexpr double completeRatio = 0.95;

    // The app's model, libVLC, real timers and the desktop's screen saver.
    explicit PlayerController(QObject *parent = nullptr);
    PlayerController(AppModel *app, std::unique_ptr<VideoEngine> engine, std::unique_ptr<PlayerClock> clock,
        std::unique_ptr<IdleInhibitor> idle, QObject *parent = nullptr);
    ~PlayerController() override;

    [[nodiscard]] VideoEngine *engine() const { return m_engine.get(); }
    [[nodiscard]] PlayerChannelModel *channels() const { return m_channels.get(); }
    [[nodiscard]] const PlayerRequest &request() const { return m_request; }
    [[nodiscard]] const PlayItem &item() const { return m_item; }
    [[nodiscard]] std::optional<qsizetype> channelIndex() const { return m_channelIndex; }
    [[nodiscard]] std::optional<LiveChannel> currentChannel() const;
    [[nodiscard]] std::optional<qsizetype> currentEpisodeIndex() const;
    [[nodiscard]] int retries() const { return m_retries; }
    [[nodiscard]] bool retryPending() const { return m_retryPending; }
    [[nodiscard]] const std::optional<Episode> &upNext() const { return m_upNext; }
    [[nodiscard]] bool showsError() const;

    [[nodiscard]] QString title() const { return m_item.title; }
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QString artwork() const { return m_item.artwork.value_or(QString()); }
    [[nodiscard]] bool isLive() const { return m_item.isLive; }
    [[nodiscard]] QString currentId() const { return m_item.ref.id; }
    [[nodiscard]] int currentRow() const;
    [[nodiscard]] bool controlsVisible() const { return m_controlsVisible; }
    [[nodiscard]] bool panelOpen() const { return m_panelOpen; }
    [[nodiscard]] bool controlsShown() const { return m_controlsVisible && !m_panelOpen && !m_upNext; }
    [[nodiscard]] StatusLayer statusLayer() const;
    [[nodiscard]] QString spinnerText() const;
    [[nodiscard]] QString errorMessage() const;
    [[nodiscard]] bool paused() const { return m_engine->status() == VideoEngine::Status::Paused; }
    [[nodiscard]] QString playPauseLabel() const;
    [[nodiscard]] bool hasUpNext() const { return m_upNext.has_value(); }
    [[nodiscard]] QString upNextLine() const;
    [[nodiscard]] int countdown() const { return m_countdown; }
    [[nodiscard]] QString countdownText() const;
    [[nodiscard]] QString seekFlash() const { return m_seekFlash.value_or(QString()); }
    [[nodiscard]] bool zapButtonsShown() const { return m_request.channels.size() >= 2; }
    [[nodiscard]] bool channelListButtonShown() const { return m_item.isLive && m_request.channels.size() > 1; }
    [[nodiscard]] bool nextEpisodeButtonShown() const;
    [[nodiscard]] QVariantList menu() const;
    [[nodiscard]] bool scrubbing() const { return m_scrubbing; }
    [[nodiscard]] double shownPosition() const { return m_scrubbing ? m_scrubValue : m_engine->time(); }
    [[nodiscard]] bool sliderShown() const { return m_engine->duration() > 0; }
    [[nodiscard]] double sliderMaximum() const { return std::max(m_engine->duration(), 1.0); }
    [[nodiscard]] QString elapsedText() const;
    [[nodiscard]] QString remainingText() const;
    [[nodiscard]] int liveNumber() const;
    [[nodiscard]] QStringList liveBadges() const;
    [[nodiscard]] QString liveTitle() const;
    [[nodiscard]] bool liveOnAir() const;
    [[nodiscard]] QString liveStart() const;
    [[nodiscard]] QString liveEnd() const;
    [[nodiscard]] double liveProgress() const;
    [[nodiscard]] QString liveNext() const;
    [[nodiscard]] QString clockText() const { return m_clockText; }
    [[nodiscard]] QVariantMap labels() const;

    // The wall clock of the guide lines (tests set it).
    void setWallClock(std::function<QDateTime()> clock);

    // The screen appeared: takes the app's pending request and opens its item.
    Q_INVOKABLE void start();
    // The screen went away.
    Q_INVOKABLE void finish();
    Q_INVOKABLE void close();
    // The error card's retry: a full set of automatic reopenings again.
    Q_INVOKABLE void retryFromCard();
    Q_INVOKABLE void toggleControls();
    Q_INVOKABLE void scheduleHide();
    Q_INVOKABLE void togglePlayPause();
    Q_INVOKABLE void jump(double offset);
    Q_INVOKABLE void zapPrevious();
    Q_INVOKABLE void zapNext();
    Q_INVOKABLE void pickChannel(int row);
    void zap(const LiveChannel &channel);
    Q_INVOKABLE void openChannelList();
    Q_INVOKABLE void closeChannelList();
    Q_INVOKABLE void playNext();
    Q_INVOKABLE void cancelUpNext();
    Q_INVOKABLE void beginScrub();
    Q_INVOKABLE void moveScrub(double seconds);
    Q_INVOKABLE void endScrub();
    // A choice of the options menu (`kind` and `value` as the menu gives them).
    Q_INVOKABLE void choose(int kind, int value);
    // The app is no longer the active one.
    void handleApplicationState(Qt::ApplicationState state);

Q_SIGNALS:
    void itemChanged();
    void controlsVisibleChanged();
    void panelOpenChanged();
    void controlsShownChanged();
    void statusLayerChanged();
    void upNextChanged();
    void seekFlashChanged();
    void menuChanged();
    void positionChanged();
    void liveInfoChanged();
    void clockTextChanged();

private:
    struct LiveGuide {
        std::optional<Programme> now;
        std::optional<Programme> next;
    };

    void handle(VideoEngine::Status status);
    void handleTime();
    void endOfItem();
    void retry();
    void save(bool force, bool ended);
    void startUpNext(const Episode &episode);
    void countdownStep();
    void scheduleLiveRetry();
    void flash(const QString &text);
    void open(const PlayItem &item);
    void setItem(PlayItem item);
    void setControlsVisible(bool visible);
    void setPanelOpen(bool open);
    void setUpNext(std::optional<Episode> episode, int countdown);
    void setScrubbing(bool scrubbing);
    void tickClock();
    void withShownChange(const std::function<void()> &change);
    [[nodiscard]] LiveGuide liveGuide() const;
    [[nodiscard]] std::unique_ptr<PlayerTimer> &spareTimer(std::vector<std::unique_ptr<PlayerTimer>> &timers);

    AppModel *m_app = nullptr;
    std::unique_ptr<VideoEngine> m_engine;
    std::unique_ptr<PlayerClock> m_clock;
    std::unique_ptr<IdleInhibitor> m_idle;
    std::unique_ptr<PlayerChannelModel> m_channels;
    std::function<QDateTime()> m_wallClock;

    PlayerRequest m_request;
    PlayItem m_item;
    std::optional<qsizetype> m_channelIndex;
    bool m_started = false;
    bool m_closed = false;
    bool m_controlsVisible = true;
    bool m_panelOpen = false;
    std::optional<qint64> m_lastSave;
    std::optional<Episode> m_upNext;
    int m_countdown = 0;
    int m_retries = 0;
    bool m_retryPending = false;
    // An on-demand item that ended well before its known length: shown as a failure.
    bool m_cutShort = false;
    bool m_scrubbing = false;
    double m_scrubValue = 0;
    std::optional<QString> m_seekFlash;
    QString m_clockText;

    std::unique_ptr<PlayerTimer> m_hideTimer;
    std::unique_ptr<PlayerTimer> m_countdownTimer;
    std::unique_ptr<PlayerTimer> m_clockTimer;
    // Pending reopenings survive a zap; each flash clears only its own text.
    std::vector<std::unique_ptr<PlayerTimer>> m_retryTimers;
    std::vector<std::unique_ptr<PlayerTimer>> m_flashTimers;
};
