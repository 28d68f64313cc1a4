#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

// The account check's reply. Nothing here is judged: a refused login or an inactive status still
// parses, and the repository decides what to do with it.
struct AccountInfo {
    bool authenticated = false;
    // The provider's status word, case kept ("Active", "Expired", ...).
    std::optional<QString> status;
    // End of the subscription; absent means no end.
    std::optional<QDateTime> expiry;
    bool isTrial = false;
    std::optional<int> maxConnections;
    std::optional<int> activeConnections;
    // As sent ("ts", "m3u8", ...), not trimmed.
    QStringList allowedFormats;
    std::optional<QString> serverTimeZone;

    bool operator==(const AccountInfo &) const = default;

    // "ts" unless the account allows "m3u8" and not "ts".
    [[nodiscard]] QString liveExtension() const;
    // Whole days until the expiry, rounded up, never below 0; absent without an expiry.
    [[nodiscard]] std::optional<int> daysLeft(const QDateTime &now) const;
};
