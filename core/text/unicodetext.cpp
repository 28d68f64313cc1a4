/*
 * Answers questions about characters and letter case through ICU. Splitting starts with a cheap
 * scan; text that fails it goes through graphemeBounds, whose neighbouring offsets forEachGrapheme
 * turns into start and length. That step uses an iterator owned by the calling thread, so threads
 * share none. Case mapping goes through one helper, which gives the text back unchanged when ICU
 * fails.
 */
#include "unicodetext.h"

#include <memory>
#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utext.h>

namespace
{

const UChar *uchars(QStringView s)
{
    return reinterpret_cast<const UChar *>(s.utf16());
}

// One character iterator per thread: creating one is costly and an iterator is not thread-safe.
icu::BreakIterator *characterIterator()
{
    // The lambda runs once per thread; if ICU cannot make the iterator, null is kept for that
    // thread and graphemeBounds falls back to single units.
    thread_local std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return it.get();
}

using CaseMapping = int32_t (*)(UChar *, int32_t, const UChar *, int32_t, const char *, UErrorCode *);

QString mapped(QStringView s, CaseMapping mapping)
{
    // Eight spare units leave room for mappings that lengthen, such as ß to SS: 10 units get a
    // buffer of 18.
    QString out(s.size() + 8, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = mapping(
        reinterpret_cast<UChar *>(out.data()), int32_t(out.size()), uchars(s), int32_t(s.size()), "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // On overflow ICU returns the full length needed, so the second pass fits. The status must
        // be cleared first, since ICU calls do nothing when handed a failed one.
        out.resize(n);
        status = U_ZERO_ERROR;
        n = mapping(
            reinterpret_cast<UChar *>(out.data()), int32_t(out.size()), uchars(s), int32_t(s.size()), "", &status);
    }
    if (U_FAILURE(status))
        return s.toString();
    out.truncate(n);
    return out;
}

} // namespace

namespace UnicodeText
{

// False means only that ICU must decide: a lone U+4E00 fails here though it is one unit.
bool detail::isSingleUnitGraphemes(QStringView s)
{
    // Below U+0300 no character extends another, and CR LF is the only pair.
    for (const QChar c : s) {
        if (c.unicode() >= 0x300 || c.unicode() == u'\r')
            return false;
    }
    return true;
}

void detail::graphemeBounds(QStringView s, QVarLengthArray<qsizetype, 64> &bounds)
{
    bounds.clear();
    icu::BreakIterator *it = characterIterator();
    UErrorCode status = U_ZERO_ERROR;
    UText text = UTEXT_INITIALIZER;
    utext_openUChars(&text, uchars(s), s.size(), &status);
    if (it)
        it->setText(&text, status);
    // Without a usable iterator each unit counts as a character: three units give the bounds 0, 1,
    // 2, 3.
    if (!it || U_FAILURE(status)) {
        for (qsizetype i = 0; i <= s.size(); ++i)
            bounds.append(i);
        utext_close(&text);
        return;
    }
    for (int32_t at = it->first(); at != icu::BreakIterator::DONE; at = it->next())
        bounds.append(at);
    utext_close(&text);
    if (bounds.isEmpty() || bounds.last() != s.size())
        bounds.append(s.size());
}

qsizetype graphemeCount(QStringView s)
{
    if (detail::isSingleUnitGraphemes(s))
        return s.size();
    qsizetype n = 0;
    forEachGrapheme(s, [&n](qsizetype, qsizetype) {
        ++n;
        return true;
    });
    return n;
}

qsizetype firstGraphemeLength(QStringView s)
{
    if (s.size() < 2)
        return s.size();
    // Two units settle the cheap case: in "ab" the first stands alone, while "e" followed by
    // U+0301 goes to the iterator and gives 2.
    if (detail::isSingleUnitGraphemes(s.first(2)))
        return 1;
    qsizetype length = 0;
    forEachGrapheme(s, [&length](qsizetype, qsizetype n) {
        length = n;
        return false;
    });
    return length;
}

bool startsWithAlphabetic(QStringView character)
{
    if (character.isEmpty())
        return false;
    char32_t c = character[0].unicode();
    if (character[0].isHighSurrogate() && character.size() > 1 && character[1].isLowSurrogate())
        c = QChar::surrogateToUcs4(character[0], character[1]);
    return u_isUAlphabetic(UChar32(c));
}

bool isLetterOrMark(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

bool isDecimalDigit(char32_t c)
{
    return u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER;
}

QStringView upperInto(QStringView s, Buffer &out)
{
    out.clear();
    if (isAscii(s)) {
        for (const QChar c : s)
            out.append(c.unicode() >= u'a' && c.unicode() <= u'z' ? QChar(c.unicode() - 0x20) : c);
    } else {
        // A full mapping can lengthen the text, so it is built apart and then copied.
        const QString u = upper(s);
        out.append(u.constData(), u.size());
    }
    return QStringView(out.constData(), out.size());
}

QString upper(QStringView s)
{
    return mapped(s, u_strToUpper);
}

QString lower(QStringView s)
{
    return mapped(s, u_strToLower);
}

} // namespace UnicodeText
