/*
 * Hashes bytes with FNV-1a and formats the result as zero-padded hex.
 */
#include "hash.h"

namespace Hash
{

quint64 fnv1a64(QByteArrayView bytes)
{
    quint64 h = 0xcbf29ce484222325ULL;
    for (const char c : bytes) {
        // The unsigned cast stops bytes from 0x80 up from sign-extending.
        h ^= static_cast<quint8>(c);
        h *= 0x100000001b3ULL;
    }
    return h;
}

QString fnv1a64Hex(QStringView text)
{
    return QStringLiteral("%1").arg(fnv1a64(text.toUtf8()), 16, 16, QLatin1Char('0'));
}

} // namespace Hash
