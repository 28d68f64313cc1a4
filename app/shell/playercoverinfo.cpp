/*
 * Gives the title and subtitle of the item in the player, read from the app model on each call;
 * both are empty without a player, and close() goes straight to the model.
 */
#include "playercoverinfo.h"

#include "appmodel.h"

PlayerCoverInfo::PlayerCoverInfo(QObject *parent)
    : QObject(parent)
    , m_model(AppModel::instance())
{
    connect(m_model, &AppModel::playerChanged, this, &PlayerCoverInfo::changed);
}

QString PlayerCoverInfo::title() const
{
    return m_model->player() ? m_model->player()->item.title : QString();
}

QString PlayerCoverInfo::subtitle() const
{
    return m_model->player() ? m_model->player()->item.subtitle.value_or(QString()) : QString();
}

void PlayerCoverInfo::close()
{
    m_model->closePlayer();
}
