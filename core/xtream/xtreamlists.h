#pragma once

#include "catalog/category.h"
#include "catalog/livechannel.h"
#include "catalog/movie.h"
#include "catalog/series.h"

#include <QByteArray>
#include <QList>

// The large list replies with the size of their parallel chunks chosen (in objects), and of the
// pieces a large reply is parsed in (in bytes; 0: never in pieces); the results never depend on
// them. XtreamParse's list functions use sizes that suit large lists.
namespace XtreamLists
{
[[nodiscard]] QList<LiveChannel> liveStreams(const QByteArray &reply, qsizetype chunkItems, qsizetype pieceBytes = 0);
[[nodiscard]] QList<Movie> vodStreams(const QByteArray &reply, qsizetype chunkItems, qsizetype pieceBytes = 0);
[[nodiscard]] QList<Series> series(const QByteArray &reply, qsizetype chunkItems, qsizetype pieceBytes = 0);
// Built in order on the calling thread.
[[nodiscard]] QList<Category> categories(const QByteArray &reply, qsizetype pieceBytes);
} // namespace XtreamLists
