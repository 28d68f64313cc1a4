#pragma once

#include "contentref.h"
#include "episode.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

struct Series {
    QString id;
    QString seriesId;
    QString name;
    QString rawName;
    std::optional<int> year;
    std::optional<QString> cover;
    std::optional<QString> plot;
    std::optional<QString> genre;
    std::optional<double> rating;
    QString categoryId;
    std::optional<QDateTime> lastModified;
    // Present when the episodes are already known (playlist and demo series).
    std::optional<QList<Episode>> episodes;

    bool operator==(const Series &) const = default;

    [[nodiscard]] ContentRef ref(const std::optional<QString> &group) const;
    [[nodiscard]] static Series fromRef(const ContentRef &ref);
};

// Large lists of them grow and close up by moving bytes.
Q_DECLARE_TYPEINFO(Series, Q_RELOCATABLE_TYPE);
