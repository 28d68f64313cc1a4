#pragma once

#include <QString>
#include <QVarLengthArray>

// Unicode services of the name rules: the rules' own whitespace, characters counted as grapheme
// clusters, locale-independent full case mappings. ASCII text takes fast paths that give the
// same results as the general ones.
namespace UnicodeText
{

// A short text that lives on the stack unless it grows long.
using Buffer = QVarLengthArray<QChar, 64>;

// Space separators (Zs) and the tab; never line breaks.
[[nodiscard]] constexpr bool isWhitespace(char16_t c)
{
    if (c < 0x80)
        return c == u' ' || c == u'\t';
    return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}

[[nodiscard]] inline QStringView trimmed(QStringView s, auto isTrimmed)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isTrimmed(s[begin].unicode()))
        ++begin;
    while (end > begin && isTrimmed(s[end - 1].unicode()))
        --end;
    return s.sliced(begin, end - begin);
}

[[nodiscard]] inline QStringView trimmedWhitespace(QStringView s)
{
    return trimmed(s, isWhitespace);
}

[[nodiscard]] inline bool isAscii(QStringView s)
{
    for (const QChar c : s) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Number of user-perceived characters (extended grapheme clusters).
[[nodiscard]] qsizetype graphemeCount(QStringView s);
// Length in UTF-16 units of the first user-perceived character (0 for an empty text).
[[nodiscard]] qsizetype firstGraphemeLength(QStringView s);
// Calls f(start, length) for every user-perceived character; stops early when f returns false.
// Returns false when stopped early.
bool forEachGrapheme(QStringView s, const auto &f);

// The Alphabetic property of the first scalar of a character.
[[nodiscard]] bool startsWithAlphabetic(QStringView character);
// General category L or M.
[[nodiscard]] bool isLetterOrMark(char32_t c);
// General category Nd.
[[nodiscard]] bool isDecimalDigit(char32_t c);

// Calls f(scalar) for every Unicode scalar (a lone surrogate stands for itself).
void forEachScalar(QStringView s, const auto &f)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        char32_t c = s[i].unicode();
        if (s[i].isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(s[i], s[i + 1]);
            ++i;
        }
        f(c);
    }
}

// Full default case mappings (no locale), written into out; returns a view of out.
QStringView upperInto(QStringView s, Buffer &out);
[[nodiscard]] QString upper(QStringView s);
[[nodiscard]] QString lower(QStringView s);

} // namespace UnicodeText

namespace UnicodeText::detail
{
[[nodiscard]] bool isSingleUnitGraphemes(QStringView s);
// Start offsets of the characters of s followed by s.size().
void graphemeBounds(QStringView s, QVarLengthArray<qsizetype, 64> &bounds);
} // namespace UnicodeText::detail

bool UnicodeText::forEachGrapheme(QStringView s, const auto &f)
{
    if (detail::isSingleUnitGraphemes(s)) {
        for (qsizetype i = 0; i < s.size(); ++i) {
            if (!f(i, qsizetype(1)))
                return false;
        }
        return true;
    }
    QVarLengthArray<qsizetype, 64> bounds;
    detail::graphemeBounds(s, bounds);
    for (qsizetype i = 0; i + 1 < bounds.size(); ++i) {
        if (!f(bounds[i], bounds[i + 1] - bounds[i]))
            return false;
    }
    return true;
}
