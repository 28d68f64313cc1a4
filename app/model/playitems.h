#pragma once

#include "catalog/contentref.h"
#include "catalog/episode.h"
#include "catalog/livechannel.h"
#include "catalog/movie.h"
#include "catalog/series.h"
#include "playitem.h"
#include "source/source.h"

#include <QString>
#include <QUrl>
#include <optional>

// The rules that turn a catalogue item into what the player opens, apart from any app state:
// the caller gives the source, the live extension, the resume position and the programme on air.
namespace PlayItems
{
// The stream address of a reference: its own address, else one built for an Xtream source.
[[nodiscard]] std::optional<QUrl> url(
    const ContentRef &ref, const std::optional<Source> &source, const QString &liveExtension);

[[nodiscard]] PlayItem channel(
    const LiveChannel &channel, const ContentRef &ref, const QUrl &address, const std::optional<QString> &onAir);
[[nodiscard]] PlayItem movie(
    const Movie &movie, const ContentRef &ref, const QUrl &address, std::optional<double> startAt);
[[nodiscard]] PlayItem episode(const Episode &episode, const Series &series, const std::optional<QString> &cover,
    const ContentRef &ref, const QUrl &address, std::optional<double> startAt);
// A stored reference (history, favourites) played as it was kept.
[[nodiscard]] PlayItem stored(const ContentRef &ref, const QUrl &address, std::optional<double> startAt);
} // namespace PlayItems
