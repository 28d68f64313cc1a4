#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Character-level helpers of the playlist reader.
namespace M3UText
{

// Space, tab and the other Unicode space separators; line breaks are not white space here.
[[nodiscard]] bool isSpace(QChar c);
[[nodiscard]] QStringView trimmed(QStringView s);
[[nodiscard]] QStringView trimmedOf(QStringView s, QStringView set);
// Decimal digits 0-9 with an optional leading sign; none when empty, not a number or out of range.
[[nodiscard]] std::optional<int> decimal(QStringView s, bool allowSign = true);

// Whether the first 12 characters of the line, upper-cased, begin with the tag.
[[nodiscard]] bool headStartsWith(QStringView line, const char *tag);
// Whether the line, lower-cased, begins with the prefix.
[[nodiscard]] bool lowerStartsWith(QStringView line, const char *prefix);

// Calls f for each line; LF, CR, CR LF, U+0085, U+2028 and U+2029 end a line.
template <typename F> void forEachLine(QStringView text, F &&f)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if ((c > u'\r' && c < 0x85) || (c != u'\n' && c != u'\r' && c != 0x85 && c != 0x2028 && c != 0x2029))
            continue;
        f(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        f(text.sliced(start));
}

[[nodiscard]] bool isKeyChar(QChar c);
// Whether the key, lower-cased, is the given lower-case ASCII key (only ASCII letters lower-case to ASCII
// letters that keys use).
[[nodiscard]] bool asciiKeyIs(QStringView key, const char *lowerKey);

// Calls f(key, value) for each key="value" of the line, key as written (not lower-cased).
template <typename F> void forEachAttribute(QStringView line, F &&f)
{
    const qsizetype n = line.size();
    for (qsizetype i = line.indexOf(u'='); i >= 0 && i + 1 < n; i = line.indexOf(u'=', i)) {
        if (line[i + 1] != u'"') {
            ++i;
            continue;
        }
        qsizetype k = i;
        while (k > 0 && isKeyChar(line[k - 1]))
            --k;
        const qsizetype open = i + 2;
        qsizetype close = line.indexOf(u'"', open);
        if (close < 0)
            close = n;
        if (k < i)
            f(line.sliced(k, i - k), line.sliced(open, close - open));
        if (close + 1 >= n)
            break;
        i = close + 1;
    }
}

enum class AddressKind { Series, Movie, VideoFile, Other };

// What the address alone says: "/series/" or "/movie/" in its path, else a video file name.
[[nodiscard]] AddressKind addressKind(QStringView url);
// The last dot-separated piece of the address before "?" when it has at most 4 characters;
// none where the item's default extension applies.
[[nodiscard]] std::optional<QStringView> extensionView(QStringView url);

} // namespace M3UText
