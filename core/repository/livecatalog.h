#pragma once

#include "catalog/category.h"
#include "catalog/livechannel.h"

#include <QList>
#include <QString>
#include <optional>

// The categories and channels of the live screens, in provider order.
struct LiveCatalog {
    QList<Category> categories;
    QList<LiveChannel> channels;

    bool operator==(const LiveCatalog &) const = default;

    // The first category with exactly this id.
    [[nodiscard]] std::optional<Category> category(QStringView id) const;
};
