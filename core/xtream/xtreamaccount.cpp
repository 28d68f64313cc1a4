/*
 * Turns account texts into addresses and pasted links into accounts. normalizeServer reduces typed
 * text to the base address, and apiURL and the stream builders append their paths to it by plain
 * concatenation, so they count on a server without a trailing slash. fromPlaylistURL takes the
 * credentials out of a link and hands the whole link to normalizeServer for the server part.
 * toJson and fromJson carry the same three texts unchanged, and an address or account that cannot
 * be formed comes back as an empty optional.
 */
#include "xtreamaccount.h"

#include "json/lenient.h"

#include <QHashFunctions>
#include <QJsonValue>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace
{

bool inSegmentSet(char32_t c)
{
    if (c == U'-' || c == U'.' || c == U'_' || c == U'~')
        return true;
    // Marks are tested apart because isLetterOrNumber does not cover them; without this a
    // combining accent would be escaped while its base letter stayed.
    const QChar::Category cat = QChar::category(c);
    return QChar::isLetterOrNumber(c) || cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining
        || cat == QChar::Mark_Enclosing;
}

// One path segment: letters, marks and digits of any script and "-._~" stay, every other
// character becomes the escapes of its UTF-8 bytes.
QString encodeSegment(const QString &text)
{
    QString out;
    // Walks code points rather than UTF-16 units, so a character stored as a surrogate pair is
    // classified and encoded whole.
    for (const char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (inSegmentSet(c)) {
            out += character;
            continue;
        }
        // The quint8 cast keeps bytes above 0x7F from turning negative, and the padding keeps two
        // digits: a line feed gives "%0A", "€" gives "%E2%82%AC". A "/" becomes "%2F" and so
        // cannot split the segment.
        for (const char byte : character.toUtf8())
            out += u'%' + QString::number(quint8(byte), 16).toUpper().rightJustified(2, u'0');
    }
    return out;
}

// Escapes "&", "=" and "+" too, so a value cannot end its own pair. The escaped bytes are plain
// ASCII, which makes the Latin-1 conversion exact.
QString queryPart(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

std::optional<QUrl> parsed(const QString &text)
{
    const QUrl url(text, QUrl::TolerantMode);
    return url.isValid() ? std::optional(url) : std::nullopt;
}

// Gives the text's size when nothing matches, so callers can slice up to the result without a
// special case.
qsizetype indexOfAny(const QString &text, QStringView chars, qsizetype from)
{
    for (qsizetype i = from; i < text.size(); ++i) {
        if (chars.contains(text[i]))
            return i;
    }
    return text.size();
}

QString trimmed(const QString &text)
{
    return Lenient::trimmedWithLineBreaks(text).toString();
}

// Trailing "/" and white space in any mix, so that normalising a result again changes nothing.
// The text never starts with white space here (an address or a path), so trimming both ends is safe.
QStringView withoutTrailingSlashesOrSpace(QStringView text)
{
    // Each trim can uncover another slash, hence the loop: "x/ /" becomes "x/ ", then "x/", then
    // "x", and ends once trimming removes nothing.
    for (;;) {
        while (text.endsWith(u'/'))
            text.chop(1);
        const QStringView trimmedText = Lenient::trimmedWithLineBreaks(text);
        if (trimmedText.size() == text.size())
            return text;
        text = trimmedText;
    }
}

} // namespace

bool XtreamAccount::isComplete() const
{
    return !server.isEmpty() && !username.isEmpty() && !password.isEmpty();
}

std::optional<QUrl> XtreamAccount::apiURL(const std::optional<QString> &action, const QList<Param> &params) const
{
    std::optional<QUrl> url = parsed(server + u"/player_api.php"_s);
    if (!url)
        return std::nullopt;
    QList<Param> items { { u"username"_s, username }, { u"password"_s, password } };
    if (action)
        items.append({ u"action"_s, *action });
    items += params;
    QStringList pairs;
    for (const auto &[name, value] : items)
        pairs.append(queryPart(name) + u'=' + queryPart(value));
    // The pairs are already percent-encoded, so the query is set as finished text.
    url->setQuery(pairs.join(u'&'), QUrl::StrictMode);
    return url->isValid() ? url : std::nullopt;
}

// Only the user name and password are encoded; `id` and `ext` go in as they stand, and `kind` must
// bring both of its slashes.
static std::optional<QUrl> streamURL(
    const XtreamAccount &account, const QString &kind, const QString &id, const QString &ext)
{
    return parsed(account.server + kind + encodeSegment(account.username) + u'/' + encodeSegment(account.password)
        + u'/' + id + u'.' + ext);
}

std::optional<QUrl> XtreamAccount::liveURL(const QString &streamId, const QString &ext) const
{
    return streamURL(*this, u"/live/"_s, streamId, ext);
}

std::optional<QUrl> XtreamAccount::movieURL(const QString &streamId, const QString &ext) const
{
    return streamURL(*this, u"/movie/"_s, streamId, ext.isEmpty() ? u"mp4"_s : ext);
}

std::optional<QUrl> XtreamAccount::episodeURL(const QString &episodeId, const QString &ext) const
{
    return streamURL(*this, u"/series/"_s, episodeId, ext.isEmpty() ? u"mkv"_s : ext);
}

QString XtreamAccount::normalizeServer(const QString &text)
{
    QString address = trimmed(text);
    if (address.isEmpty())
        return {};
    if (!address.startsWith(u"http://"_s, Qt::CaseInsensitive)
        && !address.startsWith(u"https://"_s, Qt::CaseInsensitive))
        address.prepend(u"http://"_s);
    const QUrl url(address, QUrl::TolerantMode);
    // With no usable host there are no parts to split, so the text is kept and only its end is
    // cleaned.
    if (!url.isValid() || url.host().isEmpty()) {
        QStringView rest = address;
        while (rest.startsWith(u'/'))
            rest = rest.sliced(1);
        return withoutTrailingSlashesOrSpace(rest).toString();
    }
    const qsizetype authorityEnd = indexOfAny(address, u"/?#", address.indexOf(u"://"_s) + 3);
    const qsizetype pathEnd = indexOfAny(address, u"?#", authorityEnd);
    QString path = address.sliced(authorityEnd, pathEnd - authorityEnd);
    // The slash in each suffix makes only a whole file name match: "/myget.php" stays.
    for (const QString &suffix : { u"/player_api.php"_s, u"/get.php"_s, u"/xmltv.php"_s, u"/panel_api.php"_s }) {
        if (path.endsWith(suffix, Qt::CaseInsensitive))
            path.chop(suffix.size());
    }
    // The parser may take white space ending the host (after a NUL, say): with no path left it
    // would end the result, and trimming it would give another text the next time.
    return withoutTrailingSlashesOrSpace(address.left(authorityEnd).append(withoutTrailingSlashesOrSpace(path)))
        .toString();
}

std::optional<XtreamAccount> XtreamAccount::fromPlaylistURL(const QString &text)
{
    const QString address = trimmed(text);
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid() || !url.hasQuery())
        return std::nullopt;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    auto valueOf = [&items](QStringView name) -> QString {
        // Item names match in any case, and the first match decides even when its value is empty.
        for (const auto &[key, value] : items) {
            if (key.toLower() == name)
                return value;
        }
        return {};
    };
    const QString user = valueOf(u"username");
    const QString pass = valueOf(u"password");
    if (user.isEmpty() || pass.isEmpty())
        return std::nullopt;
    const QString path = url.path().toLower();
    if (!path.endsWith(u"get.php"_s) && !path.endsWith(u"player_api.php"_s) && !path.endsWith(u"xmltv.php"_s))
        return std::nullopt;
    return XtreamAccount { normalizeServer(address), trimmed(user), trimmed(pass) };
}

QJsonObject XtreamAccount::toJson() const
{
    return { { u"server"_s, server }, { u"username"_s, username }, { u"password"_s, password } };
}

std::optional<XtreamAccount> XtreamAccount::fromJson(const QJsonValue &value, QString *error)
{
    auto fail = [error](const QString &why) -> std::optional<XtreamAccount> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    if (!value.isObject())
        return fail(u"Expected an object for the account."_s);
    const QJsonObject object = value.toObject();
    XtreamAccount account;
    // Pairs each key with the address of its member, so the loop writes straight into `account`.
    // The keys are checked in this order, and `error` names the first one that fails.
    for (auto [key, field] : { std::pair { u"server"_s, &account.server },
             std::pair { u"username"_s, &account.username }, std::pair { u"password"_s, &account.password } }) {
        const QJsonValue v = object.value(key);
        // Undefined means the key is absent; a JSON null counts as present and gets the "Expected
        // a string" message below.
        if (v.isUndefined())
            return fail(u"No value associated with key \"%1\"."_s.arg(key));
        if (!v.isString())
            return fail(u"Expected a string for key \"%1\"."_s.arg(key));
        *field = v.toString();
    }
    return account;
}

// Covers the same three fields that operator== compares, so equal accounts hash alike under one
// seed.
size_t qHash(const XtreamAccount &account, size_t seed)
{
    return qHashMulti(seed, account.server, account.username, account.password);
}
