#pragma once

#include <QString>

// A provider category. Built through make(), which cleans the name and decides the adult flag.
struct Category {
    QString id;
    QString name;
    QString rawName;
    bool isAdult = false;

    bool operator==(const Category &) const = default;

    [[nodiscard]] static Category make(const QString &id, const QString &rawName);
};
