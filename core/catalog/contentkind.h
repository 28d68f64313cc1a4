#pragma once

#include <QString>
#include <optional>

enum class ContentKind { Live, Movie, Episode, Series, Other };

namespace ContentKinds
{
[[nodiscard]] QString toString(ContentKind kind);
// Absent for any text that is not one of the five stored values.
[[nodiscard]] std::optional<ContentKind> fromString(QStringView text);
} // namespace ContentKinds
