#pragma once

#include <QByteArray>

namespace XtreamGen
{

// A get_vod_streams reply of count movies as panels send it: PHP-style escaping ("\/" and \uXXXX),
// ids, ratings and dates sometimes as numbers and sometimes as strings, blank and null fields.
// The same bytes for a given seed on every run; about 300 bytes per movie.
[[nodiscard]] QByteArray vodStreamsReply(int count, unsigned seed = 7);

} // namespace XtreamGen
