/*
 * Gives playlist items string ids made from their addresses, and reads the number back out of such
 * an id. An address whose file name is a number gets a prefix for its kind plus that number, when
 * its path shows the kind; otherwise the id is a hash of the address.
 */
#include "ids.h"
#include "hash.h"

#include <QList>

namespace {

bool allDigits(QStringView s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The text up to the first occurrence of `sep`, after skipping leading `sep` characters.
QStringView upToFirst(QStringView s, QChar sep)
{
    // Skipped separators stay in the result: ".5.ts" gives ".5", which allDigits refuses.
    qsizetype start = 0;
    while (start < s.size() && s[start] == sep)
        ++start;
    const qsizetype at = s.indexOf(sep, start);
    return at < 0 ? s : s.first(at);
}

}

namespace Ids {

QString fromURL(const QString &address)
{
    const QStringView path = upToFirst(address, u'?');
    const QList<QStringView> pieces = path.split(u'/');
    const qsizetype n = pieces.size();
    if (n >= 4) {
        const QStringView file = pieces.last();
        const QStringView stem = upToFirst(file, u'.');
        if (allDigits(stem)) {
            const QStringView word = pieces[n - 4];
            if (word == u"live")
                return QStringLiteral("live:") + stem.toString();
            if (word == u"movie")
                return QStringLiteral("vod:") + stem.toString();
            if (word == u"series")
                return QStringLiteral("ep:") + stem.toString();
            const bool shortLive = n == 6 && pieces[0].startsWith(u"http") && pieces[1].isEmpty()
                && (file.endsWith(u".ts") || file.endsWith(u".m3u8") || !file.contains(u'.'));
            if (shortLive)
                return QStringLiteral("live:") + stem.toString();
        }
    }
    // The query is hashed too, so addresses differing just there are hashed as different texts.
    return QStringLiteral("u:") + Hash::fnv1a64Hex(address);
}

std::optional<QString> numericPart(QStringView id)
{
    const qsizetype colon = id.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const QStringView key = id.sliced(colon + 1);
    if (!allDigits(key))
        return std::nullopt;
    return key.toString();
}

}
