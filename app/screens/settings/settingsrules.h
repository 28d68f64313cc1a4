#pragma once

#include "source/source.h"
#include "xtream/accountinfo.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// What the settings screen writes in its rows; the screen itself only lays these out.
namespace SettingsRules
{
struct Row {
    QString label;
    QString value;
    bool operator==(const Row &) const = default;
};

struct Option {
    QVariant value;
    QString text;
    bool operator==(const Option &) const = default;
};

// The rows describing the source; never a password, never a user name written inside an address.
[[nodiscard]] QList<Row> sourceRows(const std::optional<Source> &source);
// The host alone when the address parses with one, else the address as stored.
[[nodiscard]] QString hostOf(const QString &address);
// "Illimité" / "Never" without an end, else the day with its first letter in capitals.
[[nodiscard]] QString subscriptionEnd(const std::optional<QDateTime> &expiry);
// "active / max", only when the account gives a maximum.
[[nodiscard]] std::optional<QString> connections(const AccountInfo &account);
// "1.0 (1)" when the app names neither its version nor its build.
[[nodiscard]] QString versionText(const QString &shortVersion, const QString &build);

[[nodiscard]] QList<Option> liveFormatOptions();
[[nodiscard]] QList<Option> bufferOptions();
} // namespace SettingsRules
