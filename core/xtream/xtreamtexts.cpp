/*
 * Reads free-form texts: image addresses, durations, video ids and episode titles. Each function
 * trims its input first, then works on views and copies only what it returns. Three of them give
 * an absent value for unusable text, while cleanEpisodeTitle falls back to the trimmed title. The
 * only shared state is the compiled season-episode pattern.
 */
#include "text/unicodetext.h"
#include "xtream/xtreamparse.h"
#include "xtream/xtreamreaders.h"
#include "json/lenient.h"

#include <QUrl>
#include <QUrlQuery>

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <memory>

namespace
{

// Compiled once, on first use. The pattern can be shared between threads, but a matcher holds
// search state, so markerEnd makes its own on each call.
const icu::RegexPattern &episodeMarker()
{
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::RegexPattern>(
            icu::RegexPattern::compile(icu::UnicodeString(u"[Ss]\\d{1,2}\\s?[Ee]\\d{1,3}"), 0, status));
    }();
    return *pattern;
}

// End index (UTF-16) of the first season-episode marker, or -1.
qsizetype markerEnd(QStringView text)
{
    // The false flag makes the ICU string a read-only alias of the text, without a copy, so the
    // text must outlive both the string and the matcher.
    const icu::UnicodeString u(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(episodeMarker().matcher(u, status));
    if (U_FAILURE(status) || !matcher->find())
        return -1;
    const int32_t end = matcher->end(status);
    return U_SUCCESS(status) ? end : -1;
}

bool isTitleJoiner(QChar c)
{
    return c == u' ' || c == u'-' || c == u'\u2013' || c == u':' || c == u'\u00B7' || c == u'|';
}

} // namespace

namespace XtreamParse
{

std::optional<QString> validImage(QStringView text)
{
    const QStringView trimmed = Lenient::trimmedWithLineBreaks(text);
    return XtreamReaders::looksLikeImage(trimmed) ? std::optional(trimmed.toString()) : std::nullopt;
}

std::optional<qint64> parseDuration(QStringView text)
{
    using XtreamReaders::parseDecimal;
    const QStringView s = UnicodeText::trimmedWhitespace(text);
    if (s.contains(u':')) {
        std::optional<qint64> total;
        for (const QStringView piece : s.split(u':', Qt::SkipEmptyParts)) {
            // A piece that is not a number is skipped without a step of 60: "1:xx:30" gives 1,
            // then 1 * 60 + 30 = 90.
            const auto value = parseDecimal(piece);
            if (!value)
                continue;
            qint64 next = 0;
            if (__builtin_mul_overflow(total.value_or(0), 60, &next) || __builtin_add_overflow(next, *value, &next))
                return std::nullopt;
            total = next;
        }
        return total && *total >= 1 ? total : std::nullopt;
    }
    qsizetype digits = 0;
    while (digits < s.size() && s[digits] >= u'0' && s[digits] <= u'9')
        ++digits;
    // Without a leading digit the slice is empty, which parseDecimal refuses; "-90" therefore
    // gives nothing.
    const auto value = parseDecimal(s.first(digits));
    if (!value || *value <= 0)
        return std::nullopt;
    // A bare number is minutes below 400 and seconds from there on, unless the text says "min":
    // "90" gives 5400, "5400" stays 5400 and "400 min" gives 24000.
    if (*value >= 400 && !s.toString().toLower().contains(u"min"))
        return value;
    qint64 secs = 0;
    if (__builtin_mul_overflow(*value, 60, &secs))
        return std::nullopt;
    return secs;
}

std::optional<QString> youtubeId(QStringView text)
{
    using UnicodeText::graphemeCount;
    const QStringView s = UnicodeText::trimmedWhitespace(text);
    // The slash and equals tests keep an 11-character piece of an address from passing as a bare
    // id.
    if (graphemeCount(s) == 11 && !s.contains(u'/') && !s.contains(u'='))
        return s.toString();
    const QUrl url(s.toString(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QUrlQuery query(url);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == u"v") {
            if (graphemeCount(value) == 11)
                return value;
            // Only the first "v" counts. When its length is wrong, the last piece of the path is
            // still tried.
            break;
        }
    }
    const QStringList pieces = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    if (!pieces.isEmpty() && graphemeCount(pieces.last()) == 11)
        return pieces.last();
    return std::nullopt;
}

QString cleanEpisodeTitle(QStringView text)
{
    const QStringView trimmed = UnicodeText::trimmedWhitespace(text);
    const qsizetype end = markerEnd(trimmed);
    if (end < 0)
        return trimmed.toString();
    QStringView rest = trimmed.sliced(end);
    while (!rest.isEmpty() && isTitleJoiner(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && isTitleJoiner(rest.back()))
        rest.chop(1);
    // A title that ends with its marker, such as "Show S01E02 -", has nothing left after it and is
    // kept whole.
    return (rest.isEmpty() ? trimmed : rest).toString();
}

} // namespace XtreamParse
