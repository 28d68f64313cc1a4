/*
 * Reads playlist lines and hands finished entries to a callback. Tag lines fill a LineState, and
 * the next address line turns it into an entry, then clears it. A Reader keeps that state from one
 * read to the next, so an #EXTINF ending one text can still serve the address that opens the
 * following one, until endEntry drops it. Guide addresses are returned by read and not kept.
 */
#include "m3ulines.h"
#include "m3u.h"
#include "m3utext.h"
#include "text/unicodetext.h"

#include "text/tr.h"

#include <algorithm>
#include <array>

using namespace M3UText;

namespace
{

struct LineState {
    // Set by #EXTINF; an address line without it yields no entry.
    bool pending = false;
    // The groups read lately, kept across entries so that the entries of a group share one string
    // (playlists often alternate between a few dozen groups); the oldest goes when one is new.
    std::array<QString, 64> recentGroups;
    // Keeps counting up and is taken modulo 64, so the 65th new group replaces slot 0.
    size_t nextGroup = 0;
    QString name;
    std::optional<QString> logo;
    std::optional<QString> tvgId;
    QString group;
    int num = 0;
    std::optional<QString> userAgent;
};

QString defaultGroup()
{
    return Tr::pick(QStringLiteral("Autres"), QStringLiteral("Other"));
}

QString untitled()
{
    return Tr::pick(QStringLiteral("Sans nom"), QStringLiteral("Untitled"));
}

// The first address of x-tvg-url (else url-tvg), when it is an http(s) one.
std::optional<QString> headerGuide(QStringView line)
{
    const QHash<QString, QString> attrs = M3U::attributes(line);
    auto it = attrs.constFind(QStringLiteral("x-tvg-url"));
    // url-tvg is consulted when x-tvg-url is absent, not when it is present but empty.
    if (it == attrs.cend())
        it = attrs.constFind(QStringLiteral("url-tvg"));
    if (it == attrs.cend())
        return std::nullopt;
    const QList<QStringView> pieces = QStringView(*it).split(u',', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    const QStringView first = UnicodeText::trimmedWhitespace(pieces.first());
    if (!first.startsWith(u"http"))
        return std::nullopt;
    return first.toString();
}

// The attributes an #EXTINF line gives to its entry; a later key replaces an earlier one.
struct ExtinfAttributes {
    // Views into the line, valid while its text is. An attribute given as "" is present but empty,
    // unlike a missing one.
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

const QString &recentGroup(LineState &s, QStringView group)
{
    // The size check is cheap, and null marks a slot not yet used. The result refers into the
    // array, so the caller copies it before a later group can overwrite the slot.
    for (const QString &g : s.recentGroups) {
        if (g.size() == group.size() && !g.isNull() && g == group)
            return g;
    }
    QString &slot = s.recentGroups[s.nextGroup++ % s.recentGroups.size()];
    slot = group.toString();
    return slot;
}

void readExtinf(QStringView line, LineState &s, const QString &fallbackGroup)
{
    const ExtinfAttributes attrs = extinfAttributes(line);
    // A second #EXTINF before an address replaces the first. The user agent is left alone, so its
    // tag may stand before or after this line; an #EXTGRP counts when it comes after.
    s.pending = true;
    s.tvgId = nonEmpty(attrs.tvgId);
    s.logo = nonEmpty(attrs.tvgLogo);
    if (!attrs.groupTitle || attrs.groupTitle->isEmpty())
        s.group = fallbackGroup;
    else
        s.group = recentGroup(s, *attrs.groupTitle);
    s.num = attrs.tvgChno ? decimal(UnicodeText::trimmedWhitespace(*attrs.tvgChno)).value_or(0) : 0;
    s.name = M3U::extinfName(line);
    // The name after the comma comes first, then tvg-name, then the untitled text; an empty
    // tvg-name is caught in readAddressLine.
    if (s.name.isEmpty())
        s.name = attrs.tvgName ? attrs.tvgName->toString() : untitled();
}

void readExtgrp(QStringView line, LineState &s)
{
    const qsizetype colon = findChar<u':'>(line);
    if (colon < 0)
        return;
    const QStringView value = UnicodeText::trimmedWhitespace(line.sliced(colon + 1));
    if (!value.isEmpty())
        s.group = value.toString();
}

void readUserAgent(QStringView line, LineState &s)
{
    // The first '=' ends the tag, so a value such as App (a=b) stays whole.
    const qsizetype eq = findChar<u'='>(line);
    if (eq < 0)
        return;
    const QStringView value = UnicodeText::trimmedWhitespace(line.sliced(eq + 1));
    // Unlike an empty group in readExtgrp, an empty value clears what was set.
    s.userAgent = value.isEmpty() ? std::nullopt : std::optional<QString>(value.toString());
}

void readTagLine(QStringView line, LineState &s, std::optional<QString> &epgURL, const QString &fallbackGroup)
{
    if (headStartsWith(line, "#EXTM3U")) {
        // A header without a guide address keeps the one found earlier in this text.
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

void resetEntry(LineState &s, const QString &fallbackGroup)
{
    // recentGroups and nextGroup stay, since later entries share those strings.
    s.pending = false;
    s.name = QString();
    s.logo.reset();
    s.tvgId.reset();
    s.num = 0;
    s.userAgent.reset();
    s.group = fallbackGroup;
}

void readAddressLine(QStringView line, LineState &s, const M3ULines::EntrySink &onEntry, const QString &fallbackGroup)
{
    if (s.pending) {
        onEntry(M3UEntry {
            s.name.isEmpty() ? untitled() : s.name, line.toString(), s.logo, s.group, s.tvgId, s.num, s.userAgent });
    }
    // Also done after an address without #EXTINF, so a user agent set before it does not pass to
    // the next entry.
    resetEntry(s, fallbackGroup);
}

} // namespace

namespace M3ULines
{

std::optional<QString> read(QStringView text, const EntrySink &onEntry, bool startsPlaylist)
{
    // The Reader lives for this call, so an #EXTINF without its address is dropped at the end.
    return Reader(startsPlaylist).read(text, onEntry);
}

struct Reader::State {
    LineState lines;
};

Reader::Reader(bool startsPlaylist)
    : m_state(std::make_unique<State>())
    , m_startsPlaylist(startsPlaylist)
{
    m_state->lines.group = defaultGroup();
}

Reader::~Reader() = default;

void Reader::endEntry()
{
    resetEntry(m_state->lines, defaultGroup());
}

std::optional<QString> Reader::read(QStringView text, const EntrySink &onEntry)
{
    // A byte-order mark would hide the header line (and its guide address) behind it.
    if (std::exchange(m_startsPlaylist, false) && text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);
    const QString fallbackGroup = defaultGroup();
    std::optional<QString> epgURL;
    LineState &state = m_state->lines;
    forEachLine(text, [&](QStringView raw) {
        if (raw.size() > maxLineChars) {
            // A line over the limit may have been the address, so the waiting entry goes too;
            // otherwise its name would attach to the next address.
            resetEntry(state, fallbackGroup);
            return;
        }
        const QStringView line = UnicodeText::trimmedWhitespace(raw);
        if (line.isEmpty())
            return;
        if (line.front() == u'#')
            readTagLine(line, state, epgURL, fallbackGroup);
        else
            readAddressLine(line, state, onEntry, fallbackGroup);
    });
    return epgURL;
}

} // namespace M3ULines
