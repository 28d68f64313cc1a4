#pragma once

#include "catalog/category.h"
#include "catalog/contentref.h"
#include "catalog/livechannel.h"
#include "library/librarydata.h"

#include <QList>
#include <QString>
#include <optional>

// The home screen's rules: greeting, subscription badge, channel rows, continue-watching texts and
// the choice of the new-releases category.
namespace HomeRules
{
inline constexpr int continueLimit = 20;
inline constexpr int discoverLimit = 16;
inline constexpr int rowLength = 24;

// By the hour (0...23): morning 5-11, afternoon 12-17, evening otherwise.
[[nodiscard]] QString greeting(int hour);

struct Badge {
    QString text;
    // Seven days or fewer, expired included.
    bool urgent = false;
    bool operator==(const Badge &) const = default;
};
// Only for 30 days left or fewer.
[[nodiscard]] std::optional<Badge> subscriptionBadge(std::optional<int> daysLeft);

// Recent channels that are not favourites, order kept.
[[nodiscard]] QList<LiveChannel> recentNotFavorite(
    const QList<LiveChannel> &recent, const QList<LiveChannel> &favorites);
// Whether the home shows channels to discover: no favourite and no recent channel.
[[nodiscard]] bool discovers(const QList<LiveChannel> &favorites, const QList<LiveChannel> &recent);
// The first visible channels for a user with neither favourite nor recent channels, else none.
[[nodiscard]] QList<LiveChannel> discoverChannels(
    const QList<LiveChannel> &favorites, const QList<LiveChannel> &recent, const QList<LiveChannel> &visible);

// Position over duration, clamped; 0 with no known duration; none without a resume point.
[[nodiscard]] std::optional<double> resumeFraction(const LibraryData &library, const QString &id);
// The group without a resume point, else the episode's name (episodes only) and the time text.
[[nodiscard]] std::optional<QString> resumeSubtitle(const ContentRef &ref, const LibraryData &library);
// An episode's series name when it has one, else the item's own name.
[[nodiscard]] QString resumeTitle(const ContentRef &ref);

// The first category whose folded name holds a new-releases keyword, else the first; -1 for none.
[[nodiscard]] qsizetype newReleasesCategory(const QList<Category> &visible);
} // namespace HomeRules
