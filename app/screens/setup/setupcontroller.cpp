/*
 * Takes the setup form from typing to a connected source. signIn() has the form checked, while
 * tryDemo() and usePackagedAccount() bring a ready source; all three meet in run(), which raises
 * the busy flag and starts the connection coroutine. Setters emit only on a real change, which
 * keeps two-way QML bindings from looping.
 */
#include "setupcontroller.h"

#include "appmodel.h"
#include "embeddedaccount.h"

#include <QPointer>

SetupController::SetupController(QObject *parent)
    : SetupController(AppModel::instance(), parent)
{
}

// The account is loaded here only to learn whether there is one; usePackagedAccount() loads it
// again to use it.
SetupController::SetupController(AppModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_hasPackagedAccount(EmbeddedAccount::load().has_value())
{
}

QString SetupController::mode() const
{
    return m_mode == SetupForm::Mode::Playlist ? QStringLiteral("playlist") : QStringLiteral("xtream");
}

void SetupController::setMode(const QString &mode)
{
    // Any text other than "playlist" selects the Xtream form.
    const SetupForm::Mode next = mode == u"playlist" ? SetupForm::Mode::Playlist : SetupForm::Mode::Xtream;
    if (next == m_mode)
        return;
    m_mode = next;
    Q_EMIT modeChanged();
}

// formChanged notifies for all five text fields, so one edit makes QML read each bound field
// again.
void SetupController::setField(QString &field, const QString &text)
{
    if (field == text)
        return;
    field = text;
    Q_EMIT formChanged();
}

void SetupController::setServer(const QString &text)
{
    setField(m_form.server, text);
}
void SetupController::setUsername(const QString &text)
{
    setField(m_form.username, text);
}
void SetupController::setPassword(const QString &text)
{
    setField(m_form.password, text);
}
void SetupController::setPlaylistURL(const QString &text)
{
    setField(m_form.playlistURL, text);
}
void SetupController::setEpgURL(const QString &text)
{
    setField(m_form.epgURL, text);
}

void SetupController::signIn()
{
    if (m_busy)
        return;
    // Clearing first also lets the same failure be announced twice in a row, since setError()
    // ignores an equal text.
    setError({});
    const SetupForm::Checked checked = m_form.check(m_mode);
    if (!checked.source) {
        setError(checked.message);
        return;
    }
    run(*checked.source);
}

void SetupController::tryDemo()
{
    if (m_busy)
        return;
    setError({});
    run(Source::demo());
}

void SetupController::usePackagedAccount()
{
    if (m_busy)
        return;
    const std::optional<Source> packaged = EmbeddedAccount::load();
    if (!packaged)
        return;
    setError({});
    run(*packaged);
}

void SetupController::run(const Source &source)
{
    // Must come before connectTo(), which runs at once up to its first suspension: if it finished
    // right away, raising the flag afterwards would leave the screen busy for good.
    setBusy(true);
    connectTo(source);
}

// The source is taken by value so that it lives in the coroutine's frame; a reference could dangle
// once run() and its caller have returned.
QCoro::Task<> SetupController::connectTo(Source source)
{
    // On success the shell replaces this screen, and with it this controller, before the
    // connection returns.
    QPointer self(this);
    const Result<void> result = co_await m_model->connectSource(source);
    if (!self)
        co_return;
    if (!result)
        setError(result.error().description());
    setBusy(false);
}

void SetupController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void SetupController::setError(const QString &message)
{
    if (m_error == message)
        return;
    m_error = message;
    Q_EMIT errorChanged();
}
