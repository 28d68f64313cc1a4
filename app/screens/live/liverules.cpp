/*
 * Decides, without keeping any state, which groups a live channel screen offers, how they are
 * titled and counted, and which state it shows. The chip list is built first; title and repaired
 * then look the selection up in it by id. Its order matters beyond display, because a repaired
 * selection lands on the first chip.
 */
#include "liverules.h"

#include "text/tr.h"

namespace LiveRules
{

QList<Chip> chips(bool hasFavorites, bool hasRecent, const QList<Category> &visibleCategories)
{
    QList<Chip> list;
    // Room for the categories and at most three pseudo-groups: 40 categories reserve 43 places.
    list.reserve(visibleCategories.size() + 3);
    if (hasFavorites)
        list.append({ favoritesId, Tr::pick(QStringLiteral("Favoris"), QStringLiteral("Favorites")),
            QStringLiteral("star.fill") });
    if (hasRecent)
        list.append({ recentId, Tr::pick(QStringLiteral("Récentes"), QStringLiteral("Recent")),
            QStringLiteral("clock.arrow.circlepath") });
    // Added unconditionally, so the result is never empty and a repair against it always finds a
    // chip.
    list.append(
        { allId, Tr::pick(QStringLiteral("Toutes"), QStringLiteral("All")), QStringLiteral("square.grid.2x2") });
    for (const Category &category : visibleCategories)
        list.append({ category.id, category.name, QString() });
    return list;
}

QString title(const QList<Chip> &chips, const std::optional<QString> &selection)
{
    // An empty id is still a selection and is looked up like the others; only a missing one skips
    // the search.
    if (selection) {
        for (const Chip &chip : chips) {
            if (chip.id == *selection)
                return chip.title;
        }
    }
    return Tr::pick(QStringLiteral("Chaînes"), QStringLiteral("Channels"));
}

std::optional<QString> repaired(const QList<Chip> &chips, const std::optional<QString> &selection)
{
    if (selection) {
        for (const Chip &chip : chips) {
            if (chip.id == *selection)
                return selection;
        }
    }
    // first() needs a non-empty list, so with no chips the selection is returned as it came.
    if (chips.isEmpty())
        return selection;
    // A missing selection ends here too. With favourites selected but none left, the result is the
    // recent group if there is one, else the "all" group.
    return chips.first().id;
}

QString countText(qsizetype count)
{
    const QString number = QString::number(count);
    // The two languages differ at zero: English takes the plural there, French the singular, hence
    // == 1 here and <= 1 below.
    if (Tr::english())
        return number + (count == 1 ? QStringLiteral(" channel") : QStringLiteral(" channels"));
    return number + (count <= 1 ? QStringLiteral(" chaîne") : QStringLiteral(" chaînes"));
}

QString emptyHint(const std::optional<QString> &selection)
{
    if (selection == favoritesId)
        return Tr::pick(QStringLiteral("Appui long sur une chaîne pour l'ajouter à tes favoris."),
            QStringLiteral("Press and hold a channel to add it to your favorites."));
    return Tr::pick(
        QStringLiteral("Aucune chaîne dans cette catégorie."), QStringLiteral("No channels in this category."));
}

State state(bool hasCatalogue, bool loading, bool hasError, bool catalogueHasChannels)
{
    // Loading and errors count only while there is no catalogue, so a reload, even a failed one,
    // leaves the channels on screen. Loading is tested before the error, so a retry shows Loading
    // although the previous error may still be set.
    if (!hasCatalogue && loading)
        return State::Loading;
    if (!hasCatalogue && hasError)
        return State::Failed;
    if (hasCatalogue && catalogueHasChannels)
        return State::Channels;
    // Reached by an empty catalogue, and also when there is no catalogue, no load running and no
    // error.
    return State::NoChannels;
}

} // namespace LiveRules
