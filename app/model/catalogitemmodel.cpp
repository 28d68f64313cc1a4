#include "catalogitemmodel.h"

#include "appmodel.h"

namespace
{

template <typename T> QList<CatalogItemModel::Row> rowsOf(const QList<T> &items)
{
    QList<CatalogItemModel::Row> rows;
    rows.reserve(items.size());
    for (const T &item : items)
        rows.append({ item.id, item });
    return rows;
}

} // namespace

CatalogItemModel::CatalogItemModel(QObject *parent)
    : CatalogItemModel(AppModel::instance(), parent)
{
}

CatalogItemModel::CatalogItemModel(AppModel *app, QObject *parent)
    : RowListModel(parent)
    , m_app(app)
{
    readLibrary();
    LibraryStore *library = app->library();
    connect(library, &LibraryStore::favoritesChanged, this, [this](const QStringList &ids) {
        readLibrary();
        rowsChanged(m_rows, ids, { FavoriteRole });
    });
    connect(library, &LibraryStore::watchedChanged, this, [this](const QStringList &ids) {
        readLibrary();
        rowsChanged(m_rows, ids, { WatchedRole });
    });
    connect(library, &LibraryStore::positionsChanged, this,
        [this](const QStringList &ids) { rowsChanged(m_rows, ids, { ProgressRole }); });
}

void CatalogItemModel::readLibrary()
{
    m_favorites.clear();
    m_watched.clear();
    if (!m_app)
        return;
    const LibraryData &data = m_app->library()->data();
    for (const ContentRef &ref : data.favorites)
        m_favorites.insert(ref.id);
    m_watched = QSet<QString>(data.watched.cbegin(), data.watched.cend());
}

void CatalogItemModel::setMovies(const QList<Movie> &movies)
{
    replaceRows(m_rows, rowsOf(movies));
}

void CatalogItemModel::setSeries(const QList<Series> &series)
{
    replaceRows(m_rows, rowsOf(series));
}

std::optional<Movie> CatalogItemModel::movieAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    if (const Movie *movie = std::get_if<Movie>(&m_rows.at(row).item))
        return *movie;
    return std::nullopt;
}

std::optional<Series> CatalogItemModel::seriesAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return std::nullopt;
    if (const Series *series = std::get_if<Series>(&m_rows.at(row).item))
        return *series;
    return std::nullopt;
}

QVariant CatalogItemModel::itemAt(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return std::visit([](const auto &item) { return QVariant::fromValue(item); }, m_rows.at(row).item);
}

int CatalogItemModel::indexOf(const QString &id) const
{
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).id == id)
            return int(i);
    }
    return -1;
}

int CatalogItemModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CatalogItemModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const Movie *movie = std::get_if<Movie>(&row.item);
    const Series *series = std::get_if<Series>(&row.item);
    const auto optional = [](const auto &value) { return value ? QVariant(*value) : QVariant(); };
    switch (role) {
    case ItemRole:
        return itemAt(index.row());
    case IdRole:
        return row.id;
    case Qt::DisplayRole:
    case TitleRole:
        return movie ? movie->name : series->name;
    case ImageRole:
        return (movie ? movie->poster : series->cover).value_or(QString());
    case SubtitleRole: {
        const std::optional<int> year = movie ? movie->year : series->year;
        return year ? QString::number(*year) : QString();
    }
    case RatingRole:
        return optional(movie ? movie->rating : series->rating);
    case BadgesRole:
        return movie ? movie->badges : QStringList();
    case ProgressRole: {
        const std::optional<PlaybackPosition> at
            = m_app ? m_app->library()->data().resume(row.id) : std::optional<PlaybackPosition>();
        return at && at->duration > 0 ? std::clamp(at->position / at->duration, 0.0, 1.0) : 0.0;
    }
    case WatchedRole:
        return m_watched.contains(row.id);
    case FavoriteRole:
        return m_favorites.contains(row.id);
    case IsSeriesRole:
        return series != nullptr;
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogItemModel::roleNames() const
{
    return {
        { ItemRole, "item" },
        { IdRole, "itemId" },
        { TitleRole, "title" },
        { ImageRole, "image" },
        { SubtitleRole, "subtitle" },
        { RatingRole, "rating" },
        { BadgesRole, "badges" },
        { ProgressRole, "progress" },
        { WatchedRole, "watched" },
        { FavoriteRole, "favorite" },
        { IsSeriesRole, "isSeries" },
    };
}
