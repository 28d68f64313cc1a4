#pragma once

#include <QByteArray>

namespace XtreamGen
{

// A get_vod_streams reply of count movies as panels send it: PHP-style escaping ("\/" and \uXXXX),
// ids, ratings and dates sometimes as numbers and sometimes as strings, blank and null fields.
// The same bytes for a given seed on every run; about 300 bytes per movie.
[[nodiscard]] QByteArray vodStreamsReply(int count, unsigned seed = 7);

// A get_live_streams reply of count channels spread over 40 categories ("0" to "39"), and a
// get_series reply of count series spread over 30 ("0" to "29"); plainer than the movies.
[[nodiscard]] QByteArray liveStreamsReply(int count);
[[nodiscard]] QByteArray seriesReply(int count);

// A categories reply: ids first..first+count-1, each named by `name` of its id.
[[nodiscard]] QByteArray categoriesReply(int first, int count, QByteArray (*name)(int id));

} // namespace XtreamGen
