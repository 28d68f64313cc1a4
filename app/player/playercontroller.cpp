/*
 * Runs one playback session between the app model, a video engine and the player's view. start()
 * copies the request and opens its item; after that the engine's status signals drive handle(),
 * which reopens live streams, counts down to the next episode or closes, while its time signals
 * drive position updates and periodic saves. zap() and playNext() swap the item within the same
 * request. The flags m_started and m_closed decide whether a late event still counts. close() ends
 * playback but leaves m_started set; finish() clears it and releases the idle inhibitor.
 */
#include "playercontroller.h"

#include "appmodel.h"
#include "playerchannelmodel.h"
#include "playertexts.h"

#include <QGuiApplication>
#include <cmath>

PlayerController::PlayerController(QObject *parent)
    : PlayerController(AppModel::instance(), std::make_unique<VideoEngine>(), std::make_unique<SystemPlayerClock>(),
        IdleInhibitor::system(), parent)
{
}

PlayerController::PlayerController(AppModel *app, std::unique_ptr<VideoEngine> engine,
    std::unique_ptr<PlayerClock> clock, std::unique_ptr<IdleInhibitor> idle, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_engine(std::move(engine))
    , m_clock(std::move(clock))
    , m_idle(std::move(idle))
    , m_channels(std::make_unique<PlayerChannelModel>(app))
    , m_wallClock([] { return QDateTime::currentDateTime(); })
    , m_hideTimer(m_clock->makeTimer())
    , m_countdownTimer(m_clock->makeTimer())
    , m_clockTimer(m_clock->makeTimer())
{
    VideoEngine *e = m_engine.get();
    connect(e, &VideoEngine::statusChanged, this, [this] {
        // Sent before handle() acts, which emits again where its counters or flags change the
        // layer. For a failed live stream that takes the layer from Error back to Spinner.
        Q_EMIT statusLayerChanged();
        handle(m_engine->status());
    });
    connect(e, &VideoEngine::timeChanged, this, &PlayerController::handleTime);
    // The length arrives just after the time it came with; that time may be saved now.
    connect(e, &VideoEngine::durationChanged, this, &PlayerController::handleTime);
    for (auto signal : { &VideoEngine::audioTracksChanged, &VideoEngine::subtitleTracksChanged,
             &VideoEngine::currentAudioChanged, &VideoEngine::currentSubtitleChanged, &VideoEngine::aspectChanged })
        connect(e, signal, this, &PlayerController::menuChanged);
    connect(m_app, &AppModel::programmesChanged, this, [this](const QString &channelId) {
        if (m_item.isLive && channelId == m_item.ref.id)
            Q_EMIT liveInfoChanged();
    });
    connect(m_app, &AppModel::guideChanged, this, &PlayerController::liveInfoChanged);
    if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(gui, &QGuiApplication::applicationStateChanged, this, &PlayerController::handleApplicationState);
    tickClock();
}

PlayerController::~PlayerController()
{
    if (m_started)
        finish();
}

// --- derived values

std::optional<LiveChannel> PlayerController::currentChannel() const
{
    if (m_channelIndex && *m_channelIndex >= 0 && *m_channelIndex < m_request.channels.size())
        return m_request.channels.at(*m_channelIndex);
    return std::nullopt;
}

std::optional<qsizetype> PlayerController::currentEpisodeIndex() const
{
    for (qsizetype i = 0; i < m_request.episodes.size(); ++i) {
        if (m_request.episodes.at(i).id == m_item.ref.id)
            return i;
    }
    return std::nullopt;
}

bool PlayerController::showsError() const
{
    // A live end becomes an error when m_retries reaches 3, its reopenings used up; the end of
    // another item is one when endOfItem() judged it cut short. A failure is an error unless a
    // reopening is already scheduled.
    const VideoEngine::Status status = m_engine->status();
    if (status == VideoEngine::Status::Ended)
        return m_item.isLive ? m_retries > 2 : m_cutShort;
    return status == VideoEngine::Status::Failed && !m_retryPending;
}

PlayerController::StatusLayer PlayerController::statusLayer() const
{
    using S = VideoEngine::Status;
    if (showsError())
        return StatusLayer::Error;
    // With errors ruled out, Failed means a retry is pending and a live Ended means a reopening is
    // due, so both show the spinner. Another item's end shows nothing, as the countdown or close()
    // follows.
    switch (m_engine->status()) {
    case S::Opening:
    case S::Buffering:
    case S::Idle:
    case S::Failed:
        return StatusLayer::Spinner;
    case S::Ended:
        return m_item.isLive ? StatusLayer::Spinner : StatusLayer::None;
    case S::Playing:
    case S::Paused:
        break;
    }
    return StatusLayer::None;
}

QString PlayerController::spinnerText() const
{
    return PlayerTexts::spinnerText(m_engine->status(), m_item.isLive, m_item.title);
}

QString PlayerController::errorMessage() const
{
    return PlayerTexts::errorMessage(m_engine->status(), m_item.isLive);
}

QString PlayerController::playPauseLabel() const
{
    return PlayerTexts::playPauseLabel(m_engine->status());
}

QString PlayerController::subtitle() const
{
    return m_item.isLive ? QString() : m_item.subtitle.value_or(QString());
}

int PlayerController::currentRow() const
{
    return m_channels->rowOf(m_item.ref.id);
}

QString PlayerController::upNextLine() const
{
    return m_upNext ? PlayerTexts::episodeLine(*m_upNext) : QString();
}

QString PlayerController::countdownText() const
{
    return PlayerTexts::countdownText(m_countdown);
}

bool PlayerController::nextEpisodeButtonShown() const
{
    const std::optional<qsizetype> index = currentEpisodeIndex();
    return index && *index + 1 < m_request.episodes.size();
}

QVariantList PlayerController::menu() const
{
    // Kinds go out as plain ints and come back through choose(), which casts them to the same
    // enum.
    QVariantList sections;
    for (const PlayerTexts::MenuSection &section : PlayerTexts::menu(m_engine->audioTracks(), m_engine->currentAudio(),
             m_engine->subtitleTracks(), m_engine->currentSubtitle(), m_engine->aspect())) {
        QVariantList entries;
        for (const PlayerTexts::MenuEntry &entry : section.entries)
            entries.append(QVariantMap {
                { QStringLiteral("title"), entry.title },
                { QStringLiteral("checked"), entry.checked },
                { QStringLiteral("value"), entry.value },
            });
        sections.append(QVariantMap {
            { QStringLiteral("kind"), int(section.kind) },
            { QStringLiteral("title"), section.title },
            { QStringLiteral("entries"), entries },
        });
    }
    return sections;
}

QString PlayerController::elapsedText() const
{
    return PlayerTexts::clock(shownPosition());
}

QString PlayerController::remainingText() const
{
    return PlayerTexts::remaining(shownPosition(), m_engine->duration());
}

PlayerController::LiveGuide PlayerController::liveGuide() const
{
    if (const std::optional<LiveChannel> channel = currentChannel()) {
        const AppModel::NowNext guide = m_app->nowNext(*channel);
        return { guide.now, guide.next };
    }
    return {};
}

int PlayerController::liveNumber() const
{
    const std::optional<LiveChannel> channel = currentChannel();
    return channel ? channel->num : 0;
}

QStringList PlayerController::liveBadges() const
{
    const std::optional<LiveChannel> channel = currentChannel();
    return channel ? channel->badges : QStringList();
}

QString PlayerController::liveTitle() const
{
    const LiveGuide guide = liveGuide();
    return guide.now ? guide.now->title : m_item.title;
}

bool PlayerController::liveOnAir() const
{
    return liveGuide().now.has_value();
}

QString PlayerController::liveStart() const
{
    const LiveGuide guide = liveGuide();
    return guide.now ? PlayerTexts::hour(guide.now->start) : QString();
}

QString PlayerController::liveEnd() const
{
    const LiveGuide guide = liveGuide();
    return guide.now ? PlayerTexts::hour(guide.now->stop) : QString();
}

double PlayerController::liveProgress() const
{
    const LiveGuide guide = liveGuide();
    return guide.now ? PlayerTexts::progress(*guide.now, m_wallClock()) : 0;
}

QString PlayerController::liveNext() const
{
    const LiveGuide guide = liveGuide();
    return guide.next ? PlayerTexts::nextLine(*guide.next) : QString();
}

QVariantMap PlayerController::labels() const
{
    return PlayerTexts::labels();
}

void PlayerController::setWallClock(std::function<QDateTime()> clock)
{
    m_wallClock = std::move(clock);
    // Shows the new clock's time at once. It also restarts m_clockTimer, which replaces the
    // pending shot, so no second cycle of ticks arises.
    tickClock();
}

// --- start and finish

void PlayerController::start()
{
    if (m_started || !m_app->player())
        return;
    m_started = true;
    m_request = *m_app->player();
    m_channelIndex = m_request.channelIndex;
    m_channels->setChannels(m_request.channels);
    setItem(m_request.item);
    m_idle->inhibit();
    AudioSession::activateForPlayback();
    open(m_item);
    if (const std::optional<LiveChannel> channel = currentChannel())
        m_app->requestProgrammes(*channel);
    scheduleHide();
}

void PlayerController::finish()
{
    if (!m_started)
        return;
    // Comes first because save() takes the time from the engine, which is stopped below, and does
    // nothing once m_started is false.
    save(true, false);
    m_hideTimer->cancel();
    m_countdownTimer->cancel();
    // A reopening that comes due after the player went away must start nothing.
    m_retryTimers.clear();
    // Set before stop(), so that handle() ignores a status the engine reports while stopping.
    m_closed = true;
    m_engine->stop();
    m_idle->release();
    m_started = false;
}

void PlayerController::close()
{
    if (!m_started || m_closed)
        return;
    save(true, false);
    m_engine->stop();
    m_closed = true;
    m_retryTimers.clear();
    m_countdownTimer->cancel();
    m_hideTimer->cancel();
    // A newer request may already have taken this one's place in the app; clearing it then would
    // end the wrong player.
    if (m_app->player() && m_app->player()->id == m_request.id)
        m_app->setPlayer(std::nullopt);
}

void PlayerController::handleApplicationState(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive && m_started)
        save(true, false);
}

// --- status

void PlayerController::handle(VideoEngine::Status status)
{
    if (!m_started || m_closed)
        return;
    const bool live = m_item.isLive;
    switch (status) {
    case VideoEngine::Status::Playing:
        // Reaching playback clears the count, so the limits below apply to attempts in a row: a
        // stream that plays between breaks is reopened each time.
        m_retries = 0;
        break;
    case VideoEngine::Status::Failed:
        // From a count of 0, the first and second failures each schedule a delayed reopening (0 to
        // 1, 1 to 2); the third finds 2 and stays an error. Items that are not live get no
        // automatic retry.
        if (live && m_retries <= 1) {
            ++m_retries;
            m_retryPending = true;
            scheduleLiveRetry();
            Q_EMIT statusLayerChanged();
        }
        break;
    case VideoEngine::Status::Ended:
        if (!live) {
            endOfItem();
        } else if (m_retries <= 2) {
            // Ends share the counter with failures but go one further and reopen without delay:
            // counts 0, 1 and 2 reopen, 3 gives up.
            ++m_retries;
            retry();
        } else {
            Q_EMIT statusLayerChanged();
        }
        break;
    default:
        break;
    }
}

void PlayerController::scheduleLiveRetry()
{
    std::unique_ptr<PlayerTimer> &timer = spareTimer(m_retryTimers);
    timer->start(liveRetryDelayMs, [this] {
        if (m_closed)
            return;
        // Cleared before open(): if a failure is reported during the call, handle() sets the flag
        // again, and clearing it afterwards would lose that.
        m_retryPending = false;
        open(m_item);
        Q_EMIT statusLayerChanged();
    });
}

std::unique_ptr<PlayerTimer> &PlayerController::spareTimer(std::vector<std::unique_ptr<PlayerTimer>> &timers)
{
    // Reuses an idle timer and adds one when all are busy, so a pending shot is not replaced, as
    // restarting a single timer would do. The returned reference points into the vector and may
    // dangle after a later push_back, so it is for use at once.
    for (std::unique_ptr<PlayerTimer> &timer : timers) {
        if (!timer->isActive())
            return timer;
    }
    timers.push_back(m_clock->makeTimer());
    return timers.back();
}

void PlayerController::endOfItem()
{
    const double duration = m_engine->duration();
    // An end before completeRatio of the length is taken as a break. An unknown length (0 or less)
    // cannot be judged and passes as a full end.
    if (duration > 0 && m_engine->time() < completeRatio * duration) {
        // Cut off by the server (or not a media at all): a failure, not the end of the item.
        m_cutShort = true;
        Q_EMIT statusLayerChanged();
        return;
    }
    const std::optional<qsizetype> index = currentEpisodeIndex();
    if (index && *index + 1 < m_request.episodes.size() && m_app->settings()->autoplayNext()) {
        save(true, true);
        startUpNext(m_request.episodes.at(*index + 1));
        return;
    }
    save(true, true);
    close();
}

void PlayerController::retry()
{
    PlayItem copy = m_item;
    // Reopened after 42 seconds, the item starts at 42; at 5 seconds or less it keeps its own
    // start. The change is made on a copy, so m_item still holds the original start.
    if (!m_item.isLive && m_engine->time() > 5)
        copy.startAt = m_engine->time();
    open(copy);
}

void PlayerController::retryFromCard()
{
    if (!m_started || m_closed)
        return;
    m_retries = 0;
    retry();
}

void PlayerController::open(const PlayItem &item)
{
    // The flag belongs to the previous opening. Left set, it would make showsError() report a
    // later, complete end as an error.
    if (m_cutShort) {
        m_cutShort = false;
        Q_EMIT statusLayerChanged();
    }
    m_engine->open(item, m_app->settings()->networkCaching());
}

// --- saving

void PlayerController::save(bool force, bool ended)
{
    if (m_item.isLive || !m_started)
        return;
    const double duration = m_engine->duration();
    // At the end the length stands in for the position, so with a length of 0 nothing is stored,
    // as a position must be above 0. At 12 seconds with no length known, a forced save goes
    // through and a periodic one does not.
    const double position = ended ? duration : m_engine->time();
    if ((duration > 0 || force) && position > 0) {
        m_lastSave = m_clock->now();
        m_app->library()->savePosition(m_item.ref, position, duration);
    }
}

void PlayerController::handleTime()
{
    Q_EMIT positionChanged();
    if (m_item.isLive) {
        Q_EMIT liveInfoChanged();
        return;
    }
    if (!m_started || m_closed)
        return;
    // Empty m_lastSave means this item has not been saved yet, so the first report tries at once.
    // While the length is unknown save() declines and leaves it empty, and the next report tries
    // again.
    if (!m_lastSave || m_clock->now() - *m_lastSave > periodicSaveMs)
        save(false, false);
}

// --- zapping and episodes

void PlayerController::zap(const LiveChannel &channel)
{
    if (!m_started || m_closed)
        return;
    // Asked for before anything changes, so a channel without a playable item leaves the current
    // one running.
    std::optional<PlayItem> candidate = m_app->playItem(channel);
    if (!candidate)
        return;
    setPanelOpen(false);
    // Settled before setItem(), whose liveInfoChanged lets listeners read currentChannel(). A
    // channel outside the request leaves the index empty, and zapPrevious() and zapNext() then do
    // nothing.
    m_channelIndex.reset();
    for (qsizetype i = 0; i < m_request.channels.size() && !m_channelIndex; ++i) {
        if (m_request.channels.at(i).id == channel.id)
            m_channelIndex = i;
    }
    setItem(std::move(*candidate));
    m_retries = 0;
    m_app->library()->addHistory(m_item.ref);
    m_app->requestProgrammes(channel);
    open(m_item);
    setControlsVisible(true);
    scheduleHide();
}

// With fewer than two channels there is nothing to zap to: the stream is not reopened.
void PlayerController::zapPrevious()
{
    const qsizetype n = m_request.channels.size();
    if (n < 2 || !currentChannel())
        return;
    // Adding n keeps the left side from going negative, as -1 % 5 is -1 in C++: from index 0 of 5
    // this gives 4, the last channel. The currentChannel() test above guarantees an index in
    // range.
    zap(m_request.channels.at((*m_channelIndex - 1 + n) % n));
}

void PlayerController::zapNext()
{
    const qsizetype n = m_request.channels.size();
    if (n < 2 || !currentChannel())
        return;
    zap(m_request.channels.at((*m_channelIndex + 1) % n));
}

void PlayerController::pickChannel(int row)
{
    if (row >= 0 && row < m_request.channels.size())
        zap(m_request.channels.at(row));
}

void PlayerController::startUpNext(const Episode &episode)
{
    setUpNext(episode, countdownSteps);
    m_countdownTimer->start(1000, [this] { countdownStep(); });
}

void PlayerController::countdownStep()
{
    if (m_closed)
        return;
    // A count of 3 goes to 2, 1 and 0 a second apart, and playNext() runs at 0, three seconds
    // after the card appeared.
    setUpNext(m_upNext, m_countdown - 1);
    if (m_countdown > 0)
        m_countdownTimer->start(1000, [this] { countdownStep(); });
    else
        playNext();
}

void PlayerController::playNext()
{
    if (!m_started || m_closed)
        return;
    // Stopped first: if this is called during the countdown, a later step would otherwise reach
    // playNext() again and skip an episode.
    m_countdownTimer->cancel();
    std::optional<Episode> episode = m_upNext;
    if (!episode) {
        const std::optional<qsizetype> index = currentEpisodeIndex();
        if (index && *index + 1 < m_request.episodes.size())
            episode = m_request.episodes.at(*index + 1);
    }
    if (!episode || !m_request.series) {
        setUpNext(std::nullopt, m_countdown);
        return;
    }
    const Series &series = *m_request.series;
    const ContentRef ref = episode->ref(series.seriesId, series.name, series.cover);
    const std::optional<QUrl> address = m_app->url(ref);
    if (!address) {
        setUpNext(std::nullopt, m_countdown);
        return;
    }
    // Has to precede setItem(): save() files the engine's time under m_item, which is still the
    // episode being left.
    save(true, false);
    std::optional<double> startAt;
    if (const std::optional<PlaybackPosition> resume = m_app->library()->data().resume(ref.id))
        startAt = resume->position;
    PlayItem next { .ref = ref,
        .url = *address,
        .title = series.name,
        .subtitle = PlayerTexts::episodeLine(*episode),
        .artwork = episode->image ? episode->image : series.cover,
        .isLive = false,
        .userAgent = std::nullopt,
        .startAt = startAt };
    setUpNext(std::nullopt, m_countdown);
    setItem(std::move(next));
    // Emptied so that the new episode is saved at its first report with a known length, not after
    // the old one's interval.
    m_lastSave.reset();
    m_app->library()->addHistory(m_item.ref);
    open(m_item);
    setControlsVisible(true);
    scheduleHide();
}

void PlayerController::cancelUpNext()
{
    m_countdownTimer->cancel();
    setUpNext(std::nullopt, m_countdown);
    close();
}

// --- controls

void PlayerController::toggleControls()
{
    if (m_controlsVisible) {
        setControlsVisible(false);
        m_hideTimer->cancel();
    } else {
        setControlsVisible(true);
        scheduleHide();
    }
}

void PlayerController::scheduleHide()
{
    // Each call replaces the pending shot and so prolongs the display. The conditions are tested
    // when the time is up: if playback is paused, a scrub is on or the panel is open, the controls
    // stay until a later call arms the timer again.
    m_hideTimer->start(hideDelayMs, [this] {
        if (m_engine->status() == VideoEngine::Status::Playing && !m_scrubbing && !m_panelOpen)
            setControlsVisible(false);
    });
}

void PlayerController::togglePlayPause()
{
    if (m_engine->isPlaying())
        m_engine->pause();
    else
        m_engine->play();
    setControlsVisible(true);
    scheduleHide();
}

void PlayerController::jump(double offset)
{
    if (!m_engine->isSeekable() || !(m_engine->duration() > 0))
        return;
    m_engine->seek(m_engine->time() + offset);
    flash(PlayerTexts::jumpText(offset));
    setControlsVisible(true);
    scheduleHide();
}

void PlayerController::flash(const QString &text)
{
    m_seekFlash = text;
    Q_EMIT seekFlashChanged();
    // Each flash has its own timer, which clears the text only if it is still its own: when B
    // replaces A, A's timer finds B and leaves it alone.
    spareTimer(m_flashTimers)->start(flashMs, [this, text] {
        if (m_seekFlash == text) {
            m_seekFlash.reset();
            Q_EMIT seekFlashChanged();
        }
    });
}

void PlayerController::openChannelList()
{
    m_hideTimer->cancel();
    setPanelOpen(true);
}

void PlayerController::closeChannelList()
{
    setPanelOpen(false);
    setControlsVisible(true);
    scheduleHide();
}

void PlayerController::beginScrub()
{
    m_scrubValue = m_engine->time();
    setScrubbing(true);
    m_hideTimer->cancel();
}

void PlayerController::moveScrub(double seconds)
{
    // A move outside a scrub is dropped, and so is NaN or infinity. Nothing is sought until
    // endScrub().
    if (!m_scrubbing || !std::isfinite(seconds))
        return;
    m_scrubValue = seconds;
    Q_EMIT positionChanged();
}

void PlayerController::endScrub()
{
    if (!m_scrubbing)
        return;
    m_engine->seek(m_scrubValue);
    setScrubbing(false);
    scheduleHide();
}

void PlayerController::choose(int kind, int value)
{
    using Kind = PlayerTexts::MenuSection::Kind;
    switch (Kind(kind)) {
    case Kind::Audio:
        m_engine->selectAudio(value);
        break;
    case Kind::Subtitles:
        m_engine->selectSubtitle(value);
        break;
    case Kind::Picture:
        // Matched against the known modes instead of cast, so a value that is none of them changes
        // nothing.
        for (const VideoEngine::AspectMode mode : VideoEngine::allAspectModes) {
            if (int(mode) == value)
                m_engine->setAspect(mode);
        }
        break;
    }
}

// --- state changes

void PlayerController::withShownChange(const std::function<void()> &change)
{
    // Compares the combined result before and after, so a field change that leaves it as it was
    // sends no signal.
    const bool shown = controlsShown();
    change();
    if (shown != controlsShown())
        Q_EMIT controlsShownChanged();
}

void PlayerController::setItem(PlayItem item)
{
    m_item = std::move(item);
    m_channels->setCurrentId(m_item.ref.id);
    Q_EMIT itemChanged();
    Q_EMIT statusLayerChanged();
    Q_EMIT liveInfoChanged();
}

void PlayerController::setControlsVisible(bool visible)
{
    if (visible == m_controlsVisible)
        return;
    withShownChange([&] { m_controlsVisible = visible; });
    Q_EMIT controlsVisibleChanged();
}

void PlayerController::setPanelOpen(bool open)
{
    if (open == m_panelOpen)
        return;
    withShownChange([&] { m_panelOpen = open; });
    Q_EMIT panelOpenChanged();
}

void PlayerController::setUpNext(std::optional<Episode> episode, int countdown)
{
    if (episode == m_upNext && countdown == m_countdown)
        return;
    withShownChange([&] {
        m_upNext = std::move(episode);
        m_countdown = countdown;
    });
    Q_EMIT upNextChanged();
}

void PlayerController::setScrubbing(bool scrubbing)
{
    m_scrubbing = scrubbing;
    Q_EMIT positionChanged();
}

void PlayerController::tickClock()
{
    const QString text = PlayerTexts::hour(m_wallClock());
    if (text != m_clockText) {
        m_clockText = text;
        Q_EMIT clockTextChanged();
    }
    // The timer is single-shot, so each tick arms the next, whether or not the text changed.
    m_clockTimer->start(clockPeriodMs, [this] { tickClock(); });
}
