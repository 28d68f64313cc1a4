#include "m3u.h"
#include "m3utext.h"

#include "model/ids.h"
#include "text/tr.h"

#include <unicode/regex.h>

#include <memory>

using namespace M3UText;

namespace {

struct LineState {
    bool pending = false;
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

std::optional<QString> nonEmpty(const QHash<QString, QString> &attrs, const QString &key)
{
    const auto it = attrs.constFind(key);
    if (it == attrs.cend() || it->isEmpty())
        return std::nullopt;
    return *it;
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

void readExtinf(QStringView line, LineState &s, const QString &fallbackGroup)
{
    const QHash<QString, QString> attrs = M3U::attributes(line);
    s.pending = true;
    s.tvgId = nonEmpty(attrs, QStringLiteral("tvg-id"));
    s.logo = nonEmpty(attrs, QStringLiteral("tvg-logo"));
    s.group = nonEmpty(attrs, QStringLiteral("group-title")).value_or(fallbackGroup);
    const auto chno = attrs.constFind(QStringLiteral("tvg-chno"));
    s.num = chno == attrs.cend() ? 0 : decimal(trimmed(*chno)).value_or(0);
    s.name = M3U::extinfName(line);
    if (s.name.isEmpty()) {
        const auto tvgName = attrs.constFind(QStringLiteral("tvg-name"));
        s.name = tvgName == attrs.cend() ? untitled() : *tvgName;
    }
}

void readExtgrp(QStringView line, LineState &s)
{
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return;
    const QStringView value = trimmed(line.sliced(colon + 1));
    if (!value.isEmpty())
        s.group = value.toString();
}

void readUserAgent(QStringView line, LineState &s)
{
    const qsizetype eq = line.indexOf(u'=');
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
        entries.append(M3UEntry { s.name.isEmpty() ? untitled() : s.name, line.toString(), s.logo, s.group, s.tvgId,
                                  s.num, s.userAgent });
    }
    s = LineState {};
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

QStringView group(icu::RegexMatcher &m, int n, QStringView text)
{
    UErrorCode status = U_ZERO_ERROR;
    const int32_t start = m.start(n, status);
    const int32_t end = m.end(n, status);
    if (U_FAILURE(status) || start < 0 || end < start)
        return {};
    return text.sliced(start, end - start);
}

std::optional<M3U::EpisodeMarker> markerWith(icu::RegexMatcher &m, QStringView name)
{
    const icu::UnicodeString text(false, reinterpret_cast<const UChar *>(name.utf16()), int32_t(name.size()));
    m.reset(text);
    UErrorCode status = U_ZERO_ERROR;
    const bool found = m.find(0, status);
    if (U_FAILURE(status) || !found || m.groupCount() != 4)
        return std::nullopt;
    for (int g = 1; g <= 4; ++g) {
        if (m.start(g, status) < 0 || U_FAILURE(status))
            return std::nullopt;
    }
    const std::optional<int> season = decimal(group(m, 2, name), false);
    const std::optional<int> episode = decimal(group(m, 3, name), false);
    const QStringView show = trimmedOf(group(m, 1, name), u" -\u2013._|:");
    const QStringView rest = trimmedOf(group(m, 4, name), u" -\u2013._|:");
    if (!season || !episode || show.isEmpty())
        return std::nullopt;
    return M3U::EpisodeMarker { show.toString(), *season, *episode,
                                rest.isEmpty() ? std::nullopt : std::optional<QString>(rest.toString()) };
}

}

namespace M3U {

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
    forEachAttribute(line, [&](QStringView key, QStringView value) { out.insert(key.toString().toLower(), value.toString()); });
    return out;
}

QString extinfName(QStringView line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"')
            quoted = !quoted;
        else if (line[i] == u',' && !quoted)
            return trimmed(line.sliced(i + 1)).toString();
    }
    return {};
}

std::optional<EpisodeMarker> episodeMarker(QStringView name)
{
    for (std::size_t i = 0; i < episodePatterns().size(); ++i) {
        icu::RegexMatcher *m = matcher(i);
        if (!m)
            continue;
        if (auto marker = markerWith(*m, name))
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

}
