#pragma once

#include <QString>
#include <optional>

// The detail reply of a movie.
struct MovieInfo {
    std::optional<QString> plot;
    std::optional<QString> cast;
    std::optional<QString> director;
    std::optional<QString> genre;
    std::optional<QString> releaseDate;
    std::optional<int> durationSecs;
    std::optional<double> rating;
    std::optional<QString> cover;
    std::optional<QString> backdrop;
    std::optional<QString> trailer;

    // The first four characters of the release date when they make a year from 1900 to 2100.
    [[nodiscard]] std::optional<int> year() const;
};
