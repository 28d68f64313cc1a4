#include "ids.h"

#include "hash.h"
#include "text/sharedtext.h"

namespace
{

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

// One allocation for the id, where prefix + stem.toString() would make two.
QString withPrefix(QStringView prefix, QStringView stem)
{
    QString id;
    id.reserve(prefix.size() + stem.size());
    id.append(prefix);
    id.append(stem);
    return id;
}

// The text up to the first occurrence of `sep`, after skipping leading `sep` characters.
QStringView upToFirst(QStringView s, QChar sep)
{
    qsizetype start = 0;
    while (start < s.size() && s[start] == sep)
        ++start;
    for (qsizetype at = start; at < s.size(); ++at) {
        if (s[at] == sep)
            return s.sliced(start, at - start);
    }
    return s.sliced(start);
}

} // namespace

namespace Ids
{

QString fromURL(const QString &address)
{
    const QStringView path = upToFirst(address, u'?');
    // Pieces between "/" without building a list: the first two and the last four bounds are enough.
    qsizetype slashes = 0;
    qsizetype first[2] = { -1, -1 };
    qsizetype last[4] = { -1, -1, -1, -1 }; // last[0] is the last slash
    // A plain walk: addresses are short, and a search call per piece costs more than the walk.
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (path[i] != u'/')
            continue;
        if (slashes < 2)
            first[slashes] = i;
        last[3] = last[2];
        last[2] = last[1];
        last[1] = last[0];
        last[0] = i;
        ++slashes;
    }
    const qsizetype n = slashes + 1;
    if (n >= 4) {
        const QStringView file = path.sliced(last[0] + 1);
        const QStringView stem = upToFirst(file, u'.');
        if (allDigits(stem)) {
            const qsizetype wordStart = n >= 5 ? last[3] + 1 : 0;
            const QStringView word = path.sliced(wordStart, last[2] - wordStart);
            if (word == u"live")
                return withPrefix(u"live:", stem);
            if (word == u"movie")
                return withPrefix(u"vod:", stem);
            if (word == u"series")
                return withPrefix(u"ep:", stem);
            const bool shortLive = n == 6 && path.first(first[0]).startsWith(u"http") && first[1] == first[0] + 1
                && (file.endsWith(u".ts") || file.endsWith(u".m3u8") || !file.contains(u'.'));
            if (shortLive)
                return withPrefix(u"live:", stem);
        }
    }
    return QStringLiteral("u:") + Hash::fnv1a64Hex(address);
}

std::optional<QString> numericPart(const QString &id)
{
    const qsizetype colon = id.indexOf(u':');
    if (colon < 0 || !allDigits(QStringView(id).sliced(colon + 1)))
        return std::nullopt;
    return SharedText::tail(id, colon + 1);
}

} // namespace Ids
