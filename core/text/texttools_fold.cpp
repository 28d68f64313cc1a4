/*
 * Folds text for searching and ids, splits folded queries into words, and tests text against the
 * adult expression, using ICU for the work. ASCII text takes a short path through fold that gives
 * the same result as the full chain of steps. The expression is compiled once for all threads,
 * while each thread keeps its own matcher.
 */
#include "texttools.h"
#include "unicodetext.h"

#include <memory>
#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace
{

// Wraps the characters without copying them, so s must outlive the result. The false says that no
// terminating zero is promised, as a view may end mid-text.
icu::UnicodeString aliasOf(QStringView s)
{
    return icu::UnicodeString(false, reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
}

QString toQString(const icu::UnicodeString &s)
{
    return QString(reinterpret_cast<const QChar *>(s.getBuffer()), s.length());
}

// Full-width and half-width forms become their ordinary forms.
icu::UnicodeString widthFolded(const icu::UnicodeString &s, const icu::Normalizer2 &nfkc)
{
    icu::UnicodeString out;
    for (int32_t i = 0; i < s.length();) {
        const UChar32 c = s.char32At(i);
        const int type = u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE);
        icu::UnicodeString plain;
        // Only wide and narrow forms are replaced: U+FF21 becomes "A", while ligatures and
        // superscripts keep their own code points.
        if ((type == U_DT_WIDE || type == U_DT_NARROW) && nfkc.getRawDecomposition(c, plain))
            out.append(plain);
        else
            out.append(c);
        // A code point outside the basic plane takes two units, and stepping by one would land
        // inside its pair.
        i += U16_LENGTH(c);
    }
    return out;
}

icu::UnicodeString withoutNonspacingMarks(const icu::UnicodeString &s)
{
    icu::UnicodeString out;
    for (int32_t i = 0; i < s.length();) {
        const UChar32 c = s.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK)
            out.append(c);
        i += U16_LENGTH(c);
    }
    return out;
}

QString asciiFolded(QStringView s)
{
    QString out(s.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (const QChar c : s)
        *d++ = c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(c.unicode() + 0x20) : c;
    return out;
}

const icu::RegexPattern *adultPattern()
{
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UParseError parseError;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexPattern> compiled(
            icu::RegexPattern::compile(aliasOf(TextTools::adultRegex()), UREGEX_CASE_INSENSITIVE, parseError, status));
        // A pattern that fails to compile leaves a null pointer, and isAdult then answers false
        // for every text.
        return U_SUCCESS(status) ? std::move(compiled) : nullptr;
    }();
    return pattern.get();
}

} // namespace

namespace TextTools
{

// Width forms, then canonical decomposition, full case folding, removal of nonspacing marks and
// canonical composition, always in this order: ids stored on users' devices depend on it.
QString fold(QStringView text)
{
    if (UnicodeText::isAscii(text))
        return asciiFolded(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfkc = icu::Normalizer2::getNFKCInstance(status);
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return text.toString().toLower();
    // Decomposing first splits "É" into "E" and U+0301; folding gives "e" with the mark, and the
    // mark is then removed, leaving "e". A precomposed letter would pass the mark filter
    // unchanged.
    icu::UnicodeString s = nfd->normalize(widthFolded(aliasOf(text), *nfkc), status);
    s.foldCase(U_FOLD_CASE_DEFAULT);
    s = nfc->normalize(withoutNonspacingMarks(s), status);
    // The fallback only lower-cases, so accents and width forms stay in that result.
    return U_FAILURE(status) ? text.toString().toLower() : toQString(s);
}

QStringList queryWords(QStringView query)
{
    const QString folded = fold(query);
    QStringList words;
    qsizetype start = 0;
    // The extra step at the end flushes the last word, and a query of only spaces gives an empty
    // list.
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        if (i == folded.size() || folded[i] == u' ' || folded[i] == u'\t') {
            if (i > start)
                words.append(folded.sliced(start, i - start));
            start = i + 1;
        }
    }
    return words;
}

bool isAdult(QStringView text)
{
    // A matcher is not thread-safe, the compiled pattern is.
    thread_local std::unique_ptr<icu::RegexMatcher> matcher = []() -> std::unique_ptr<icu::RegexMatcher> {
        const icu::RegexPattern *pattern = adultPattern();
        if (!pattern)
            return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::RegexMatcher> made(pattern->matcher(status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    if (!matcher)
        return false;
    const icu::UnicodeString input = aliasOf(text);
    matcher->reset(input);
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher->find(0, status);
    // The matcher keeps a reference to its input: leave it on text that outlives this call.
    static const icu::UnicodeString nothing;
    matcher->reset(nothing);
    // An error during matching counts as no match.
    return U_SUCCESS(status) && found;
}

} // namespace TextTools
