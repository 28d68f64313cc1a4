/*
 * Serves a list of episodes to QML views, one row each. Setting a different list resets the model,
 * while a library change only announces that the existing rows have new data. Texts that depend on
 * the library are worked out on each read, so there is no cached copy to refresh.
 */
#include "episodelistmodel.h"

#include "appmodel.h"
#include "detailrules.h"

EpisodeListModel::EpisodeListModel(AppModel *app, QObject *parent)
    : QAbstractListModel(parent)
    , m_app(app)
{
    // The empty check matters because a list without rows has no valid first or last index to
    // announce. No roles are named in the signal, which tells views that all of them may have
    // changed.
    connect(m_app, &AppModel::libraryChanged, this, [this] {
        if (!m_episodes.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_episodes.size()) - 1));
    });
}

void EpisodeListModel::setEpisodes(const QList<Episode> &episodes, const std::optional<QString> &fallbackImage)
{
    // Setting the same content again must not reset the model, since a reset makes views drop
    // their rows and rebuild them.
    if (episodes == m_episodes && fallbackImage == m_fallbackImage)
        return;
    beginResetModel();
    m_episodes = episodes;
    m_fallbackImage = fallbackImage;
    endResetModel();
}

int EpisodeListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_episodes.size());
}

QVariant EpisodeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_episodes.size() || !m_app)
        return {};
    const Episode &episode = m_episodes[index.row()];
    // Roles that need only the episode are answered first, which spares them the library lookups
    // below.
    switch (role) {
    case EpisodeRole:
        return QVariant::fromValue(episode);
    case IdRole:
        return episode.id;
    case TitleRole:
        return episode.title;
    case ImageRole: {
        const auto image = episode.image ? episode.image : m_fallbackImage;
        return image ? QVariant(*image) : QVariant();
    }
    default:
        break;
    }
    const auto texts = DetailRules::episodeTexts(episode, m_app->library()->data());
    switch (role) {
    case CodeRole:
        return texts.code;
    case WatchedRole:
        return texts.watched;
    case DurationRole:
        return texts.duration;
    case DetailRole:
        return texts.detail;
    case ProgressRole:
        // A real fraction lies in 0…1, so -1 can stand for no resume point, while 0 remains a real
        // value.
        return texts.progress.value_or(-1);
    case HasResumeRole:
        return texts.hasResume;
    case DetailIsPlotRole:
        return texts.detailIsPlot;
    default:
        return {};
    }
}

QHash<int, QByteArray> EpisodeListModel::roleNames() const
{
    // QML delegates read the roles by these names, so renaming one here breaks the delegates that
    // use it.
    return {
        { EpisodeRole, "episode" },
        { IdRole, "episodeId" },
        { CodeRole, "code" },
        { TitleRole, "title" },
        { ImageRole, "image" },
        { WatchedRole, "watched" },
        { DurationRole, "duration" },
        { DetailRole, "detailText" },
        { ProgressRole, "progress" },
        { HasResumeRole, "hasResume" },
        { DetailIsPlotRole, "detailIsPlot" },
    };
}
