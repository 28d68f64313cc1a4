#pragma once

#include "io/readprogress.h"

#include <QByteArray>

// What a provider reply is at its top level, judged as Qt's reader takes it (a leading byte-order
// mark allowed). The parsers read anything leniently; these tell a list or a details object from
// an error page before a reply is allowed to replace a cached one.
namespace ReplyShape
{
// Judged a part at a time, so that a list of any size is never held as a tree; progress hears how
// far the reply has been read.
[[nodiscard]] bool isJsonArray(const QByteArray &reply, const ReadProgress &progress = {});
// Movie details: an object holding "info", an object or the empty array PHP writes for an empty one.
[[nodiscard]] bool isMovieInfo(const QByteArray &reply);
// Series details: an object holding "episodes" or "info".
[[nodiscard]] bool isSeriesInfo(const QByteArray &reply);
} // namespace ReplyShape
