/*
 * Presents live channels as rows, joining each channel's own fields with its favourite mark and
 * its current and next programme. The channels and a set of favourite ids are held here, while the
 * guide is looked up in the app model whenever a view reads a guide role. Signals from the app
 * model and its library are turned into change notices for the affected rows and roles, and the
 * views then read `data` again.
 */
#include "channellistmodel.h"

#include "appmodel.h"

namespace
{

// The roles that depend on the guide, announced together when it changes.
const QList<int> guideRoles { ChannelListModel::NowTitleRole, ChannelListModel::NowStartRole,
    ChannelListModel::NowStopRole, ChannelListModel::NextTitleRole };

} // namespace

ChannelListModel::ChannelListModel(QObject *parent)
    : ChannelListModel(AppModel::instance(), parent)
{
}

ChannelListModel::ChannelListModel(AppModel *app, QObject *parent)
    : RowListModel(parent)
    , m_app(app)
{
    // `app` must not be null here, as the connections below use it directly. It may be destroyed
    // later: `m_app` then turns null, and the methods that use it check for that.
    readFavorites();
    connect(app, &AppModel::programmesChanged, this,
        [this](const QString &id) { rowsChanged(m_channels, { id }, guideRoles); });
    // Emptied: every row loses its guide, row by row, never by a reset.
    connect(app, &AppModel::guideChanged, this, [this] {
        // A guide that arrives is already handled by `programmesChanged`, so a refresh of all rows
        // is kept for the case where no programme is left.
        if (m_app && m_app->programmes().isEmpty())
            allRowsChanged(guideRoles);
    });
    connect(app->library(), &LibraryStore::favoritesChanged, this, [this](const QStringList &ids) {
        // The set is read again before the rows are announced, because views may call `data`
        // during the notice and would get the old mark.
        readFavorites();
        rowsChanged(m_channels, ids, { FavoriteRole });
    });
}

void ChannelListModel::readFavorites()
{
    // Cleared before the check, so that without an app model no channel is marked.
    m_favorites.clear();
    if (!m_app)
        return;
    for (const ContentRef &ref : m_app->library()->data().favorites)
        m_favorites.insert(ref.id);
}

void ChannelListModel::setChannels(QList<LiveChannel> channels)
{
    replaceRows(m_channels, std::move(channels));
}

std::optional<LiveChannel> ChannelListModel::channelAt(int row) const
{
    if (row < 0 || row >= m_channels.size())
        return std::nullopt;
    return m_channels.at(row);
}

int ChannelListModel::indexOf(const QString &id) const
{
    for (qsizetype i = 0; i < m_channels.size(); ++i) {
        if (m_channels.at(i).id == id)
            return int(i);
    }
    return -1;
}

void ChannelListModel::requestProgrammes(int row)
{
    // A row that no longer exists is ignored. Nothing is returned: the guide shows up later
    // through `programmesChanged`.
    if (m_app && row >= 0 && row < m_channels.size())
        m_app->requestProgrammes(m_channels.at(row));
}

int ChannelListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_channels.size());
}

QVariant ChannelListModel::data(const QModelIndex &index, int role) const
{
    // Refuses indexes that are invalid, out of range or from another model, which makes the `at`
    // below valid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LiveChannel &channel = m_channels.at(index.row());
    switch (role) {
    case ChannelRole:
        return QVariant::fromValue(channel);
    case IdRole:
        return channel.id;
    case Qt::DisplayRole:
    case NameRole:
        return channel.name;
    case LogoRole:
        return channel.logo.value_or(QString());
    case NumberRole:
        return channel.num;
    case BadgesRole:
        return channel.badges;
    case FavoriteRole:
        return m_favorites.contains(channel.id);
    default:
        break;
    }
    // The roles above need no app model and keep answering once it is gone; they also skip the
    // guide lookup.
    if (!m_app)
        return {};
    const AppModel::NowNext guide = m_app->nowNext(channel);
    // In a gap between programmes `now` is absent while `next` may be set: the title is then empty
    // text, and start and stop are undefined.
    switch (role) {
    case NowTitleRole:
        return guide.now ? guide.now->title : QString();
    case NowStartRole:
        return guide.now ? QVariant(guide.now->start) : QVariant();
    case NowStopRole:
        return guide.now ? QVariant(guide.now->stop) : QVariant();
    case NextTitleRole:
        return guide.next ? guide.next->title : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> ChannelListModel::roleNames() const
{
    return {
        { ChannelRole, "channel" },
        { IdRole, "channelId" },
        { NameRole, "name" },
        { LogoRole, "logo" },
        { NumberRole, "number" },
        { BadgesRole, "badges" },
        { FavoriteRole, "favorite" },
        { NowTitleRole, "nowTitle" },
        { NowStartRole, "nowStart" },
        { NowStopRole, "nowStop" },
        { NextTitleRole, "nextTitle" },
    };
}
