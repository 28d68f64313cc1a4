/*
 * Holds one live channel as a value and declares its conversion to a ContentRef, the form in which
 * it is stored.
 */
#pragma once

#include "contentref.h"

#include <QString>
#include <QStringList>
#include <optional>

struct LiveChannel {
    QString id;
    std::optional<QString> streamId;
    QString name;
    QString rawName;
    QStringList badges;
    std::optional<QString> logo;
    QString categoryId;
    std::optional<QString> tvgId;
    int num = 0;
    int archiveDays = 0;
    std::optional<QString> url;
    std::optional<QString> userAgent;

    bool operator==(const LiveChannel &) const = default;

    // The caller passes the group, which the ref takes instead of categoryId.
    [[nodiscard]] ContentRef ref(const std::optional<QString> &group) const;
};

// Large lists of them grow and close up by moving bytes.
Q_DECLARE_TYPEINFO(LiveChannel, Q_RELOCATABLE_TYPE);
