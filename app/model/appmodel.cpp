/*
 * Drives the life of a source, from launch through connecting, refreshing and changing language to
 * signing out. `start` takes a source from the keychain or the packaged account and hands it to
 * `use` and `adopt`, which swap the repository and empty what belonged to the old source; a live
 * load then fills the catalogue. State is written through small setters that signal when the value
 * differs. The coroutines interleave on the same members, so after a wait they check that the
 * model still exists and, for repository answers, that the repository or `m_liveTicket` is still
 * the one they began with.
 */
#include "appmodel.h"

#include "common/disposal.h"
#include "embeddedaccount.h"
#include "http/httpclient.h"
#include "lang.h"
#include "library/librarydata.h"
#include "repository/repository.h"
#include "sourcekeychain.h"
#include "text/tr.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

AppModel::AppModel(QObject *parent)
    : QObject(parent)
    , m_language(Tr::english() ? QStringLiteral("en") : QStringLiteral("fr"))
    , m_library(new LibraryStore(LibraryFile::defaultPath(), this))
    , m_settings(new SettingsStore(this))
    , m_guide(new GuideCache(this))
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    QObject::connect(m_guide, &GuideCache::programmesChanged, this, &AppModel::programmesChanged);
    QObject::connect(m_guide, &GuideCache::guideChanged, this, &AppModel::guideChanged);
    QObject::connect(m_library, &LibraryStore::dataChanged, this, &AppModel::libraryChanged);
    // These five signals have the same member-pointer type, which is what lets one braced list
    // hold them. A setting whose signal has another signature needs its own connection.
    for (auto signal : { &SettingsStore::hideAdultChanged, &SettingsStore::autoplayNextChanged,
             &SettingsStore::liveFormatChanged, &SettingsStore::networkCachingChanged, &SettingsStore::lastTabChanged })
        QObject::connect(m_settings, signal, this, &AppModel::settingsChanged);
    // `liveExtension` depends on both the format setting and the account, so a change of either
    // one announces it.
    QObject::connect(m_settings, &SettingsStore::liveFormatChanged, this, &AppModel::liveExtensionChanged);
    QObject::connect(this, &AppModel::accountChanged, this, &AppModel::liveExtensionChanged);

    m_toastTimer.setSingleShot(true);
    // A coarse timer may fire 5 % early; the toast stays its full time.
    m_toastTimer.setTimerType(Qt::PreciseTimer);
    m_toastTimer.setInterval(toastMs);
    // Hiding clears the text but keeps the kind, so a failure toast does not turn into a success
    // one as it goes.
    QObject::connect(&m_toastTimer, &QTimer::timeout, this, [this] { setToast(std::nullopt, m_toastKind); });
}

AppModel::~AppModel() = default;

AppModel *AppModel::instance()
{
    // The application object deletes the model, and the QPointer then becomes null. A later call
    // builds a new model instead of returning a dangling pointer.
    static QPointer<AppModel> model;
    if (!model)
        model = new AppModel(QCoreApplication::instance());
    return model;
}

AppModel *AppModel::create(QQmlEngine *, QJSEngine *)
{
    AppModel *model = instance();
    // Without this the QML engine could take ownership and delete an object that the application
    // object already owns.
    QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    return model;
}

QString AppModel::playerId() const
{
    return m_player ? m_player->id.toString(QUuid::WithoutBraces) : QString();
}

void AppModel::setLanguage(const QString &code)
{
    if (m_language == code)
        return;
    m_language = code;
    Q_EMIT languageChanged();
}

void AppModel::setPlayer(const std::optional<PlayerRequest> &request)
{
    if (m_player == request)
        return;
    // A live request holds its own copy of the channels the player zaps through.
    Disposal::later(std::exchange(m_player, request));
    Q_EMIT playerChanged();
}

bool AppModel::takeReopenSettings()
{
    // Reads and clears in one step, so a second call returns false until the next language change.
    return std::exchange(m_reopenSettings, false);
}

QCoro::Task<> AppModel::start()
{
    // The phase stays `Launching` during the keychain wait, so the phase alone would let a second
    // call through; `m_starting` stops it.
    if (m_phase != Phase::Launching || m_starting)
        co_return;
    m_starting = true;
    QPointer self(this);
    std::optional<Source> source = co_await SourceKeychain::load();
    if (!self)
        co_return;
    m_starting = false;
    // A source connected while the keychain answered wins.
    if (m_phase != Phase::Launching)
        co_return;
    // A stored demo gives way only if a packaged account loads. With a demo stored and no packaged
    // account, the demo is kept and used.
    if (!source || source->kind() == Source::Kind::Demo) {
        if (auto packaged = EmbeddedAccount::load())
            source = std::move(packaged);
    }
    if (!source) {
        setPhase(Phase::NeedsSetup);
        co_return;
    }
    // The source is in place before the phase changes, so whoever reacts to `Ready` finds a source
    // and its repository.
    use(*source);
    setPhase(Phase::Ready);
    // Not awaited: `start` ends here while the catalogue and then the account load on their own.
    loadThenRefreshAccount();
}

QCoro::Task<> AppModel::loadThenRefreshAccount()
{
    QPointer self(this);
    co_await loadLive(false);
    if (self)
        co_await refreshAccount();
}

void AppModel::use(const Source &source)
{
    // A new repository is made even when the source equals the current one, as `changeLanguage`
    // needs.
    adopt(source, Repository::create(source, HTTPClient::shared()));
    setLiveError(std::nullopt);
}

// Everything tied to the previous source goes; a live load still running for it will drop its
// result when it ends, and the new source's load may start at once.
void AppModel::adopt(const Source &source, std::shared_ptr<Repository> repo)
{
    // The repository first, so that whoever hears of the new source finds its repository. The old
    // catalogue and guide go after the signal: loads for the new source wait a turn (queued).
    m_repo = std::move(repo);
    setSource(source);
    // Makes the ticket of a running load stale. Such a load returns before it resets the loading
    // flag, so the flag is cleared here; left set, it would make `loadLive` return at once for the
    // new source.
    ++m_liveTicket;
    setLiveLoading(false);
    setLive(std::nullopt);
    clearGuide();
}

QCoro::Task<> AppModel::loadLive(bool force)
{
    // Forcing skips the test for an existing catalogue, not the one for a running load.
    // `refreshAll` calls `runLiveLoad` directly to get past both.
    if (!m_repo || m_liveLoading || (m_live && !force))
        co_return;
    co_await runLiveLoad(force);
}

QCoro::Task<AppModel::LiveOutcome> AppModel::runLiveLoad(bool force)
{
    // This local reference keeps the repository alive through the wait, even if `adopt` or
    // `signOut` drops `m_repo` meanwhile.
    const std::shared_ptr<Repository> repo = m_repo;
    // If this load takes ticket 4 and a refresh then takes 5, this one finds 4 != 5 when it
    // resumes. It returns an unpublished outcome and leaves the loading flag to the newer load.
    const quint64 ticket = ++m_liveTicket;
    setLiveLoading(true);
    setLiveError(std::nullopt);
    QPointer self(this);
    Result<LiveCatalog> result = co_await repo->live(force);
    if (!self || ticket != m_liveTicket || repo != m_repo)
        co_return LiveOutcome {};
    LiveOutcome outcome { true, std::nullopt };
    if (result.ok()) {
        setLive(std::move(result).value());
    } else {
        // A failed load leaves the previous catalogue in place. The error is returned as well as
        // stored, because `refreshAll` shows it in a toast.
        outcome.error = result.error();
        setLiveError(result.error().description());
    }
    // Cleared last, so whoever hears that loading has ended finds the new catalogue or the error
    // already set.
    setLiveLoading(false);
    co_return outcome;
}

QCoro::Task<> AppModel::refreshAccount()
{
    if (!m_repo || !m_source || m_source->kind() != Source::Kind::Xtream)
        co_return;
    const std::shared_ptr<Repository> repo = m_repo;
    QPointer self(this);
    const Result<std::optional<AccountInfo>> info = co_await repo->checkAccount();
    // An answer for a source that has been replaced meanwhile is not this source's account.
    if (!self || repo != m_repo || !info.ok() || !info.value())
        co_return;
    setAccount(info.value());
}

// An Xtream source passes as soon as its account request succeeds. Any other kind must deliver the
// live catalogue and both category lists, and at least one of the three must hold something: movie
// categories without channels pass, three empty lists give `emptyPlaylist`. Being static and
// holding its own reference to the repository, it touches no state of the model.
QCoro::Task<Result<void>> AppModel::check(std::shared_ptr<Repository> repo)
{
    if (repo->source().kind() == Source::Kind::Xtream) {
        const auto account = co_await repo->checkAccount();
        if (!account)
            co_return account.error();
        co_return Result<void>();
    }
    const auto live = co_await repo->live(true);
    if (!live)
        co_return live.error();
    const auto movies = co_await repo->vodCategories(false);
    if (!movies)
        co_return movies.error();
    const auto series = co_await repo->seriesCategories(false);
    if (!series)
        co_return series.error();
    if (live.value().channels.isEmpty() && movies.value().isEmpty() && series.value().isEmpty())
        co_return NuvoError::emptyPlaylist();
    co_return Result<void>();
}

QCoro::Task<Result<void>> AppModel::connectSource(Source source)
{
    // The repository that passes the check is the one adopted below, so the account it learned
    // there can be read without another request.
    const std::shared_ptr<Repository> repo = Repository::create(source, HTTPClient::shared());
    QPointer self(this);
    const Result<void> checked = co_await check(repo);
    if (!self || !checked)
        co_return checked;
    const bool saved = co_await SourceKeychain::save(source);
    if (!self)
        co_return Result<void>();
    if (!saved) {
        showToast(Tr::pick(QStringLiteral("La source n'a pas pu être enregistrée : elle sera oubliée à la fermeture"),
                      QStringLiteral("The source could not be saved: it will be forgotten when the app closes")),
            ToastKind::Failure);
    }
    adopt(source, repo);
    // Also set when the new repository has no account, so that the previous source's account does
    // not remain.
    setAccount(repo->account());
    setPhase(Phase::Ready);
    // A failed load shows up in `liveError`, not in the returned result: the source is already
    // connected by now.
    co_await loadLive(false);
    co_return Result<void>();
}

void AppModel::signOut()
{
    // The old source's files are deleted on the pool, its lists freed there too.
    if (m_repo)
        m_repo->clearCache();
    SourceKeychain::remove();
    setSource(std::nullopt);
    m_repo.reset();
    ++m_liveTicket;
    setLiveLoading(false);
    setAccount(std::nullopt);
    setLive(std::nullopt);
    clearGuide();
    setPhase(Phase::NeedsSetup);
}

QCoro::Task<> AppModel::refreshAll()
{
    QPointer self(this);
    std::optional<NuvoError> failure;
    if (m_repo) {
        m_repo->clearCache();
        clearGuide();
        // A load already running predates the clear: this reload replaces it instead of waiting.
        const LiveOutcome outcome = co_await runLiveLoad(true);
        // Dropped when the source changed or another refresh began meanwhile: nothing to report.
        if (!self || !outcome.published)
            co_return;
        failure = outcome.error;
    } else {
        clearGuide();
    }
    if (failure)
        showToast(failure->description(), ToastKind::Failure);
    else
        showToast(Tr::pick(QStringLiteral("Listes actualisées"), QStringLiteral("Lists refreshed")));
}

void AppModel::changeLanguage(const QString &code)
{
    const QString current = Tr::english() ? QStringLiteral("en") : QStringLiteral("fr");
    if (code == current)
        return;
    Lang::save(code);
    if (m_source) {
        const std::optional<AccountInfo> account = m_account;
        // The source is equal, so `sourceChanged` is not emitted, but the catalogue and guide are
        // emptied and loaded again through a new repository.
        use(*m_source);
        setAccount(account);
        loadLive(false);
    }
    // Set before the language is published, because the shell rebuilt on `languageChanged` reads
    // it.
    m_reopenSettings = true;
    setLanguage(code);
}

void AppModel::showToast(const QString &text, ToastKind kind)
{
    setToast(text, kind);
    // Starting a running timer restarts it, so a repeated toast gets its full time again even when
    // `setToast` finds nothing changed.
    m_toastTimer.start();
}

void AppModel::clearGuide()
{
    m_guide->clear();
}

void AppModel::setPhase(Phase phase)
{
    if (m_phase == phase)
        return;
    m_phase = phase;
    Q_EMIT phaseChanged();
}

void AppModel::setSource(const std::optional<Source> &source)
{
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
}

void AppModel::setAccount(const std::optional<AccountInfo> &account)
{
    if (m_account == account)
        return;
    m_account = account;
    Q_EMIT accountChanged();
}

void AppModel::setLive(const std::optional<LiveCatalog> &live)
{
    // An equal catalogue stops here: the index still fits it, and views are not told to update.
    if (m_live == live)
        return;
    // The catalogue that goes may be the last reference to a hundred thousand channels.
    Disposal::later(std::make_tuple(std::exchange(m_live, live), std::exchange(m_channelIndex, {})));
    if (m_live) {
        for (qsizetype i = 0; i < m_live->channels.size(); ++i) {
            const QString &id = m_live->channels.at(i).id;
            // The first of several channels with one id wins: ids a, b, a give a at 0 and b at 1.
            if (!m_channelIndex.contains(id))
                m_channelIndex.insert(id, i);
        }
    }
    Q_EMIT liveChanged();
}

void AppModel::setLiveLoading(bool loading)
{
    if (m_liveLoading == loading)
        return;
    m_liveLoading = loading;
    Q_EMIT liveLoadingChanged();
}

void AppModel::setLiveError(const std::optional<QString> &error)
{
    if (m_liveError == error)
        return;
    m_liveError = error;
    Q_EMIT liveErrorChanged();
}

void AppModel::setToast(const std::optional<QString> &text, ToastKind kind)
{
    if (m_toast == text && m_toastKind == kind)
        return;
    m_toast = text;
    m_toastKind = kind;
    Q_EMIT toastChanged();
}

void AppModel::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
    // The guide calls back into `m_clock` instead of taking a copy, so both read the same time.
    // The function passed in must not be empty, since calling an empty std::function throws.
    m_guide->setClock([this] { return m_clock(); });
}

QDateTime AppModel::now() const
{
    return m_clock();
}
