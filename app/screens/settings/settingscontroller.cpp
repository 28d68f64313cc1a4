/*
 * Turns the app model's source and account into the label and value maps of the settings screen,
 * and passes the screen's actions on to that model. Actions and rows reach the model through
 * app(), which binds it on first use. bind() ties three model signals to rowsChanged, which makes
 * QML read the rows and the options again. A refresh runs as a coroutine, with m_refreshing as its
 * guard.
 */
#include "settingscontroller.h"

#include "appmodel.h"
#include "buildinfo.h"
#include "settingsrules.h"
#include "text/tr.h"

#include <QVariantMap>

namespace
{
QVariantList toVariant(const QList<SettingsRules::Option> &options)
{
    // An option's value is already a QVariant, so strings such as "ts" and numbers such as 1500
    // pass through with their types kept.
    QVariantList list;
    for (const auto &option : options)
        list.append(QVariantMap { { QStringLiteral("value"), option.value }, { QStringLiteral("text"), option.text } });
    return list;
}
} // namespace

SettingsController::SettingsController(QObject *parent)
    : QObject(parent)
{
}

void SettingsController::setApp(AppModel *app)
{
    // bind() emits nothing, so the move to another model has to be announced here.
    bind(app);
    Q_EMIT rowsChanged();
}

void SettingsController::bind(AppModel *app)
{
    // Without this, the model left behind would go on raising rowsChanged here.
    if (m_app)
        m_app->disconnect(this);
    m_app = app;
    // The language counts as well, because the labels and option texts are picked in the current
    // one.
    for (auto signal : { &AppModel::sourceChanged, &AppModel::accountChanged, &AppModel::languageChanged })
        QObject::connect(app, signal, this, &SettingsController::rowsChanged);
}

AppModel *SettingsController::app() const
{
    // Bound on first use, quietly: the first reader is a binding that is being evaluated.
    if (!m_app)
        const_cast<SettingsController *>(this)->bind(AppModel::instance());
    return m_app;
}

QVariantList SettingsController::rows() const
{
    AppModel *model = app();
    QList<SettingsRules::Row> rows = SettingsRules::sourceRows(model->source());
    if (const auto &account = model->account()) {
        rows.append({ Tr::pick(QStringLiteral("Fin de l'abonnement"), QStringLiteral("Subscription ends")),
            SettingsRules::subscriptionEnd(account->expiry) });
        if (const auto connections = SettingsRules::connections(*account))
            rows.append(
                { Tr::pick(QStringLiteral("Connexions simultanées"), QStringLiteral("Simultaneous connections")),
                    *connections });
    }
    QVariantList list;
    for (const auto &row : rows)
        list.append(QVariantMap { { QStringLiteral("label"), row.label }, { QStringLiteral("value"), row.value } });
    return list;
}

QString SettingsController::version() const
{
    return SettingsRules::versionText(QString::fromUtf8(BuildInfo::version), QString::fromUtf8(BuildInfo::build));
}

QVariantList SettingsController::liveFormatOptions() const
{
    return toVariant(SettingsRules::liveFormatOptions());
}

QVariantList SettingsController::bufferOptions() const
{
    return toVariant(SettingsRules::bufferOptions());
}

void SettingsController::refresh()
{
    if (m_refreshing)
        return;
    // Raised before the coroutine starts: a QCoro task runs at once up to its first suspension,
    // and one that ended right away would otherwise lower the flag before it went up.
    setRefreshing(true);
    runRefresh();
}

QCoro::Task<> SettingsController::runRefresh()
{
    // Either object may be destroyed while a co_await is suspended, so both are held weakly and
    // tested again before use.
    QPointer<SettingsController> self(this);
    QPointer<AppModel> model = app();
    co_await model->refreshAll();
    if (model)
        co_await model->refreshAccount();
    // The screen may have closed meanwhile; the refresh still ran to its end.
    if (self)
        self->setRefreshing(false);
}

void SettingsController::changeLanguage(const QString &code)
{
    app()->changeLanguage(code);
}

void SettingsController::signOut()
{
    app()->library()->saveNow();
    app()->signOut();
}

void SettingsController::clearLibrary()
{
    // Cleared first, then saved, so that the emptied library is what gets written.
    app()->library()->clearAll();
    app()->library()->saveNow();
}

void SettingsController::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged();
}
