#pragma once

#include "catalog/category.h"
#include "catalog/contentref.h"
#include "catalog/episode.h"
#include "catalog/livechannel.h"
#include "catalog/movie.h"
#include "catalog/programme.h"
#include "catalog/series.h"
#include "common/result.h"
#include "guidecache.h"
#include "librarystore.h"
#include "playerrequest.h"
#include "playitem.h"
#include "repository/livecatalog.h"
#include "settingsstore.h"
#include "source/source.h"
#include "xtream/accountinfo.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class QJSEngine;
class QQmlEngine;
class Repository;

// The one observable state of the app: the phase, the source in use with its repository and
// account, the live catalogue, the guide cache, the pending player request, the toast and the
// interface language. Owns the settings and library stores and forwards their changes, so every
// screen observes this one object. Lives on the GUI thread; its operations may interleave while
// they wait for the repository.
//
// List models built over the catalogue get row-level signals: `liveChanged` only when the
// catalogue really changes, `programmesChanged(id)` when one channel's guide arrives, and
// `guideChanged` for any change of the guide cache, emptied included.
class AppModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool hasLive READ hasLive NOTIFY liveChanged)
    // Empty when the last live load did not fail.
    Q_PROPERTY(QString liveError READ liveErrorText NOTIFY liveErrorChanged)
    // Empty while no toast is shown.
    Q_PROPERTY(QString toast READ toastText NOTIFY toastChanged)
    Q_PROPERTY(ToastKind toastKind READ toastKind NOTIFY toastChanged)
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged)
    // The pending request's id, empty when no player is requested; the player is keyed by it.
    Q_PROPERTY(QString playerId READ playerId NOTIFY playerChanged)
    Q_PROPERTY(SettingsStore *settings READ settings CONSTANT)
    Q_PROPERTY(LibraryStore *library READ library CONSTANT)

public:
    enum class Phase { Launching, NeedsSetup, Ready };
    Q_ENUM(Phase)
    // A toast confirms what was done, or tells of a failure (drawn without the success mark).
    enum class ToastKind { Done, Failure };
    Q_ENUM(ToastKind)

    static constexpr int toastMs = 2600;

    // Reads the library file and the settings at once. The app uses `instance()`; tests make
    // their own.
    explicit AppModel(QObject *parent = nullptr);
    ~AppModel() override;

    // The app's one instance, made on first use and owned by the application object.
    [[nodiscard]] static AppModel *instance();
    // The QML singleton: the C++ instance, never owned by the engine.
    static AppModel *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // --- state
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] const std::optional<Source> &source() const { return m_source; }
    [[nodiscard]] bool hasSource() const { return m_source.has_value(); }
    [[nodiscard]] const std::optional<AccountInfo> &account() const { return m_account; }
    [[nodiscard]] const std::optional<LiveCatalog> &live() const { return m_live; }
    [[nodiscard]] bool hasLive() const { return m_live.has_value(); }
    [[nodiscard]] bool liveLoading() const { return m_liveLoading; }
    [[nodiscard]] const std::optional<QString> &liveError() const { return m_liveError; }
    [[nodiscard]] QString liveErrorText() const { return m_liveError.value_or(QString()); }
    [[nodiscard]] const std::optional<PlayerRequest> &player() const { return m_player; }
    [[nodiscard]] QString playerId() const;
    [[nodiscard]] const std::optional<QString> &toast() const { return m_toast; }
    [[nodiscard]] QString toastText() const { return m_toast.value_or(QString()); }
    [[nodiscard]] ToastKind toastKind() const { return m_toastKind; }
    [[nodiscard]] QString language() const { return m_language; }
    [[nodiscard]] const QHash<QString, QList<Programme>> &programmes() const { return m_guide->programmes(); }
    [[nodiscard]] const QSet<QString> &epgRequested() const { return m_guide->requested(); }
    // The guide cache itself; the guide functions below forward to it.
    [[nodiscard]] GuideCache *guide() const { return m_guide; }

    [[nodiscard]] SettingsStore *settings() const { return m_settings; }
    [[nodiscard]] LibraryStore *library() const { return m_library; }
    // The repository of the current source; screens load their lists through it.
    [[nodiscard]] const std::shared_ptr<Repository> &repo() const { return m_repo; }

    // Publishes the language of the first-run choice (which has already been applied).
    void setLanguage(const QString &code);
    // The player closes by clearing its request.
    void setPlayer(const std::optional<PlayerRequest> &request);
    Q_INVOKABLE void closePlayer() { setPlayer(std::nullopt); }
    // Set by a language change so that the rebuilt tab shell reopens the settings screen; reading
    // it through `takeReopenSettings` clears it.
    [[nodiscard]] bool reopenSettings() const { return m_reopenSettings; }
    Q_INVOKABLE bool takeReopenSettings();

    // --- source life cycle
    // Once, at launch: the stored source (a packaged account takes the place of a stored demo or
    // of nothing), else the setup phase. The phase stays `Launching` while the keychain answers;
    // the event loop runs on meanwhile.
    QCoro::Task<> start();
    // Loads the live catalogue into `live`; returns at once when a load for the current source is
    // running or, unless forced, when a catalogue is there. Never fails: see `liveError`.
    QCoro::Task<> loadLive(bool force);
    // Refreshes the account information of an Xtream source; failures are ignored.
    QCoro::Task<> refreshAccount();
    // Checks a new source and makes it the current one; the check's error otherwise, with the
    // current state and the stored source left as they were. When the source cannot be stored it
    // is still used for this run, and a toast says it will not be kept.
    QCoro::Task<Result<void>> connectSource(Source source);
    // The stored source is removed in the background, before any later save.
    Q_INVOKABLE void signOut();
    // Clears the caches and reloads the live catalogue, then says how that went in a toast.
    QCoro::Task<> refreshAll();
    Q_INVOKABLE void changeLanguage(const QString &code);
    // The newest toast replaces any other at once and is hidden `toastMs` after it appeared.
    Q_INVOKABLE void showToast(const QString &text, AppModel::ToastKind kind = ToastKind::Done);

    // --- catalogue queries
    [[nodiscard]] QList<Category> visible(const QList<Category> &categories) const;
    // Visible channels of one category, or of every category, in catalogue order.
    [[nodiscard]] QList<LiveChannel> visibleChannels(const std::optional<QString> &categoryId) const;
    [[nodiscard]] std::optional<QString> categoryName(const QString &id) const;
    [[nodiscard]] std::optional<LiveChannel> channel(const QString &id) const;
    // In library order; references without a channel of the catalogue are left out.
    [[nodiscard]] QList<LiveChannel> favoriteChannels() const;
    [[nodiscard]] QList<LiveChannel> recentChannels() const;
    [[nodiscard]] QString liveExtension() const;

    // --- guide
    // Makes sure the channel's guide is, or is being, loaded. A row calls it when it appears,
    // never from a binding that reads the guide.
    void requestProgrammes(const LiveChannel &channel);
    using NowNext = GuideCache::NowNext;
    [[nodiscard]] NowNext nowNext(const LiveChannel &channel) const { return m_guide->nowNext(channel); }
    // The programme on air at `now` and the one after it; the next not yet started during a gap.
    [[nodiscard]] static NowNext nowNext(const QList<Programme> &list, const QDateTime &now)
    {
        return GuideCache::nowNext(list, now);
    }

    // --- play requests
    // The stream address of a reference: its own address, else one built for an Xtream source.
    [[nodiscard]] std::optional<QUrl> url(const ContentRef &ref) const;
    [[nodiscard]] std::optional<PlayItem> playItem(const LiveChannel &channel) const;
    void play(const LiveChannel &channel, const QList<LiveChannel> &list);
    void play(const Movie &movie, const std::optional<QString> &group, bool fromStart);
    void play(const Episode &episode, const Series &series, const QList<Episode> &episodes,
        const std::optional<QString> &cover, bool fromStart);
    void play(const ContentRef &ref);
    void toggleFavorite(const ContentRef &ref);

    // The clock of the guide rules (tests move it).
    void setClock(std::function<QDateTime()> clock);

Q_SIGNALS:
    void phaseChanged();
    void sourceChanged();
    void accountChanged();
    void liveChanged();
    void liveLoadingChanged();
    void liveErrorChanged();
    void playerChanged();
    void toastChanged();
    void languageChanged();
    void liveExtensionChanged();
    void guideChanged();
    void programmesChanged(const QString &channelId);
    void libraryChanged();
    void settingsChanged();

private:
    struct LiveOutcome {
        bool published = false;
        std::optional<NuvoError> error;
    };

    void use(const Source &source);
    void adopt(const Source &source, std::shared_ptr<Repository> repo);
    [[nodiscard]] QCoro::Task<LiveOutcome> runLiveLoad(bool force);
    [[nodiscard]] static QCoro::Task<Result<void>> check(std::shared_ptr<Repository> repo);
    QCoro::Task<> loadThenRefreshAccount();
    void clearGuide();

    void setPhase(Phase phase);
    void setSource(const std::optional<Source> &source);
    void setAccount(const std::optional<AccountInfo> &account);
    void setLive(const std::optional<LiveCatalog> &live);
    void setLiveLoading(bool loading);
    void setLiveError(const std::optional<QString> &error);
    void setToast(const std::optional<QString> &text, ToastKind kind = ToastKind::Done);

    [[nodiscard]] QDateTime now() const;
    [[nodiscard]] std::optional<double> resumeAt(const QString &id) const;
    void publish(const ContentRef &ref, PlayItem item, QList<LiveChannel> channels,
        std::optional<qsizetype> channelIndex, QList<Episode> episodes, std::optional<Series> series);
    [[nodiscard]] QList<LiveChannel> channelsOf(const QList<ContentRef> &refs) const;

    Phase m_phase = Phase::Launching;
    std::optional<Source> m_source;
    std::optional<AccountInfo> m_account;
    std::optional<LiveCatalog> m_live;
    // First position of each channel id in `m_live`.
    QHash<QString, qsizetype> m_channelIndex;
    bool m_liveLoading = false;
    std::optional<QString> m_liveError;
    std::optional<PlayerRequest> m_player;
    std::optional<QString> m_toast;
    ToastKind m_toastKind = ToastKind::Done;
    QString m_language;

    LibraryStore *m_library = nullptr;
    SettingsStore *m_settings = nullptr;
    std::shared_ptr<Repository> m_repo;
    QTimer m_toastTimer;
    GuideCache *m_guide = nullptr;
    bool m_reopenSettings = false;
    bool m_starting = false;

    // A live load publishes only while its ticket is the newest: a change of source or a refresh
    // takes a new one, so a load still running for a previous source or from before the refresh
    // drops its result.
    quint64 m_liveTicket = 0;
    std::function<QDateTime()> m_clock;
};
