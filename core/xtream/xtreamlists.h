#pragma once

#include "catalog/livechannel.h"
#include "catalog/movie.h"
#include "catalog/series.h"

#include <QByteArray>
#include <QList>

// The large list replies with the size of their parallel chunks chosen (in objects); the results
// never depend on it. XtreamParse's list functions use a size that suits large lists.
namespace XtreamLists
{
[[nodiscard]] QList<LiveChannel> liveStreams(const QByteArray &reply, qsizetype chunkItems);
[[nodiscard]] QList<Movie> vodStreams(const QByteArray &reply, qsizetype chunkItems);
[[nodiscard]] QList<Series> series(const QByteArray &reply, qsizetype chunkItems);
} // namespace XtreamLists
