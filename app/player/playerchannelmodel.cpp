/*
 * Presents a channel list to QML, along with which channel is playing and what is on air.
 * Programmes are not kept here: OnAirRole asks the app model at each read, and the app's guide
 * signals make the affected rows emit dataChanged so that views read again. requestGuide() passes
 * a row's channel to the app, whose answer comes back through programmesArrived().
 */
#include "playerchannelmodel.h"

#include "appmodel.h"
#include "common/disposal.h"

PlayerChannelModel::PlayerChannelModel(AppModel *app, QObject *parent)
    : QAbstractListModel(parent)
    , m_app(app)
{
    connect(m_app, &AppModel::programmesChanged, this, &PlayerChannelModel::programmesArrived);
    // An emptied guide cache (a refresh) touches every row.
    connect(m_app, &AppModel::guideChanged, this, [this] {
        // Without rows there is no first or last index to report.
        if (!m_channels.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_channels.size()) - 1), { OnAirRole });
    });
}

void PlayerChannelModel::setChannels(const QList<LiveChannel> &channels)
{
    beginResetModel();
    // The list let go of may be a whole catalogue: it and its rows go on the pool.
    Disposal::later(std::make_tuple(std::exchange(m_channels, channels), std::exchange(m_rows, {})));
    // Runs backwards so that the first row of a repeated id is inserted last and stays: ids A, B,
    // A give A=2, B=1, then A=0.
    for (int row = int(m_channels.size()) - 1; row >= 0; --row)
        m_rows.insert(m_channels.at(row).id, row);
    endResetModel();
}

void PlayerChannelModel::setCurrentId(const QString &id)
{
    if (id == m_currentId)
        return;
    const QString old = std::exchange(m_currentId, id);
    // Scans every row instead of using m_rows, which knows just the first row of an id that may
    // occur several times.
    for (int row = 0; row < m_channels.size(); ++row) {
        const QString &rowId = m_channels.at(row).id;
        if (rowId == old || rowId == id)
            changed(row, { CurrentRole });
    }
}

void PlayerChannelModel::requestGuide(int row)
{
    // Rows come from QML and may be out of date after a reset; one out of range is ignored.
    if (row >= 0 && row < m_channels.size())
        m_app->requestProgrammes(m_channels.at(row));
}

int PlayerChannelModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_channels.size());
}

QVariant PlayerChannelModel::data(const QModelIndex &index, int role) const
{
    Q_ASSERT(checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid));
    const LiveChannel &channel = m_channels.at(index.row());
    switch (role) {
    case IdRole:
        return channel.id;
    case Qt::DisplayRole:
    case NameRole:
        return channel.name;
    case LogoRole:
        return channel.logo.value_or(QString());
    case NumberRole:
        // A number of 0 or less shows as empty text.
        return channel.num > 0 ? QString::number(channel.num) : QString();
    case CurrentRole:
        return channel.id == m_currentId;
    case OnAirRole:
        if (const std::optional<Programme> now = m_app->nowNext(channel).now)
            return now->title;
        return QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> PlayerChannelModel::roleNames() const
{
    return { { IdRole, "channelId" }, { NameRole, "name" }, { LogoRole, "logo" }, { NumberRole, "number" },
        { CurrentRole, "current" }, { OnAirRole, "onAir" } };
}

void PlayerChannelModel::programmesArrived(const QString &channelId)
{
    for (int row = 0; row < m_channels.size(); ++row) {
        if (m_channels.at(row).id == channelId)
            changed(row, { OnAirRole });
    }
}

void PlayerChannelModel::changed(int row, const QList<int> &roles)
{
    Q_EMIT dataChanged(index(row), index(row), roles);
}
