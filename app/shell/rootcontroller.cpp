/*
 * Holds back the app model's start until a language is known: in `appear` when one was chosen
 * before, otherwise in `choose`.
 */
#include "rootcontroller.h"

#include "appmodel.h"
#include "lang.h"

RootController::RootController(QObject *parent)
    : QObject(parent)
    , m_model(AppModel::instance())
    , m_askLanguage(!Lang::chosen().has_value())
{
}

void RootController::appear()
{
    if (!m_askLanguage)
        m_model->start();
}

void RootController::choose(const QString &code)
{
    if (!m_askLanguage || (code != u"fr" && code != u"en"))
        return;
    // Cleared first, so a repeated choice stops at the guard above.
    m_askLanguage = false;
    Q_EMIT askLanguageChanged();
    Lang::save(code);
    m_model->setLanguage(code);
    m_model->start();
}
