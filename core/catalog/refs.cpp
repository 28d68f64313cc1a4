/*
 * Converts channels, movies, series and episodes into the common ContentRef, each filling only the
 * optional fields it has a value for. The Movie::fromRef and Series::fromRef functions read these
 * refs back, so a field left out here is lost to them.
 */
#include "episode.h"
#include "livechannel.h"
#include "movie.h"
#include "series.h"

ContentRef LiveChannel::ref(const std::optional<QString> &group) const
{
    ContentRef r;
    r.id = id;
    r.kind = ContentKind::Live;
    r.name = name;
    r.image = logo;
    r.group = group;
    r.url = url;
    r.userAgent = userAgent;
    r.tvgId = tvgId;
    // Set even when it is 0, so a channel's JSON has this key too.
    r.num = num;
    return r;
}

ContentRef Movie::ref(const std::optional<QString> &group) const
{
    ContentRef r;
    r.id = id;
    r.kind = ContentKind::Movie;
    r.name = name;
    r.image = poster;
    r.group = group;
    r.ext = ext;
    r.url = url;
    return r;
}

ContentRef Series::ref(const std::optional<QString> &group) const
{
    ContentRef r;
    r.id = id;
    r.kind = ContentKind::Series;
    r.name = name;
    r.image = cover;
    r.group = group;
    // Series::fromRef takes this id first, before trying the digits of id.
    r.seriesId = seriesId;
    r.seriesName = name;
    return r;
}

QString Episode::refName(int season, int number, const QString &title)
{
    // Two digits are a minimum, so episode 100 gives E100. The title goes in last, so a "%1"
    // inside it is not taken for a placeholder.
    return QStringLiteral("S%1E%2 \u00B7 %3")
        .arg(season, 2, 10, QLatin1Char('0'))
        .arg(number, 2, 10, QLatin1Char('0'))
        .arg(title);
}

ContentRef Episode::ref(
    const QString &series, const QString &seriesName, const std::optional<QString> &fallbackImage) const
{
    ContentRef r;
    r.id = id;
    r.kind = ContentKind::Episode;
    r.name = refName(season, number, title);
    r.image = image ? image : fallbackImage;
    // An episode is grouped under its series' name, not a category.
    r.group = seriesName;
    r.ext = ext;
    r.seriesId = series;
    r.seriesName = seriesName;
    r.season = season;
    r.episode = number;
    r.url = url;
    return r;
}
