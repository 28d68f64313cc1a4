/*
 * Cleans channel and title names in steps: superscript marks become spaces and badges, leading
 * codes are cut off, known tags are taken from the end, and the remaining words are joined again.
 * Titles also lose bracketed tags and years before their tail is examined. The words are views
 * into the caller's text or into a string local to the cleaning function, so that string must live
 * until the name is joined. A name that would end up empty falls back to the raw text.
 */
#include "texttools.h"
#include "texttools_p.h"
#include "unicodetext.h"

// Every rule works on views of its input and builds one result string at the end: the rules run
// on every name of every catalogue.

namespace
{

using namespace TextTools;
using namespace UnicodeText;
using Words = QVarLengthArray<QStringView, 16>;

bool isSeparatorOrWhitespace(char16_t c)
{
    return TextTools::detail::isSeparator(c) || isWhitespace(c);
}

QStringView trimmedSeparators(QStringView s)
{
    return trimmed(s, isSeparatorOrWhitespace);
}

// Narrower than isSeparatorOrWhitespace: a line feed, for one, does not split words.
bool isWordBreak(char16_t c)
{
    return c == u' ' || c == u'\t' || c == 0x00A0;
}

void splitInto(QStringView text, Words &words)
{
    qsizetype start = 0;
    // The loop runs one step past the end to flush the last word. For "A  B" it appends A at 1,
    // skips the empty piece at 2 and appends B at 4.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || isWordBreak(text[i].unicode())) {
            if (i > start)
                words.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
}

// The words joined with single spaces, trimmed of separators and whitespace; the raw text
// trimmed of whitespace when nothing is left.
QString joinedName(const Words &words, QStringView raw)
{
    Buffer joined;
    for (const QStringView w : words) {
        if (!joined.isEmpty())
            joined.append(QChar(u' '));
        joined.append(w.constData(), w.size());
    }
    QStringView name = trimmedSeparators(QStringView(joined.constData(), joined.size()));
    // A channel named just "HD" loses its only word to the badge; the raw text brings the name
    // "HD" back.
    if (name.isEmpty())
        name = trimmedWhitespace(raw);
    return name.toString();
}

bool mayHoldSuperscript(QStringView text)
{
    // Every mark starts at or above U+00B2.
    for (const QChar c : text) {
        if (c.unicode() >= 0xB2)
            return true;
    }
    return false;
}

// The superscript step; false (and out untouched) when the text holds no mark.
bool applySuperscripts(QStringView text, QString &out, QStringList &badges)
{
    if (!mayHoldSuperscript(text))
        return false;
    bool found = false;
    for (const Superscript &row : superscripts()) {
        const QStringView current = found ? QStringView(out) : text;
        if (!current.contains(row.mark))
            continue;
        // The text is copied at the first mark found; later rows then search the copy, where
        // earlier marks are already gone.
        if (!found) {
            out = text.toString();
            found = true;
        }
        // The space keeps the words on both sides apart. Repeats of one mark are all replaced here
        // but add a single badge.
        out.replace(row.mark, QStringLiteral(" "));
        badges.append(row.badge);
    }
    return found;
}

bool bracketCloser(QChar opener, QChar &closer)
{
    switch (opener.unicode()) {
    case u'[':
        closer = u']';
        return true;
    case u'(':
        closer = u')';
        return true;
    // Vertical bars have no separate closing form, so each is closed by the next bar of the same
    // kind.
    case u'|':
    case 0x2503:
    case 0x2502:
        closer = opener;
        return true;
    default:
        return false;
    }
}

bool isTwoLetters(QStringView s)
{
    if (graphemeCount(s) != 2)
        return false;
    const qsizetype first = firstGraphemeLength(s);
    return startsWithAlphabetic(s.first(first)) && startsWithAlphabetic(s.sliced(first));
}

QStringView afterLeadingGroup(QStringView s)
{
    QChar closer;
    // A first grapheme longer than one unit means the opener carries a combining mark, and it is
    // then not taken as an opener.
    if (s.isEmpty() || !bracketCloser(s[0], closer) || firstGraphemeLength(s) != 1)
        return s;
    const qsizetype end = s.indexOf(closer, 1);
    if (end < 0)
        return s;
    Buffer buffer;
    const QStringView inner = trimmedWhitespace(upperInto(s.sliced(1, end - 1), buffer));
    // For "[FR] TF1" end is 3 and inner is "FR", which leaves "TF1". Two letters pass even when
    // they are no known code; a longer unknown group stays in the name.
    if (!TextTools::detail::isPrefixCode(inner) && !isTwoLetters(inner))
        return s;
    return trimmedSeparators(s.sliced(end + 1));
}

QStringView afterLeadingCode(QStringView s)
{
    qsizetype at = 0;
    while (at < s.size() && !TextTools::detail::isSeparator(s[at].unicode()))
        ++at;
    if (at == s.size())
        return s;
    const QStringView head = trimmedWhitespace(s.first(at));
    // The longest prefix code has 6 characters, so a head of more than 8 cannot be one and is
    // spared the upper-casing and lookup.
    if (head.isEmpty() || graphemeCount(head) > 8)
        return s;
    Buffer buffer;
    if (!TextTools::detail::isPrefixCode(upperInto(head, buffer)))
        return s;
    return trimmedSeparators(s.sliced(at));
}

QStringView strippedView(QStringView raw)
{
    const QStringView trimmedRaw = trimmedWhitespace(raw);
    QStringView s = trimmedRaw;
    // Each pass can drop one group and one code. "[VIP] FR: UK | News" becomes "UK | News", then
    // "News", and the third pass changes nothing.
    for (int pass = 0; pass < 3; ++pass) {
        const QStringView start = s;
        s = afterLeadingCode(afterLeadingGroup(s));
        // Both helpers only cut their view shorter, so an equal size means nothing was removed.
        if (s.size() == start.size())
            break;
    }
    // "FR:" is all code and separator; it is returned whole rather than as an empty name.
    return s.isEmpty() ? trimmedRaw : s;
}

// Brackets and bars around the word are ignored, so "(HD)" counts as "HD". The result points into
// the tag table, not into the local buffer, and may be returned.
const QString *trailingQualityBadge(QStringView word)
{
    Buffer buffer;
    const QStringView token = trimmed(upperInto(word, buffer),
        [](char16_t c) { return c == u'(' || c == u')' || c == u'[' || c == u']' || c == u'|'; });
    return TextTools::detail::qualityBadge(token);
}

void addBadge(QStringList &badges, const QString *badge)
{
    // An empty badge marks a tag that is dropped silently; the caller removes the word in either
    // case.
    if (!badge->isEmpty())
        badges.append(*badge);
}

// Where the next `closer` at or after `from` is; remembers the last answer so that a text of many
// unclosed openers is searched once, not once per opener.
class NextCloser
{
public:
    explicit NextCloser(QStringView text, QChar closer)
        : m_text(text)
        , m_closer(closer)
    {
    }

    // Callers must pass positions that do not go back: a remembered closer is returned as long as
    // it is at or after from, even if an earlier one exists. For "((((" the first search gives -1
    // and the other three openers search no more.
    qsizetype from(qsizetype from)
    {
        if (m_at == -2 || (m_at >= 0 && m_at < from))
            m_at = m_text.indexOf(m_closer, from);
        return m_at;
    }

private:
    QStringView m_text;
    QChar m_closer;
    qsizetype m_at = -2; // -2 before the first search, -1 when none is left
};

template <typename Handler> QString replaceGroupsWith(QStringView text, const Handler &handler)
{
    QString out;
    out.reserve(text.size());
    NextCloser square(text, u']');
    NextCloser round(text, u')');
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        // A group ends at the first matching closer, so nesting is not followed: "(a (b) c)"
        // yields the inner text "a (b". An opener without a closer is copied like any other
        // character.
        const qsizetype end = c == u'[' ? square.from(i + 1) : c == u'(' ? round.from(i + 1) : -1;
        if (end < 0) {
            out.append(c);
            ++i;
            continue;
        }
        const std::optional<QString> replacement = handler(text.sliced(i + 1, end - i - 1));
        // A kept group is copied whole and not searched inside: the "[HD]" in "(a [HD])" is not
        // offered to the handler.
        if (!replacement)
            out.append(text.sliced(i, end - i + 1));
        else if (replacement->isEmpty())
            out.append(QChar(u' '));
        else
            out.append(*replacement);
        i = end + 1;
    }
    return out;
}

bool isDash(QStringView w)
{
    return w == u"-" || w == u"\u2013";
}

// Drops the trailing tags, dash-separated years and dashes of a title's words.
void dropTitleTail(Words &words, std::optional<int> &year, QStringList &badges)
{
    Buffer buffer;
    // "Dune - 2021 MULTI HD" loses HD, then MULTI, then the dash and year together, and stops at
    // "Dune". A year with no dash before it stays, so "Blade Runner 2049" is left alone.
    while (!words.isEmpty()) {
        const QStringView w = words.last();
        const QStringView u = upperInto(w, buffer);
        if (const QString *badge = TextTools::detail::qualityBadge(u)) {
            addBadge(badges, badge);
            words.removeLast();
        } else if (const QString *language = TextTools::detail::languageBadge(u)) {
            badges.append(*language);
            words.removeLast();
        } else if (const auto y = words.size() > 2 ? yearOf(u) : std::nullopt; y && isDash(words[words.size() - 2])) {
            // A year already found in brackets wins; the dash and the number are dropped all the
            // same.
            if (!year)
                year = y;
            words.resize(words.size() - 2);
        } else if (isDash(w) || w == u"|") {
            words.removeLast();
        } else {
            break;
        }
    }
}

QString titleCasedWord(QStringView word, qsizetype index)
{
    const qsizetype count = graphemeCount(word);
    bool hasDigit = false;
    bool allLetters = true;
    forEachGrapheme(word, [&](qsizetype start, qsizetype length) {
        const QStringView character = word.sliced(start, length);
        allLetters = allLetters && startsWithAlphabetic(character);
        forEachScalar(character, [&hasDigit](char32_t c) { hasDigit = hasDigit || isDecimalDigit(c); });
        return true;
    });
    // Short words with a digit, such as "TF1" or "M6", are names and keep their capitals.
    if (count <= 3 && hasDigit)
        return word.toString();
    Buffer buffer;
    const bool small = TextTools::detail::isSmallWord(upperInto(word, buffer));
    if (small && index > 0)
        return lower(word);
    // Words of up to three letters are taken as initials, so "BFM" stays. Small words are exempt,
    // which is why a leading "LA" still becomes "La".
    if (!small && count < 4 && allLetters)
        return word.toString();
    const qsizetype first = firstGraphemeLength(word);
    const QString lowered = lower(word);
    // Lower-casing may change how many units a character takes, so the cut is measured on the
    // lower-cased first character, not on the original.
    return upper(word.first(first)).append(QStringView(lowered).sliced(lower(word.first(first)).size()));
}

qsizetype letterScalarCount(QStringView text)
{
    qsizetype n = 0;
    forEachScalar(text, [&n](char32_t c) { n += isLetterOrMark(c) ? 1 : 0; });
    return n;
}

} // namespace

namespace TextTools
{

QString replaceSuperscripts(QStringView text, QStringList &badges)
{
    QString out;
    return applySuperscripts(text, out, badges) ? out : text.toString();
}

QString stripPrefixes(QStringView raw)
{
    return strippedView(raw).toString();
}

QStringList splitWords(QStringView text)
{
    Words words;
    splitInto(text, words);
    QStringList out;
    out.reserve(words.size());
    for (const QStringView w : words)
        out.append(w.toString());
    return out;
}

QStringList normalizeBadges(const QStringList &badges)
{
    const QStringList &order = qualityOrder();
    QStringList out;
    QStringList seen;
    for (const QString &main : order) {
        if (badges.contains(main)) {
            out.append(main);
            // Marking the whole order as seen drops the lesser qualities below: HEVC, HD, FHD
            // becomes FHD, HEVC. Without a main quality seen starts empty and only repeats are
            // dropped.
            seen = order;
            break;
        }
    }
    for (const QString &badge : badges) {
        if (!seen.contains(badge)) {
            out.append(badge);
            seen.append(badge);
        }
    }
    return out;
}

CleanChannel cleanChannel(QStringView raw)
{
    CleanChannel result;
    QString unmarked;
    // s may view unmarked, which therefore has to outlive words.
    const QStringView s = applySuperscripts(raw, unmarked, result.badges) ? QStringView(unmarked) : raw;
    Words words;
    splitInto(strippedView(s), words);
    // "FR: TF1 HD (HEVC)" gives up HEVC, then HD, and stops at TF1. Tags before the first ordinary
    // word from the end stay in the name, as in "HD News".
    while (!words.isEmpty()) {
        const QString *badge = trailingQualityBadge(words.last());
        if (!badge)
            break;
        addBadge(result.badges, badge);
        words.removeLast();
    }
    result.name = joinedName(words, raw);
    if (result.badges.size() > 1)
        result.badges = normalizeBadges(result.badges);
    return result;
}

CleanTitle cleanTitle(QStringView raw)
{
    CleanTitle result;
    QString unmarked;
    const QStringView marked = applySuperscripts(raw, unmarked, result.badges) ? QStringView(unmarked) : raw;
    QStringView s = strippedView(marked);
    QString ungrouped;
    if (s.contains(u'[') || s.contains(u'(')) {
        // Returning nullopt keeps an unknown group in the title, while the empty string turns a
        // recognised one into a space. "Dune (2021) [MULTI]" gives the name "Dune", the year 2021
        // and the badge MULTI.
        ungrouped = replaceGroupsWith(s, [&result](QStringView inner) -> std::optional<QString> {
            Buffer buffer;
            const QStringView t = trimmedWhitespace(upperInto(inner, buffer));
            if (const auto year = yearOf(t)) {
                if (!result.year)
                    result.year = year;
            } else if (const QString *badge = TextTools::detail::qualityBadge(t)) {
                addBadge(result.badges, badge);
            } else if (const QString *language = TextTools::detail::languageBadge(t)) {
                result.badges.append(*language);
            } else {
                return std::nullopt;
            }
            return QString();
        });
        s = ungrouped;
    }
    Words words;
    splitInto(s, words);
    dropTitleTail(words, result.year, result.badges);
    result.name = joinedName(words, raw);
    if (result.badges.size() > 1)
        result.badges = normalizeBadges(result.badges);
    return result;
}

QString replaceGroups(QStringView text, const GroupHandler &handler)
{
    return replaceGroupsWith(text, handler);
}

QString titleCaseIfShouting(QStringView text)
{
    // Text with fewer than four letters is returned as it is, as is text that upper-casing would
    // change. Beyond this test, runs of spaces also shrink to one.
    if (letterScalarCount(text) < 4 || text != upper(text))
        return text.toString();
    Words words;
    splitInto(text, words);
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i > 0)
            out.append(QChar(u' '));
        out.append(titleCasedWord(words[i], i));
    }
    return out;
}

std::optional<int> yearOf(QStringView s)
{
    if (s.size() != 4)
        return std::nullopt;
    const bool negative = s[0] == u'-';
    const qsizetype first = (s[0] == u'-' || s[0] == u'+') ? 1 : 0;
    int value = 0;
    for (qsizetype i = first; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    // "1080" has four digits but fails the range, so cleanTitle goes on to read it as a quality
    // tag.
    if (negative || value < 1900 || value > 2100)
        return std::nullopt;
    return value;
}

} // namespace TextTools
