#pragma once

#include "catalog/episode.h"
#include "catalog/movie.h"
#include "catalog/movieinfo.h"
#include "catalog/series.h"
#include "catalog/seriesdetails.h"
#include "library/librarydata.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// The rules the movie and series detail screens and the episode rows draw by.
namespace DetailRules
{
// The kit's badge looks, in the order of its `Badge` styles.
enum class BadgeStyle { Neutral = 0, Live = 1, Accent = 2, Gold = 3 };

struct BadgeSpec {
    QString text;
    BadgeStyle style = BadgeStyle::Neutral;
    bool operator==(const BadgeSpec &) const = default;
};

// The host trailer ids are watched on.
inline constexpr auto trailerHost = "www.youtube.com";

// "S01E05".
[[nodiscard]] QString episodeCode(int season, int number);
// The first non-blank comma-separated name of a genre list, trimmed of spaces and tabs.
[[nodiscard]] std::optional<QString> firstGenre(const std::optional<QString> &genre);
// The trailer's watch address; none without an id, or when the id is anything but a plain video id
// (it must never move the address to another scheme, host, path or query).
[[nodiscard]] std::optional<QUrl> trailerUrl(const std::optional<QString> &id);
// The remaining time of a resume point: "Reste 44 min" / "44 min left".
[[nodiscard]] QString timeLeft(const PlaybackPosition &position);
// Position over duration, clamped to 0…1; 0 when the duration is not above 0.
[[nodiscard]] double fraction(const PlaybackPosition &position);

// One credit line as styled text: the label in its own colour, two spaces, then the value, which is
// escaped so that provider text never becomes markup.
[[nodiscard]] QString creditMarkup(const QString &label, const QString &value, const QString &labelColor);

// --- movie
[[nodiscard]] QList<BadgeSpec> movieBadges(const Movie &movie, const std::optional<MovieInfo> &info);
// "Lecture" / "Play" without a resume point, else the kit's resume title of its position.
[[nodiscard]] QString moviePlayTitle(const std::optional<PlaybackPosition> &resume);

// --- series
[[nodiscard]] QList<BadgeSpec> seriesBadges(const Series &series, const std::optional<SeriesDetails> &details);
// The season shown first: the next episode's, else the lowest, else none.
[[nodiscard]] std::optional<int> initialSeason(const SeriesDetails &details, const LibraryData &library);
struct NextPill {
    Episode episode;
    QString title;
};
// The main pill of a series: what to watch next and its label; none when everything is watched.
[[nodiscard]] std::optional<NextPill> nextPill(const QList<Episode> &episodes, const LibraryData &library);

// --- episode rows
struct EpisodeTexts {
    QString code;
    bool watched = false;
    // Empty without a known running time.
    QString duration;
    // The plot, else the time left of a resume point with a known duration, else empty.
    QString detail;
    // Whether `detail` is the plot (else the time left).
    bool detailIsPlot = false;
    // The resume fraction; none without a resume point.
    std::optional<double> progress;
    bool hasResume = false;
};
[[nodiscard]] EpisodeTexts episodeTexts(const Episode &episode, const LibraryData &library);
} // namespace DetailRules
