#pragma once

#include <QString>

// Texts that share the buffer of another text instead of holding a copy: a list of a hundred
// thousand items holds each id and name once.
namespace SharedText
{
// whole from `from` to its end, in whole's buffer (a tail keeps the terminating zero).
[[nodiscard]] QString tail(const QString &whole, qsizetype from);
// part itself, or the same text in whole's buffer when whole ends with it.
[[nodiscard]] QString within(const QString &whole, QString part);
} // namespace SharedText
