/*
 * Holds a guide entry's times and texts as a plain value compared field by field.
 */
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// A guide entry.
struct Programme {
    QDateTime start;
    QDateTime stop;
    QString title;
    std::optional<QString> desc;
    bool hasArchive = false;

    bool operator==(const Programme &) const = default;
};
