#pragma once

#include "catalog/category.h"

#include <QList>
#include <QString>
#include <optional>

// The rules of the live TV screen: its groups (chips), their titles and counts, which state the
// screen shows, and how a selection that names no group is repaired.
namespace LiveRules
{

// Pseudo-groups; never a provider category id.
inline const QString favoritesId = QStringLiteral("__fav");
inline const QString recentId = QStringLiteral("__recent");
inline const QString allId = QStringLiteral("__all");

struct Chip {
    QString id;
    QString title;
    QString icon; // empty for a provider category
    bool operator==(const Chip &) const = default;
};

// Favourites and recent channels first (when there are some), then every channel, then the visible
// categories in catalogue order.
[[nodiscard]] QList<Chip> chips(bool hasFavorites, bool hasRecent, const QList<Category> &visibleCategories);
// The title of the selected chip, else "Channels".
[[nodiscard]] QString title(const QList<Chip> &chips, const std::optional<QString> &selection);
// A selection naming a chip stays; any other becomes the first chip.
[[nodiscard]] std::optional<QString> repaired(const QList<Chip> &chips, const std::optional<QString> &selection);
// "12 channels", "1 channel", "0 channels"; in French "0 chaîne", "1 chaîne", "12 chaînes".
[[nodiscard]] QString countText(qsizetype count);
// What an empty group says instead of rows.
[[nodiscard]] QString emptyHint(const std::optional<QString> &selection);

enum class State { Loading, Failed, Channels, NoChannels };
// The catalogue's channels are counted before any adult filtering.
[[nodiscard]] State state(bool hasCatalogue, bool loading, bool hasError, bool catalogueHasChannels);

} // namespace LiveRules
