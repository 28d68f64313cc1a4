#pragma once

#include "contentref.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

struct Movie {
    QString id;
    std::optional<QString> streamId;
    QString name;
    QString rawName;
    std::optional<int> year;
    QStringList badges;
    std::optional<QString> poster;
    std::optional<double> rating;
    std::optional<QDateTime> added;
    QString ext;
    QString categoryId;
    std::optional<QString> url;

    bool operator==(const Movie &) const = default;

    [[nodiscard]] ContentRef ref(const std::optional<QString> &group) const;
    // Rebuilds a movie from a favourite or history entry; the name rules take back year and badges.
    [[nodiscard]] static Movie fromRef(const ContentRef &ref);
};

// Large lists of them grow and close up by moving bytes.
Q_DECLARE_TYPEINFO(Movie, Q_RELOCATABLE_TYPE);
