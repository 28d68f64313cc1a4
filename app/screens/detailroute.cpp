/*
 * Maps a catalogue value to a screen name by the exact metatype its variant holds, so an invalid
 * variant gives an empty string.
 */
#include "detailroute.h"

#include "catalog/movie.h"
#include "catalog/series.h"

QString DetailRoute::kindOf(const QVariant &item)
{
    if (item.metaType() == QMetaType::fromType<Movie>())
        return QStringLiteral("movie");
    if (item.metaType() == QMetaType::fromType<Series>())
        return QStringLiteral("series");
    return {};
}
