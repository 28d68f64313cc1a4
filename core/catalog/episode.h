/*
 * Describes one episode and how it becomes a ContentRef, whose name comes from refName.
 */
#pragma once

#include "contentref.h"

#include <QString>
#include <optional>

struct Episode {
    QString id;
    QString episodeId;
    QString title;
    int season = 0;
    int number = 0;
    QString ext;
    std::optional<QString> plot;
    std::optional<QString> image;
    std::optional<int> durationSecs;
    std::optional<QString> url;

    bool operator==(const Episode &) const = default;

    // The image given here is used only when the episode has none of its own.
    [[nodiscard]] ContentRef ref(
        const QString &series, const QString &seriesName, const std::optional<QString> &image) const;
    // "S01E05 · Pilot"
    [[nodiscard]] static QString refName(int season, int number, const QString &title);
};
