#include "movieinfo.h"
#include "seriesdetails.h"

std::optional<int> MovieInfo::year() const
{
    if (!releaseDate || releaseDate->size() < 4)
        return std::nullopt;
    const QStringView head = QStringView(*releaseDate).first(4);
    // Only an optional sign and digits: QString::toInt alone would accept surrounding spaces.
    for (qsizetype i = 0; i < head.size(); ++i) {
        const QChar c = head[i];
        const bool sign = i == 0 && (c == u'+' || c == u'-');
        if (!sign && (c < u'0' || c > u'9'))
            return std::nullopt;
    }
    bool ok = false;
    const int y = head.toInt(&ok);
    if (!ok || y < 1900 || y > 2100)
        return std::nullopt;
    return y;
}

QList<Episode> SeriesDetails::allEpisodes() const
{
    QList<Episode> all;
    for (const auto &[season, episodes] : seasons)
        all += episodes;
    return all;
}
