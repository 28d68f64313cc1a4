/*
 * Answers small questions about playlist text: whether a line begins with a tag, whether a string
 * is a number or a given key, and what an address says about its item. The two line prefix tests
 * compare character by character when the characters looked at are all ASCII, and otherwise fall
 * back on Qt's full case mapping. The address functions look just at what precedes the first "?".
 * A view handed back points into the caller's text, which must outlive it.
 */
#include "m3utext.h"

#include "text/unicodetext.h"

#include <cstring>
#include <limits>

namespace
{

// Narrowing to char drops the high byte, so the text must be ASCII; headStartsWith checks that
// first.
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

// Whether the text begins with the lower-case ASCII pattern, compared case-insensitively in ASCII.
bool asciiLowerStartsWith(QStringView text, QLatin1StringView pattern)
{
    if (text.size() < pattern.size())
        return false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (asciiLower(text[i].unicode()) != pattern[i])
            return false;
    }
    return true;
}

} // namespace

namespace M3UText
{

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
        // One past the int maximum is let through so that "-2147483648" can still be negated; the
        // range test after the loop refuses the same digits without the minus. Stopping here also
        // keeps a long run of digits from overflowing the 64-bit value.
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
    // Full upper-casing can turn other letters into ASCII ones, such as a dotless i into "I", so
    // the comparison has to follow the mapping.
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
    // forEachAttribute walks back from "=" while this holds, so it decides where a key starts: in
    // -1 tvg-id="x" the space ends the walk and the key is tvg-id.
    return c == u'-' || c == u'_' || c.isLetterOrNumber();
}

bool asciiKeyIs(QStringView key, QLatin1StringView lowerKey)
{
    // Equal sizes turn the prefix test into a test of the whole key.
    return key.size() == lowerKey.size() && asciiLowerStartsWith(key, lowerKey);
}

AddressKind addressKind(QStringView url)
{
    using namespace Qt::StringLiterals;
    const qsizetype q = findChar<u'?'>(url);
    const QStringView path = q < 0 ? url : url.first(q);
    // The words are ASCII, and no other character lower-cases to one of their letters, so an
    // ASCII comparison gives what lower-casing the whole address would.
    bool movie = false;
    // "/series/" wins wherever it stands, so a "/movie/" is just remembered while the search goes
    // on. Resuming at i + 1 lets the slash that closes one word open the next:
    // "/movie/series/1.mkv" is Series.
    for (qsizetype i = findChar<u'/'>(path); i >= 0; i = findChar<u'/'>(path, i + 1)) {
        const QStringView rest = path.sliced(i);
        if (asciiLowerStartsWith(rest, "/series/"_L1))
            return AddressKind::Series;
        movie = movie || asciiLowerStartsWith(rest, "/movie/"_L1);
    }
    if (movie)
        return AddressKind::Movie;
    static constexpr QLatin1StringView videoExtensions[]
        = { ".mp4"_L1, ".mkv"_L1, ".avi"_L1, ".mov"_L1, ".m4v"_L1, ".wmv"_L1, ".flv"_L1, ".webm"_L1 };
    for (const QLatin1StringView ext : videoExtensions) {
        if (path.size() >= ext.size() && asciiLowerStartsWith(path.last(ext.size()), ext))
            return AddressKind::VideoFile;
    }
    return AddressKind::Other;
}

std::optional<QStringView> extensionView(QStringView url)
{
    const qsizetype q = findChar<u'?'>(url);
    QStringView path = q < 0 ? url : url.first(q);
    // Empty pieces are dropped, so trailing dots do not count.
    while (!path.isEmpty() && path.back() == u'.')
        path.chop(1);
    if (path.isEmpty())
        return std::nullopt;
    const qsizetype dot = path.lastIndexOf(u'.');
    const QStringView last = dot < 0 ? path : path.sliced(dot + 1);
    if (last.size() > 4 && (last.size() > 16 || UnicodeText::graphemeCount(last) > 4))
        return std::nullopt;
    return last;
}

} // namespace M3UText
