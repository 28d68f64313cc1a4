#pragma once

#include "episode.h"

#include <QList>
#include <QString>
#include <map>
#include <optional>

// The detail reply of a series.
struct SeriesDetails {
    std::map<int, QList<Episode>> seasons;
    std::optional<QString> plot;
    std::optional<QString> cover;
    std::optional<QString> backdrop;
    std::optional<QString> genre;
    std::optional<double> rating;
    std::optional<int> year;
    std::optional<QString> cast;
    std::optional<QString> director;

    // Every episode, seasons in ascending order, each season's episodes as stored.
    [[nodiscard]] QList<Episode> allEpisodes() const;
};
