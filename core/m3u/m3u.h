#pragma once

#include "catalog/series.h"
#include "catalog/seriesdetails.h"
#include "m3ucatalog.h"
#include "m3uentry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// Extended M3U playlists: lines to entries, entries to the catalogue of a playlist source.
// Pure functions of their arguments and of the interface language, which names unnamed items.
// Nothing fails: lines that do not fit are skipped.
namespace M3U
{

enum class Kind { Live, Movie, Series };

struct Parsed {
    QList<M3UEntry> entries;
    std::optional<QString> epgURL;
};

struct EpisodeMarker {
    QString show;
    int season = 0;
    int episode = 0;
    std::optional<QString> title;

    bool operator==(const EpisodeMarker &) const = default;
};

// Per-entry work runs on the thread pool in pieces of the text; the catalogue never depends on
// their size (the second forms choose it, in characters or bytes).
[[nodiscard]] M3UCatalog catalog(QStringView text);
[[nodiscard]] M3UCatalog catalog(QStringView text, qsizetype pieceChars);
// The playlist as downloaded: the same catalogue as from QString::fromUtf8(utf8), decoded in pieces.
[[nodiscard]] M3UCatalog catalog(const QByteArray &utf8);
[[nodiscard]] M3UCatalog catalog(const QByteArray &utf8, qsizetype pieceBytes);
// The series' episodes by season, each season ordered by episode number (stable).
[[nodiscard]] SeriesDetails details(const Series &series);

[[nodiscard]] Parsed parse(QStringView text);
[[nodiscard]] Kind kind(const M3UEntry &entry);
// "Show S01E02 Title" or "Show - 1x02 - Title"; none when the show part would be empty.
[[nodiscard]] std::optional<EpisodeMarker> episodeMarker(QStringView name);
// key="value" pairs of a tag line; keys lower-cased, a later key replacing an earlier one.
[[nodiscard]] QHash<QString, QString> attributes(QStringView line);
// The text after the first comma outside double quotes, trimmed; empty without one.
[[nodiscard]] QString extinfName(QStringView line);

} // namespace M3U
