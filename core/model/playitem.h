#pragma once

#include "contentref.h"

#include <QString>
#include <optional>

// What the player opens; identified by ref.id.
struct PlayItem {
    ContentRef ref;
    QString url; // the stream address as the source wrote it
    QString title;
    std::optional<QString> subtitle;
    std::optional<QString> artwork;
    bool isLive = false;
    std::optional<QString> userAgent;
    std::optional<double> startAt; // seconds

    bool operator==(const PlayItem &) const = default;
};
