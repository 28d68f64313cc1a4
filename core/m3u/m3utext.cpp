#include "m3utext.h"

#include <QTextBoundaryFinder>

#include <cstring>
#include <limits>

namespace {

char asciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char(c - u'a' + 'A') : char(c);
}

char asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char(c - u'A' + 'a') : char(c);
}

bool allAscii(QStringView s)
{
    for (const QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Compares an ASCII pattern with the start of a text through a per-character case mapping.
template<typename Map> bool startsWithMapped(QStringView head, const char *pattern, Map map)
{
    const std::size_t len = std::strlen(pattern);
    if (std::size_t(head.size()) < len)
        return false;
    for (std::size_t i = 0; i < len; ++i) {
        if (map(head[qsizetype(i)].unicode()) != pattern[i])
            return false;
    }
    return true;
}

qsizetype graphemeCount(QStringView s)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s.data(), s.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

}

namespace M3UText {

bool isSpace(QChar c)
{
    if (c == u' ' || c == u'\t')
        return true;
    return c.unicode() >= 0x80 && c.category() == QChar::Separator_Space;
}

QStringView trimmed(QStringView s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

QStringView trimmedOf(QStringView s, QStringView set)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && set.contains(s[b]))
        ++b;
    while (e > b && set.contains(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

std::optional<int> decimal(QStringView s, bool allowSign)
{
    bool negative = false;
    if (allowSign && !s.isEmpty() && (s.front() == u'+' || s.front() == u'-')) {
        negative = s.front() == u'-';
        s = s.sliced(1);
    }
    if (s.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return std::nullopt;
    return int(value);
}

bool headStartsWith(QStringView line, const char *tag)
{
    const QStringView head = line.first(std::min<qsizetype>(line.size(), 12));
    if (allAscii(head))
        return startsWithMapped(head, tag, asciiUpper);
    return head.toString().toUpper().startsWith(QLatin1StringView(tag));
}

bool lowerStartsWith(QStringView line, const char *prefix)
{
    // Case mapping never shortens a character, so the same number of characters is enough.
    const QStringView head = line.first(std::min<qsizetype>(line.size(), qsizetype(std::strlen(prefix))));
    if (allAscii(head))
        return startsWithMapped(head, prefix, asciiLower);
    return head.toString().toLower().startsWith(QLatin1StringView(prefix));
}

bool isKeyChar(QChar c)
{
    return c == u'-' || c == u'_' || c.isLetterOrNumber();
}

AddressKind addressKind(QStringView url)
{
    const qsizetype q = url.indexOf(u'?');
    const QStringView path = q < 0 ? url : url.first(q);
    if (path.contains(u"/series/", Qt::CaseInsensitive))
        return AddressKind::Series;
    if (path.contains(u"/movie/", Qt::CaseInsensitive))
        return AddressKind::Movie;
    static const char16_t *const videoExtensions[] = { u".mp4", u".mkv", u".avi", u".mov",
                                                       u".m4v", u".wmv", u".flv", u".webm" };
    for (const char16_t *ext : videoExtensions) {
        if (path.endsWith(QStringView(ext), Qt::CaseInsensitive))
            return AddressKind::VideoFile;
    }
    return AddressKind::Other;
}

QString extension(QStringView url, const QString &fallback)
{
    const qsizetype q = url.indexOf(u'?');
    QStringView path = q < 0 ? url : url.first(q);
    // Empty pieces are dropped, so trailing dots do not count.
    while (!path.isEmpty() && path.back() == u'.')
        path.chop(1);
    if (path.isEmpty())
        return fallback;
    const qsizetype dot = path.lastIndexOf(u'.');
    const QStringView last = dot < 0 ? path : path.sliced(dot + 1);
    if (last.size() > 4 && (last.size() > 16 || graphemeCount(last) > 4))
        return fallback;
    return last.toString();
}

}
