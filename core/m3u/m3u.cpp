/*
 * Turns playlist text into entries and works out what each entry is. parse leaves the line reading
 * to M3ULines and only collects the results. kind decides by the address first and asks
 * episodeMarker about the name only for a plain video file. episodeMarker filters out names that
 * cannot match, finds the four parts by hand or by regular expression, and has markerFrom turn
 * them into a marker. The compiled patterns are shared by all threads, the matchers belong to one
 * thread each.
 */
#include "m3u.h"
#include "episodematch.h"
#include "m3ulines.h"
#include "m3utext.h"
#include "text/unicodetext.h"

#include <unicode/regex.h>

#include <memory>
#include <vector>

using namespace M3UText;

namespace
{

// The two episode patterns in ICU syntax, compiled once; one that fails to compile is left out.
const std::vector<std::unique_ptr<icu::RegexPattern>> &episodePatterns()
{
    static const std::vector<std::unique_ptr<icu::RegexPattern>> patterns = [] {
        // The order counts: episodeMarker uses the same index for the hand matchers, 0 for the
        // "S01E02" form and 1 for the "1x02" form.
        const char16_t *sources[] = {
            u"^(.*?)[\\s\\-\u2013._]*[Ss](\\d{1,2})[\\s._]*[Ee](\\d{1,3})(.*)$",
            u"^(.*?)[\\s\\-\u2013._]+(\\d{1,2})x(\\d{1,3})(.*)$",
        };
        std::vector<std::unique_ptr<icu::RegexPattern>> list;
        for (const char16_t *source : sources) {
            UErrorCode status = U_ZERO_ERROR;
            UParseError parseError;
            std::unique_ptr<icu::RegexPattern> p(
                icu::RegexPattern::compile(icu::UnicodeString(source), 0, parseError, status));
            if (U_SUCCESS(status) && p)
                list.push_back(std::move(p));
        }
        return list;
    }();
    return patterns;
}

// Matchers are not shareable between threads; each thread keeps its own, made once.
icu::RegexMatcher *matcher(std::size_t index)
{
    thread_local std::vector<std::unique_ptr<icu::RegexMatcher>> matchers;
    const auto &patterns = episodePatterns();
    // True on a thread's first call only. A matcher that could not be made stays as a null slot,
    // so the indexes still line up with the patterns and it is not tried again.
    if (matchers.size() < patterns.size()) {
        matchers.clear();
        for (const auto &p : patterns) {
            UErrorCode status = U_ZERO_ERROR;
            matchers.emplace_back(p->matcher(status));
            if (U_FAILURE(status))
                matchers.back().reset();
        }
    }
    return index < matchers.size() ? matchers[index].get() : nullptr;
}

// What either pattern needs at the least: "S" or "s" before a digit, or "x" between digits.
bool mayHoldMarker(QStringView name)
{
    // A quick filter whose yes proves nothing: "Film 1920x1080" passes, yet gives no marker
    // because a season has at most two digits.
    for (qsizetype i = 0; i + 1 < name.size(); ++i) {
        const QChar c = name[i];
        if ((c == u'S' || c == u's') && name[i + 1].isDigit())
            return true;
        if (c == u'x' && i > 0 && name[i - 1].isDigit() && name[i + 1].isDigit())
            return true;
    }
    return false;
}

// ICU counts in UTF-16 units, as QStringView does, so its offsets cut text directly. The result is
// a view and lives only as long as the text behind it.
QStringView group(icu::RegexMatcher &m, int n, QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t start = m.start(n, status);
    const int32_t end = m.end(n, status);
    if (U_FAILURE(status) || start < 0 || end < start)
        return {};
    return text.sliced(start, end - start);
}

std::optional<EpisodeMatch::Groups> regexGroups(std::size_t pattern, QStringView name)
{
    icu::RegexMatcher *m = matcher(pattern);
    if (!m)
        return std::nullopt;
    // The false makes text an alias of name's buffer, with no copy. The matcher keeps a reference
    // to text, so it must be reset to the new one before each search.
    const icu::UnicodeString text(false, reinterpret_cast<const UChar *>(name.utf16()), int32_t(name.size()));
    m->reset(text);
    UErrorCode status = U_ZERO_ERROR;
    const bool found = m->find(0, status);
    if (U_FAILURE(status) || !found || m->groupCount() != 4)
        return std::nullopt;
    for (int g = 1; g <= 4; ++g) {
        if (m->start(g, status) < 0 || U_FAILURE(status))
            return std::nullopt;
    }
    return EpisodeMatch::Groups { group(*m, 1, name), group(*m, 2, name), group(*m, 3, name), group(*m, 4, name) };
}

std::optional<M3U::EpisodeMarker> markerFrom(const EpisodeMatch::Groups &g)
{
    const std::optional<int> season = decimal(g.season, false);
    const std::optional<int> episode = decimal(g.episode, false);
    const auto isJoiner = [](char16_t c) { return QStringView(u" -\u2013._|:").contains(QChar(c)); };
    // Cuts off the joiners the patterns leave behind: "Show: S01E02 - Pilot" gives "Show:" and " -
    // Pilot", which become "Show" and "Pilot".
    const QStringView show = UnicodeText::trimmed(g.show, isJoiner);
    const QStringView rest = UnicodeText::trimmed(g.rest, isJoiner);
    // A name that is only a marker, such as "S01E02", has no show and gives nothing.
    if (!season || !episode || show.isEmpty())
        return std::nullopt;
    return M3U::EpisodeMarker { show.toString(), *season, *episode,
        rest.isEmpty() ? std::nullopt : std::optional<QString>(rest.toString()) };
}

} // namespace

namespace M3U
{

Parsed parse(QStringView text)
{
    Parsed out;
    out.epgURL = M3ULines::read(text, [&out](M3UEntry &&entry) { out.entries.append(std::move(entry)); });
    return out;
}

QHash<QString, QString> attributes(QStringView line)
{
    QHash<QString, QString> out;
    // Keys are stored in lower case, so "TVG-ID" and "tvg-id" are one key, and the value handed
    // over last replaces the earlier one.
    forEachAttribute(
        line, [&](QStringView key, QStringView value) { out.insert(key.toString().toLower(), value.toString()); });
    return out;
}

QString extinfName(QStringView line)
{
    bool quoted = false;
    // The name starts after the first comma outside quotes: group-title="News, Local",Channel 5
    // gives "Channel 5". Later commas belong to the name. A quote that is never closed hides the
    // commas after it, and the name is then empty.
    for (qsizetype i = findFirstOf<u'"', u','>(line); i >= 0; i = findFirstOf<u'"', u','>(line, i + 1)) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (!quoted)
            return UnicodeText::trimmedWhitespace(line.sliced(i + 1)).toString();
    }
    return {};
}

std::optional<EpisodeMarker> episodeMarker(QStringView name)
{
    if (!mayHoldMarker(name))
        return std::nullopt;
    // Ordinary names go through the hand matchers; the regular expressions take the rest.
    const bool byHand = EpisodeMatch::plain(name);
    for (std::size_t i = 0; i < 2; ++i) {
        std::optional<EpisodeMatch::Groups> groups;
        if (byHand)
            groups = i == 0 ? EpisodeMatch::seasonEpisode(name) : EpisodeMatch::crossed(name);
        else
            groups = regexGroups(i, name);
        if (!groups)
            continue;
        // A match that makes no marker does not end the search: in "S01E02 1x03" the first form
        // has no show, so the second gives show "S01E02", season 1, episode 3.
        if (auto marker = markerFrom(*groups))
            return marker;
    }
    return std::nullopt;
}

Kind kind(const M3UEntry &entry)
{
    switch (addressKind(entry.url)) {
    case AddressKind::Series:
        return Kind::Series;
    case AddressKind::Movie:
        return Kind::Movie;
    // The address does not tell a film from an episode here, so a marker in the name settles it.
    case AddressKind::VideoFile:
        return episodeMarker(entry.name) ? Kind::Series : Kind::Movie;
    case AddressKind::Other:
        break;
    }
    return Kind::Live;
}

} // namespace M3U
