#pragma once

#include "catalog/category.h"
#include "catalog/livechannel.h"
#include "catalog/movie.h"
#include "catalog/series.h"

#include <QList>
#include <QString>
#include <optional>

// A parsed playlist: its guide address and, per kind, the categories in order of first appearance
// and the items in playlist order (series in order of their first episode).
struct M3UCatalog {
    std::optional<QString> epgURL;
    QList<Category> liveCategories;
    QList<LiveChannel> live;
    QList<Category> vodCategories;
    QList<Movie> movies;
    QList<Category> seriesCategories;
    QList<Series> series;

    bool operator==(const M3UCatalog &) const = default;
};
