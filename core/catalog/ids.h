#pragma once

#include <QString>
#include <optional>

namespace Ids
{
// Stable id of a playlist item, from the raw address text (never a normalised URL).
[[nodiscard]] QString fromURL(const QString &address);
// The digits after the first colon, when that key is only digits; they share the id's buffer.
[[nodiscard]] std::optional<QString> numericPart(const QString &id);
} // namespace Ids
