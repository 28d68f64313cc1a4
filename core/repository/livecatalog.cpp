/*
 * Finds a category by linear scan and returns a copy.
 */
#include "livecatalog.h"

std::optional<Category> LiveCatalog::category(QStringView id) const
{
    for (const Category &c : categories) {
        if (c.id == id)
            return c;
    }
    return std::nullopt;
}
