#include "m3utext.h"

#include <QTextBoundaryFinder>

#include <cstring>
#include <limits>

namespace
{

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
template <typename Map> bool startsWithMapped(QStringView head, const char *pattern, Map map)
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

bool containsAsciiLower(QStringView text, const char *needle)
{
    const qsizetype len = qsizetype(std::strlen(needle));
    for (qsizetype at = text.indexOf(QLatin1Char(needle[0])); at >= 0 && at + len <= text.size();
         at = text.indexOf(QLatin1Char(needle[0]), at + 1)) {
        if (startsWithMapped(text.sliced(at), needle, asciiLower))
            return true;
    }
    return false;
}

qsizetype graphemeCount(QStringView s)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s.data(), s.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

} // namespace

namespace M3UText
{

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

bool asciiKeyIs(QStringView key, const char *lowerKey)
{
    return std::size_t(key.size()) == std::strlen(lowerKey) && startsWithMapped(key, lowerKey, asciiLower);
}

AddressKind addressKind(QStringView url)
{
    const qsizetype q = url.indexOf(u'?');
    const QStringView path = q < 0 ? url : url.first(q);
    // The words are ASCII, and no other character lower-cases to one of their letters, so an
    // ASCII comparison gives what lower-casing the whole address would.
    if (containsAsciiLower(path, "/series/"))
        return AddressKind::Series;
    if (containsAsciiLower(path, "/movie/"))
        return AddressKind::Movie;
    static const char *const videoExtensions[] = { ".mp4", ".mkv", ".avi", ".mov", ".m4v", ".wmv", ".flv", ".webm" };
    for (const char *ext : videoExtensions) {
        const qsizetype len = qsizetype(std::strlen(ext));
        if (path.size() >= len && startsWithMapped(path.last(len), ext, asciiLower))
            return AddressKind::VideoFile;
    }
    return AddressKind::Other;
}

std::optional<QStringView> extensionView(QStringView url)
{
    const qsizetype q = url.indexOf(u'?');
    QStringView path = q < 0 ? url : url.first(q);
    // Empty pieces are dropped, so trailing dots do not count.
    while (!path.isEmpty() && path.back() == u'.')
        path.chop(1);
    if (path.isEmpty())
        return std::nullopt;
    const qsizetype dot = path.lastIndexOf(u'.');
    const QStringView last = dot < 0 ? path : path.sliced(dot + 1);
    if (last.size() > 4 && (last.size() > 16 || graphemeCount(last) > 4))
        return std::nullopt;
    return last;
}

} // namespace M3UText
