/*
 * Derives a movie's year and a series' flat episode list from their detail replies.
 */
#include "movieinfo.h"
#include "seriesdetails.h"
#include "text/texttools.h"

std::optional<int> MovieInfo::year() const
{
    // The length is checked because first(4) needs four characters.
    if (!releaseDate || releaseDate->size() < 4)
        return std::nullopt;
    return TextTools::yearOf(QStringView(*releaseDate).first(4));
}

QList<Episode> SeriesDetails::allEpisodes() const
{
    QList<Episode> all;
    for (const auto &[season, episodes] : seasons)
        all += episodes;
    return all;
}
