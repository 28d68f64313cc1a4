#pragma once

#include "catalog/episode.h"
#include "catalog/livechannel.h"
#include "catalog/series.h"
#include "playitem.h"

#include <QList>
#include <QUuid>
#include <optional>

// What the root view hands to the player. Every request has a new id, so a new request replaces
// the player on screen even for the same item.
struct PlayerRequest {
    QUuid id;
    PlayItem item;
    // The channels the player zaps through; empty for movies, episodes and stored references.
    QList<LiveChannel> channels;
    // Position of the playing channel in `channels`, when it is there.
    std::optional<qsizetype> channelIndex;
    // Every episode of every season, for the next episode; empty otherwise.
    QList<Episode> episodes;
    std::optional<Series> series;

    bool operator==(const PlayerRequest &) const = default;
};
