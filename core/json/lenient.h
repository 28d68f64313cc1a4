#pragma once

#include "json/jsondocument.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// Provider replies differ in their value types (numbers as strings, flags as "yes", "null" for
// nothing); every reply field is read through these.
namespace Lenient
{
using Value = std::optional<JsonDocument::Element>;

[[nodiscard]] std::optional<QString> str(const QJsonObject &object, QStringView key);
[[nodiscard]] std::optional<qint64> int64(const QJsonObject &object, QStringView key);
[[nodiscard]] bool flag(const QJsonObject &object, QStringView key);
[[nodiscard]] std::optional<QString> firstURL(const QJsonObject &object, QStringView key);

// The same rules on a value already taken out of an object.
[[nodiscard]] std::optional<QString> str(const QJsonValue &value);
[[nodiscard]] std::optional<qint64> int64(const QJsonValue &value);

// The same rules on a member of a parsed reply (absent when the key was missing). Integers keep
// every digit as written; only fractions and exponents go through a double.
[[nodiscard]] std::optional<QString> str(const Value &value);
[[nodiscard]] std::optional<qint64> int64(const Value &value);
[[nodiscard]] bool flag(const Value &value);
[[nodiscard]] std::optional<QString> firstURL(const Value &value);

// "12", "+7", "12.9", "1e3" read as integers; locale-independent.
[[nodiscard]] std::optional<qint64> parseInt(QStringView text);
// strtod in the C locale over the whole text; absent when anything is left over.
[[nodiscard]] std::optional<double> parseDouble(QStringView text);
// Whitespace and line breaks: general category Z, tab, U+000A..U+000D and U+0085.
[[nodiscard]] QStringView trimmedWithLineBreaks(QStringView text);
} // namespace Lenient
