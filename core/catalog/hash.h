#pragma once

#include <QString>

namespace Hash
{
// FNV-1a 64-bit over the UTF-8 bytes, 16 lower-case hex digits. Cache folders, "u:" ids and
// playlist series ids depend on this exact form.
[[nodiscard]] QString fnv1a64Hex(QStringView text);
[[nodiscard]] quint64 fnv1a64(QByteArrayView bytes);
} // namespace Hash
