#pragma once

#include "contentkind.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The one stored reference to an item: favourites, history and the player's item carry it.
struct ContentRef {
    QString id;
    ContentKind kind = ContentKind::Other;
    QString name;
    std::optional<QString> image;
    std::optional<QString> group;
    std::optional<QString> ext;
    std::optional<QString> seriesId;
    std::optional<QString> seriesName;
    std::optional<int> season;
    std::optional<int> episode;
    std::optional<QString> url;
    std::optional<QString> userAgent;
    std::optional<QString> tvgId;
    std::optional<int> num;

    bool operator==(const ContentRef &) const = default;

    // Absent optionals are left out, never written as null.
    [[nodiscard]] QJsonObject toJson() const;
    // Strict: a missing or mistyped required key, an unknown kind or a mistyped optional fails.
    [[nodiscard]] static std::optional<ContentRef> fromJson(const QJsonValue &value);
};

size_t qHash(const ContentRef &ref, size_t seed = 0) noexcept;
