/*
 * Converts a source to its cache folder name, JSON form and hash, and reads the JSON back.
 * fromJson first settles which case the object holds, then has the payload read for that case. A
 * check that fails in this code stores a message and yields an empty optional.
 */
#include "source.h"

#include "catalog/hash.h"

#include <QHashFunctions>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace
{

// T appears only in the return type and cannot be deduced, so callers name it; a null error is
// allowed and drops the message.
template <typename T> std::optional<T> failed(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return std::nullopt;
}

std::optional<Source> readXtream(const QJsonValue &value, QString *error)
{
    if (!value.isObject())
        return failed<Source>(error, u"Expected an object for key \"xtream\"."_s);
    // Only a missing key stops here; a JSON null counts as present and goes on to
    // XtreamAccount::fromJson.
    const QJsonValue account = value.toObject().value(u"_0"_s);
    if (account.isUndefined())
        return failed<Source>(error, u"No value associated with key \"_0\"."_s);
    if (const auto read = XtreamAccount::fromJson(account, error))
        return Source::xtream(*read);
    return std::nullopt;
}

std::optional<Source> readPlaylist(const QJsonValue &value, QString *error)
{
    if (!value.isObject())
        return failed<Source>(error, u"Expected an object for key \"playlist\"."_s);
    const QJsonObject object = value.toObject();
    const QJsonValue url = object.value(u"url"_s);
    if (!url.isString())
        return failed<Source>(error, u"Expected a string for key \"url\"."_s);
    const QJsonValue epg = object.value(u"epg"_s);
    // Missing and null both mean no guide, while an empty string is kept as a guide address that
    // is present.
    if (epg.isUndefined() || epg.isNull())
        return Source::playlist(url.toString());
    if (!epg.isString())
        return failed<Source>(error, u"Expected a string for key \"epg\"."_s);
    return Source::playlist(url.toString(), epg.toString());
}

} // namespace

Source::Source(XtreamAccount account)
    : m_value(std::move(account))
{
}

Source::Source(Playlist playlist)
    : m_value(std::move(playlist))
{
}

Source::Source(Demo demo)
    : m_value(demo)
{
}

QString Source::cacheKey() const
{
    // U+001F keeps the two parts apart: without it server "ab" with user "c" would hash like
    // server "a" with user "bc".
    if (const XtreamAccount *account = xtreamAccount())
        return u"x-"_s + Hash::fnv1a64Hex(QString(account->server + QChar(0x1F) + account->username));
    if (const Playlist *playlist = playlistSource())
        return u"p-"_s + Hash::fnv1a64Hex(playlist->url);
    return u"demo"_s;
}

QJsonObject Source::toJson() const
{
    if (const XtreamAccount *account = xtreamAccount())
        return { { u"xtream"_s, QJsonObject { { u"_0"_s, account->toJson() } } } };
    if (const Playlist *playlist = playlistSource()) {
        QJsonObject inner { { u"url"_s, playlist->url } };
        if (playlist->epg)
            inner.insert(u"epg"_s, *playlist->epg);
        return { { u"playlist"_s, inner } };
    }
    return { { u"demo"_s, QJsonObject() } };
}

std::optional<Source> Source::fromJson(const QJsonObject &object, QString *error)
{
    const bool xtream = object.contains(u"xtream"_s);
    const bool playlist = object.contains(u"playlist"_s);
    const bool demo = object.contains(u"demo"_s);
    // An empty object counts 0 and one with both "demo" and "playlist" counts 2; both are refused,
    // so past this point a single case is left.
    if (int(xtream) + int(playlist) + int(demo) != 1)
        return failed<Source>(error, u"Invalid number of keys found, expected one."_s);
    if (xtream)
        return readXtream(object.value(u"xtream"_s), error);
    if (playlist)
        return readPlaylist(object.value(u"playlist"_s), error);
    if (!object.value(u"demo"_s).isObject())
        return failed<Source>(error, u"Expected an object for key \"demo\"."_s);
    return Source::demo();
}

size_t qHash(const Source &source, size_t seed)
{
    seed = qHash(int(source.kind()), seed);
    if (const XtreamAccount *account = source.xtreamAccount())
        return qHash(*account, seed);
    // value_or gives the same empty text for no guide and for an empty one; has_value tells them
    // apart, as operator== does.
    if (const Source::Playlist *playlist = source.playlistSource())
        return qHashMulti(seed, playlist->url, playlist->epg.has_value(), playlist->epg.value_or(QString()));
    return seed;
}
