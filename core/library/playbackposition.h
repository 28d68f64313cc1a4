#pragma once

#include <QDateTime>

// A saved resume point, in seconds.
struct PlaybackPosition {
    double position = 0;
    double duration = 0;
    QDateTime updated;

    bool operator==(const PlaybackPosition &) const = default;
};
