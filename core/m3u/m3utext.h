#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <optional>

// Character-level helpers of the playlist reader.
namespace M3UText
{

// The first character at or after `from` that is one of Cs, or -1. Eight characters at a time
// where SSE2 is there: playlists are tens of megabytes, and Qt's search has a cost per call that
// dominates on their short lines.
template <char16_t... Cs> [[nodiscard]] qsizetype findFirstOf(QStringView s, qsizetype from = 0)
{
    const char16_t *begin = s.utf16();
    const char16_t *end = begin + s.size();
    const char16_t *p = begin + std::max<qsizetype>(from, 0);
#if defined(__SSE2__)
    for (; end - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i hits = _mm_setzero_si128();
        ((hits = _mm_or_si128(hits, _mm_cmpeq_epi16(v, _mm_set1_epi16(short(Cs))))), ...);
        if (const int mask = _mm_movemask_epi8(hits))
            return (p - begin) + qsizetype(__builtin_ctz(unsigned(mask)) / 2);
    }
#endif
    for (; p < end; ++p) {
        if (((*p == Cs) || ...))
            return p - begin;
    }
    return -1;
}

template <char16_t C> [[nodiscard]] qsizetype findChar(QStringView s, qsizetype from = 0)
{
    return findFirstOf<C>(s, from);
}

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
    for (qsizetype i = findFirstOf<u'\n', u'\r', 0x85, 0x2028, 0x2029>(text); i >= 0;
         i = findFirstOf<u'\n', u'\r', 0x85, 0x2028, 0x2029>(text, start)) {
        f(text.sliced(start, i - start));
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        f(text.sliced(start));
}

[[nodiscard]] bool isKeyChar(QChar c);
// Whether the key, lower-cased, is the given lower-case ASCII key (only ASCII letters lower-case to ASCII
// letters that keys use).
[[nodiscard]] bool asciiKeyIs(QStringView key, QLatin1StringView lowerKey);

// Calls f(key, value) for each key="value" of the line, key as written (not lower-cased).
template <typename F> void forEachAttribute(QStringView line, F &&f)
{
    const qsizetype n = line.size();
    for (qsizetype i = findChar<u'='>(line); i >= 0 && i + 1 < n; i = findChar<u'='>(line, i)) {
        if (line[i + 1] != u'"') {
            ++i;
            continue;
        }
        qsizetype k = i;
        while (k > 0 && isKeyChar(line[k - 1]))
            --k;
        const qsizetype open = i + 2;
        qsizetype close = findChar<u'"'>(line, open);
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
