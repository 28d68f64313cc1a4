#pragma once

#include "catalog/movie.h"
#include "catalog/series.h"
#include "rowlistmodel.h"

#include <QPointer>
#include <QSet>
#include <optional>
#include <variant>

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

    void setMovies(const QList<Movie> &movies);
    void setSeries(const QList<Series> &series);
    [[nodiscard]] std::optional<Movie> movieAt(int row) const;
    [[nodiscard]] std::optional<Series> seriesAt(int row) const;
    // The Movie or Series of a row, invalid out of range.
    Q_INVOKABLE QVariant itemAt(int row) const;
    // The first row of that item, -1 when absent.
    Q_INVOKABLE int indexOf(const QString &id) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    struct Row {
        QString id;
        std::variant<Movie, Series> item;
        bool operator==(const Row &) const = default;
    };

private:
    void readLibrary();

    QPointer<AppModel> m_app;
    QList<Row> m_rows;
    QSet<QString> m_favorites;
    QSet<QString> m_watched;
};
