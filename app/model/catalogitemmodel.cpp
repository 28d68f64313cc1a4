/*
 * Presents movies or series to a view as flat rows with named roles, one kind at a time, with
 * `m_isSeries` telling which list is in use. Rows come in through `setMovies` or `setSeries`,
 * which share `setItems`. Favourite and watched marks are kept as id sets copied from the library;
 * when the library reports a change, the sets are read again before the rows concerned are
 * announced. Progress is not copied but looked up when a view asks for it.
 */
#include "catalogitemmodel.h"

#include "appmodel.h"

CatalogItemModel::CatalogItemModel(QObject *parent)
    : CatalogItemModel(AppModel::instance(), parent)
{
}

CatalogItemModel::CatalogItemModel(AppModel *app, QObject *parent)
    : RowListModel(parent)
    , m_app(app)
{
    // Fills the sets before any row is shown. `app` must not be null, as its library is used right
    // away.
    readLibrary();
    LibraryStore *library = app->library();
    connect(library, &LibraryStore::favoritesChanged, this, [this](const QStringList &ids) {
        // The sets come first: a view may ask for the role again as soon as the change is
        // announced, and would get the old mark.
        readLibrary();
        changed(ids, { FavoriteRole });
    });
    connect(library, &LibraryStore::watchedChanged, this, [this](const QStringList &ids) {
        readLibrary();
        changed(ids, { WatchedRole });
    });
    // No reading of the sets here, because `data` takes the position straight from the library.
    connect(library, &LibraryStore::positionsChanged, this,
        [this](const QStringList &ids) { changed(ids, { ProgressRole }); });
}

void CatalogItemModel::changed(const QStringList &ids, const QList<int> &roles)
{
    if (m_isSeries)
        rowsChanged(m_series, ids, roles);
    else
        rowsChanged(m_movies, ids, roles);
}

template <typename T>
void CatalogItemModel::setItems(QList<T> &rows, const QList<T> &items, bool series, Change<T> prepared)
{
    // Rows of the other kind cannot be compared with the new ones, so they are removed in a step
    // of their own. The size test keeps an empty model from announcing the range 0 to -1; three
    // rows give 0 to 2.
    if (m_isSeries != series && size() > 0) {
        beginRemoveRows({}, 0, int(size() - 1));
        Disposal::later(std::make_tuple(std::exchange(m_movies, {}), std::exchange(m_series, {})));
        endRemoveRows();
        // With no new rows to follow, the drop to zero is signalled here.
        if (items.isEmpty())
            Q_EMIT countChanged();
    }
    // Changed while no row of the other kind is left, so a view never reads a row from the wrong
    // list.
    m_isSeries = series;
    replaceRows(rows, items, std::move(prepared));
}

void CatalogItemModel::readLibrary()
{
    m_favorites.clear();
    m_watched.clear();
    // Without an app model both sets stay empty, and no row is marked.
    if (!m_app)
        return;
    const LibraryData &data = m_app->library()->data();
    for (const ContentRef &ref : data.favorites)
        m_favorites.insert(ref.id);
    m_watched = QSet<QString>(data.watched.cbegin(), data.watched.cend());
}

void CatalogItemModel::setMovies(const QList<Movie> &movies, Change<Movie> prepared)
{
    setItems(m_movies, movies, false, std::move(prepared));
}

void CatalogItemModel::setSeries(const QList<Series> &series, Change<Series> prepared)
{
    setItems(m_series, series, true, std::move(prepared));
}

std::optional<Movie> CatalogItemModel::movieAt(int row) const
{
    // Asking for a movie while series are shown gives nothing, as does a row out of range.
    if (m_isSeries || row < 0 || row >= m_movies.size())
        return std::nullopt;
    return m_movies.at(row);
}

std::optional<Series> CatalogItemModel::seriesAt(int row) const
{
    if (!m_isSeries || row < 0 || row >= m_series.size())
        return std::nullopt;
    return m_series.at(row);
}

QVariant CatalogItemModel::itemAt(int row) const
{
    if (row < 0 || row >= size())
        return {};
    return m_isSeries ? QVariant::fromValue(m_series.at(row)) : QVariant::fromValue(m_movies.at(row));
}

int CatalogItemModel::indexOf(const QString &id) const
{
    // A linear search that returns the first row with the id, or -1 when there is none.
    for (qsizetype i = 0; i < size(); ++i) {
        if (idAt(i) == id)
            return int(i);
    }
    return -1;
}

int CatalogItemModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent has zero rows.
    return parent.isValid() ? 0 : int(size());
}

QVariant CatalogItemModel::data(const QModelIndex &index, int role) const
{
    // Rejects indexes of another model, nested ones and rows out of range, so the row can be used
    // below without further tests.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Exactly one of the two pointers is set, and the cases below choose by it.
    const Movie *movie = m_isSeries ? nullptr : &m_movies.at(index.row());
    const Series *series = m_isSeries ? &m_series.at(index.row()) : nullptr;
    const QString &id = movie ? movie->id : series->id;
    // An absent value becomes an invalid QVariant, which QML sees as undefined.
    const auto optional = [](const auto &value) { return value ? QVariant(*value) : QVariant(); };
    switch (role) {
    case ItemRole:
        return itemAt(index.row());
    case IdRole:
        return id;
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
            = m_app ? m_app->library()->data().resume(id) : std::optional<PlaybackPosition>();
        // Position 30 of 120 gives 0.25, and 130 of 120 is held at 1.0. A duration of zero gives
        // 0.0 without dividing.
        return at && at->duration > 0 ? std::clamp(at->position / at->duration, 0.0, 1.0) : 0.0;
    }
    case WatchedRole:
        return m_watched.contains(id);
    case FavoriteRole:
        return m_favorites.contains(id);
    case IsSeriesRole:
        return series != nullptr;
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogItemModel::roleNames() const
{
    // This map replaces the default names, so QML reaches the title as `title` and not as
    // `display`. `itemId` avoids `id`, which QML reserves.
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
