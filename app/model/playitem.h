/*
 * A plain value joining a stream address with its display texts and playback options.
 */
#pragma once

#include "catalog/contentref.h"

#include <QString>
#include <QUrl>
#include <optional>

// What the player opens. Identified by its reference's id.
struct PlayItem {
    ContentRef ref;
    QUrl url;
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> artwork;
    bool isLive = false;
    std::optional<QString> userAgent;
    std::optional<double> startAt;

    [[nodiscard]] const QString &id() const { return ref.id; }

    // Compares every field, so items with one id but different startAt are unequal.
    bool operator==(const PlayItem &) const = default;
};
