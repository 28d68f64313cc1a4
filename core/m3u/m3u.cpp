#include "m3u.h"
#include "episodematch.h"
#include "m3utext.h"

#include "model/ids.h"
#include "text/tr.h"

#include <unicode/regex.h>

#include <memory>

using namespace M3UText;

namespace
{

struct LineState {
    bool pending = false;
    // The last group read, kept across entries so that a run of entries shares one string.
    QString lastGroup;
    QString name;
    std::optional<QString> logo;
    std::optional<QString> tvgId;
    QString group;
    int num = 0;
    std::optional<QString> userAgent;
};

QString defaultGroup()
{
    return T(QStringLiteral("Autres"), QStringLiteral("Other"));
}

QString untitled()
{
    return T(QStringLiteral("Sans nom"), QStringLiteral("Untitled"));
}

// The first address of x-tvg-url (else url-tvg), when it is an http(s) one.
std::optional<QString> headerGuide(QStringView line)
{
    const QHash<QString, QString> attrs = M3U::attributes(line);
    auto it = attrs.constFind(QStringLiteral("x-tvg-url"));
    if (it == attrs.cend())
        it = attrs.constFind(QStringLiteral("url-tvg"));
    if (it == attrs.cend())
        return std::nullopt;
    const QList<QStringView> pieces = QStringView(*it).split(u',', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    const QStringView first = trimmed(pieces.first());
    if (!first.startsWith(u"http"))
        return std::nullopt;
    return first.toString();
}

// The attributes an #EXTINF line gives to its entry; a later key replaces an earlier one.
struct ExtinfAttributes {
    std::optional<QStringView> tvgId, tvgLogo, groupTitle, tvgChno, tvgName;
};

ExtinfAttributes extinfAttributes(QStringView line)
{
    using namespace Qt::StringLiterals;
    ExtinfAttributes a;
    forEachAttribute(line, [&a](QStringView key, QStringView value) {
        switch (key.size()) {
        case 6:
            if (asciiKeyIs(key, "tvg-id"_L1))
                a.tvgId = value;
            break;
        case 8:
            if (asciiKeyIs(key, "tvg-logo"_L1))
                a.tvgLogo = value;
            else if (asciiKeyIs(key, "tvg-chno"_L1))
                a.tvgChno = value;
            else if (asciiKeyIs(key, "tvg-name"_L1))
                a.tvgName = value;
            break;
        case 11:
            if (asciiKeyIs(key, "group-title"_L1))
                a.groupTitle = value;
            break;
        }
    });
    return a;
}

std::optional<QString> nonEmpty(std::optional<QStringView> value)
{
    if (!value || value->isEmpty())
        return std::nullopt;
    return value->toString();
}

void readExtinf(QStringView line, LineState &s, const QString &fallbackGroup)
{
    const ExtinfAttributes attrs = extinfAttributes(line);
    s.pending = true;
    s.tvgId = nonEmpty(attrs.tvgId);
    s.logo = nonEmpty(attrs.tvgLogo);
    if (!attrs.groupTitle || attrs.groupTitle->isEmpty())
        s.group = fallbackGroup;
    else if (*attrs.groupTitle == s.lastGroup)
        s.group = s.lastGroup;
    else
        s.group = s.lastGroup = attrs.groupTitle->toString();
    s.num = attrs.tvgChno ? decimal(trimmed(*attrs.tvgChno)).value_or(0) : 0;
    s.name = M3U::extinfName(line);
    if (s.name.isEmpty())
        s.name = attrs.tvgName ? attrs.tvgName->toString() : untitled();
}

void readExtgrp(QStringView line, LineState &s)
{
    const qsizetype colon = findChar<u':'>(line);
    if (colon < 0)
        return;
    const QStringView value = trimmed(line.sliced(colon + 1));
    if (!value.isEmpty())
        s.group = value.toString();
}

void readUserAgent(QStringView line, LineState &s)
{
    const qsizetype eq = findChar<u'='>(line);
    if (eq < 0)
        return;
    const QStringView value = trimmed(line.sliced(eq + 1));
    s.userAgent = value.isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
}

void readTagLine(QStringView line, LineState &s, std::optional<QString> &epgURL, const QString &fallbackGroup)
{
    if (headStartsWith(line, "#EXTM3U")) {
        if (auto guide = headerGuide(line))
            epgURL = std::move(guide);
    } else if (headStartsWith(line, "#EXTINF")) {
        readExtinf(line, s, fallbackGroup);
    } else if (headStartsWith(line, "#EXTGRP")) {
        readExtgrp(line, s);
    } else if (lowerStartsWith(line, "#extvlcopt:http-user-agent")) {
        readUserAgent(line, s);
    }
}

void readAddressLine(QStringView line, LineState &s, QList<M3UEntry> &entries, const QString &fallbackGroup)
{
    if (s.pending) {
        entries.append(M3UEntry {
            s.name.isEmpty() ? untitled() : s.name, line.toString(), s.logo, s.group, s.tvgId, s.num, s.userAgent });
    }
    QString lastGroup = std::move(s.lastGroup);
    s = LineState {};
    s.lastGroup = std::move(lastGroup);
    s.group = fallbackGroup;
}

// The two episode patterns in ICU syntax, compiled once; one that fails to compile is left out.
const std::vector<std::unique_ptr<icu::RegexPattern>> &episodePatterns()
{
    static const std::vector<std::unique_ptr<icu::RegexPattern>> patterns = [] {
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
    for (qsizetype i = 0; i + 1 < name.size(); ++i) {
        const QChar c = name[i];
        if ((c == u'S' || c == u's') && name[i + 1].isDigit())
            return true;
        if (c == u'x' && i > 0 && name[i - 1].isDigit() && name[i + 1].isDigit())
            return true;
    }
    return false;
}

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
    const QStringView show = trimmedOf(g.show, u" -\u2013._|:");
    const QStringView rest = trimmedOf(g.rest, u" -\u2013._|:");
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
    // A byte-order mark would hide the header line (and its guide address) behind it.
    if (text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);
    const QString fallbackGroup = defaultGroup();
    Parsed out;
    LineState state;
    state.group = fallbackGroup;
    forEachLine(text, [&](QStringView raw) {
        const QStringView line = trimmed(raw);
        if (line.isEmpty())
            return;
        if (line.front() == u'#')
            readTagLine(line, state, out.epgURL, fallbackGroup);
        else
            readAddressLine(line, state, out.entries, fallbackGroup);
    });
    return out;
}

QHash<QString, QString> attributes(QStringView line)
{
    QHash<QString, QString> out;
    forEachAttribute(
        line, [&](QStringView key, QStringView value) { out.insert(key.toString().toLower(), value.toString()); });
    return out;
}

QString extinfName(QStringView line)
{
    bool quoted = false;
    for (qsizetype i = findFirstOf<u'"', u','>(line); i >= 0; i = findFirstOf<u'"', u','>(line, i + 1)) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (!quoted)
            return trimmed(line.sliced(i + 1)).toString();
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
    case AddressKind::VideoFile:
        return episodeMarker(entry.name) ? Kind::Series : Kind::Movie;
    case AddressKind::Other:
        break;
    }
    return Kind::Live;
}

} // namespace M3U
