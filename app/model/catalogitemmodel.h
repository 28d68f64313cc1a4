#pragma once

#include "catalog/movie.h"
#include "catalog/series.h"
#include "rowlistmodel.h"

#include <QPointer>
#include <QSet>
#include <optional>

class AppModel;

// A list of movies or series for a screen (a category, the favourites, search results...), with
// each item's favourite and watched marks and its resume progress. The screen's controller sets
// the items; a new list, a favourite toggled, a position saved or an item marked watched changes
// only the rows concerned.
class CatalogItemModel : public RowListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role {
        ItemRole = Qt::UserRole + 1, // the Movie or Series, for C++ invokables and detail screens
        IdRole,
        TitleRole,
        ImageRole, // empty without a poster or cover
        SubtitleRole, // the year, empty without one
        RatingRole, // undefined without a rating
        BadgesRole,
        ProgressRole, // the resume position as a share of the duration, 0 without one
        WatchedRole,
        FavoriteRole,
        IsSeriesRole,
    };
    Q_ENUM(Role)

    // Over the app's one app model.
    explicit CatalogItemModel(QObject *parent = nullptr);
    explicit CatalogItemModel(AppModel *app, QObject *parent = nullptr);

    // `prepared`: see RowListModel::change.
    void setMovies(const QList<Movie> &movies, Change<Movie> prepared = {});
    void setSeries(const QList<Series> &series, Change<Series> prepared = {});
    // The rows, shared.
    [[nodiscard]] QList<Movie> movies() const { return m_movies; }
    [[nodiscard]] QList<Series> series() const { return m_series; }
    [[nodiscard]] std::optional<Movie> movieAt(int row) const;
    [[nodiscard]] std::optional<Series> seriesAt(int row) const;
    // The Movie or Series of a row, invalid out of range.
    Q_INVOKABLE QVariant itemAt(int row) const;
    // The first row of that item, -1 when absent.
    Q_INVOKABLE int indexOf(const QString &id) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    void readLibrary();
    [[nodiscard]] qsizetype size() const { return m_isSeries ? m_series.size() : m_movies.size(); }
    [[nodiscard]] QString idAt(qsizetype row) const { return m_isSeries ? m_series.at(row).id : m_movies.at(row).id; }
    // The rows are the caller's list itself (shared, not copied); a list of the other kind
    // first removes every row.
    template <typename T> void setItems(QList<T> &rows, const QList<T> &items, bool series, Change<T> prepared);
    void changed(const QStringList &ids, const QList<int> &roles);

    QPointer<AppModel> m_app;
    QList<Movie> m_movies;
    QList<Series> m_series;
    bool m_isSeries = false;
    QSet<QString> m_favorites;
    QSet<QString> m_watched;
};
