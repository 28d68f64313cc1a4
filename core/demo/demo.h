#pragma once

#include "catalog/livechannel.h"
#include "catalog/movie.h"
#include "catalog/movieinfo.h"
#include "catalog/programme.h"
#include "catalog/series.h"
#include "m3u/m3ucatalog.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

// The built-in catalogue of public test streams and open films, served like a parsed playlist.
// Built anew on every call, in the interface language of that moment.
namespace Demo
{

[[nodiscard]] M3UCatalog catalog();
[[nodiscard]] QList<LiveChannel> channels();
[[nodiscard]] QList<Movie> movies();
[[nodiscard]] QList<Series> series();
// Six one-hour programmes from the previous whole UTC hour, for a demo channel's id; else none.
[[nodiscard]] QList<Programme> programmes(const QString &id, const QDateTime &now);
// Details of the two films, by movie id.
[[nodiscard]] QHash<QString, MovieInfo> movieInfo();
// "asset:DemoLive<n>", with "En" for channels 1 and 2 in English.
[[nodiscard]] QString logo(int n);

} // namespace Demo
