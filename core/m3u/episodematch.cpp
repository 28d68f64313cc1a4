#include "episodematch.h"

namespace
{

// \s in ICU: tab, line breaks and the Unicode separators (line breaks never reach the matchers).
bool isSpace(QChar c)
{
    if (c == u' ' || c == u'\t')
        return true;
    if (c.unicode() < 0x80)
        return false;
    const QChar::Category cat = c.category();
    return cat == QChar::Separator_Space || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph;
}

// [\s\-–._]
bool isLeadSeparator(QChar c)
{
    return c == u'-' || c == u'\u2013' || c == u'.' || c == u'_' || isSpace(c);
}

// [\s._]
bool isInnerSeparator(QChar c)
{
    return c == u'.' || c == u'_' || isSpace(c);
}

// Where the run of separators that ends just before `at` begins.
qsizetype separatorsBefore(QStringView s, qsizetype at)
{
    while (at > 0 && isLeadSeparator(s[at - 1]))
        --at;
    return at;
}

qsizetype skip(QStringView s, qsizetype i, bool (*pred)(QChar))
{
    while (i < s.size() && pred(s[i]))
        ++i;
    return i;
}

// Up to `max` decimal digits from i; the end of the run (i when there is none).
qsizetype digits(QStringView s, qsizetype i, qsizetype max)
{
    const qsizetype start = i;
    while (i < s.size() && i - start < max && s[i].isDigit())
        ++i;
    return i;
}

std::optional<EpisodeMatch::Groups> seasonEpisodeAt(QStringView s, qsizetype p)
{
    qsizetype i = skip(s, p, isLeadSeparator);
    if (i >= s.size() || (s[i] != u'S' && s[i] != u's'))
        return std::nullopt;
    const qsizetype seasonStart = ++i;
    i = digits(s, i, 2);
    if (i == seasonStart)
        return std::nullopt;
    const qsizetype seasonEnd = i;
    i = skip(s, i, isInnerSeparator);
    if (i >= s.size() || (s[i] != u'E' && s[i] != u'e'))
        return std::nullopt;
    const qsizetype episodeStart = ++i;
    i = digits(s, i, 3);
    if (i == episodeStart)
        return std::nullopt;
    return EpisodeMatch::Groups { s.first(p), s.sliced(seasonStart, seasonEnd - seasonStart),
        s.sliced(episodeStart, i - episodeStart), s.sliced(i) };
}

std::optional<EpisodeMatch::Groups> crossedAt(QStringView s, qsizetype p)
{
    qsizetype i = skip(s, p, isLeadSeparator);
    if (i == p)
        return std::nullopt;
    const qsizetype seasonStart = i;
    i = digits(s, i, 2);
    if (i == seasonStart || i >= s.size() || s[i] != u'x')
        return std::nullopt;
    const qsizetype seasonEnd = i++;
    const qsizetype episodeStart = i;
    i = digits(s, i, 3);
    if (i == episodeStart)
        return std::nullopt;
    return EpisodeMatch::Groups { s.first(p), s.sliced(seasonStart, seasonEnd - seasonStart),
        s.sliced(episodeStart, i - episodeStart), s.sliced(i) };
}

} // namespace

namespace EpisodeMatch
{

bool plain(QStringView name)
{
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029 || c.isSurrogate())
            return false;
    }
    return true;
}

// The shortest show part wins. A match needs the season's letter or digits right after the show
// and its separators, so only those places are tried, in order; the show ends where the
// separators before them begin.
std::optional<Groups> seasonEpisode(QStringView name)
{
    for (qsizetype k = 0; k + 1 < name.size(); ++k) {
        if ((name[k] == u'S' || name[k] == u's') && name[k + 1].isDigit()) {
            if (auto g = seasonEpisodeAt(name, separatorsBefore(name, k)))
                return g;
        }
    }
    return std::nullopt;
}

std::optional<Groups> crossed(QStringView name)
{
    for (qsizetype d = 1; d < name.size(); ++d) {
        if (name[d].isDigit() && isLeadSeparator(name[d - 1])) {
            if (auto g = crossedAt(name, separatorsBefore(name, d)))
                return g;
        }
    }
    return std::nullopt;
}

} // namespace EpisodeMatch
