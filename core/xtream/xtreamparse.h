#pragma once

#include "catalog/category.h"
#include "catalog/livechannel.h"
#include "catalog/movie.h"
#include "catalog/movieinfo.h"
#include "catalog/programme.h"
#include "catalog/series.h"
#include "catalog/seriesdetails.h"
#include "common/result.h"
#include "io/readprogress.h"
#include "xtream/accountinfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Turns Xtream player API replies into catalogue values. Pure functions, callable from any thread
// (the repository runs them off the GUI thread). Lenient throughout: list parsers skip entries they
// cannot use, and a reply that is not the expected JSON gives an empty list or no details. Only the
// account reply can fail. Fallback names follow the interface language at the moment of the call.
namespace XtreamParse
{

// Fails with NuvoError::unexpectedResponse when the reply is not a JSON object with a "user_info"
// object. A refused login or an inactive account still parses.
[[nodiscard]] Result<AccountInfo> account(const QByteArray &reply);

// get_live_categories, get_vod_categories, get_series_categories. The first entry of an id wins.
[[nodiscard]] QList<Category> categories(const QByteArray &reply);
// get_live_streams
[[nodiscard]] QList<LiveChannel> liveStreams(const QByteArray &reply);
// get_vod_streams
[[nodiscard]] QList<Movie> vodStreams(const QByteArray &reply);
// get_series (episodes stay absent; they come with the details)
[[nodiscard]] QList<Series> series(const QByteArray &reply);
// The same lists from a large reply whose reader is told how far it got (see ReadProgress).
[[nodiscard]] QList<Category> categories(const QByteArray &reply, const ReadProgress &progress);
[[nodiscard]] QList<LiveChannel> liveStreams(const QByteArray &reply, const ReadProgress &progress);
[[nodiscard]] QList<Movie> vodStreams(const QByteArray &reply, const ReadProgress &progress);
[[nodiscard]] QList<Series> series(const QByteArray &reply, const ReadProgress &progress);
// get_vod_info; absent without an "info" object.
[[nodiscard]] std::optional<MovieInfo> vodInfo(const QByteArray &reply);
// get_series_info; episodes of each season by ascending number, one per number.
[[nodiscard]] SeriesDetails seriesInfo(const QByteArray &reply);
// get_short_epg; by ascending start, one programme per start time.
[[nodiscard]] QList<Programme> epgListings(const QByteArray &reply);

// The trimmed text when it looks like an http(s) image address, else absent.
[[nodiscard]] std::optional<QString> validImage(QStringView text);
// "01:30:00", "90", "90 min", "5400" -> seconds; absent for nothing usable.
[[nodiscard]] std::optional<qint64> parseDuration(QStringView text);
// An 11-character video id, bare or taken from a watch or short address.
[[nodiscard]] std::optional<QString> youtubeId(QStringView text);
// "Show - S01E02 - Pilot" -> "Pilot"; a title without a season-episode marker is only trimmed.
[[nodiscard]] QString cleanEpisodeTitle(QStringView text);

} // namespace XtreamParse
