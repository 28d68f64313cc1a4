/*
 * Turns a ContentRef into a JSON object and back, and hashes it for Qt's hash containers. The two
 * directions spell the same keys separately, so a key changed in one must change in the other, or
 * stored entries lose that field or are refused. Small helpers keep the rule for optionals: an
 * empty one writes no key, and a missing key reads back as empty.
 */
#include "contentref.h"

#include <QHash>
#include <QJsonValue>
#include <cmath>

namespace
{

void putText(QJsonObject &o, const QString &key, const std::optional<QString> &v)
{
    if (v)
        o.insert(key, *v);
}

void putInt(QJsonObject &o, const QString &key, const std::optional<int> &v)
{
    if (v)
        o.insert(key, *v);
}

// Reading optional keys: missing or null is absent; any other type than the expected one fails.
bool readText(const QJsonObject &o, const QString &key, std::optional<QString> &out)
{
    // A missing key gives Undefined rather than null, so both are tested.
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

// Takes a number only when it is whole and fits an int: 3.0 gives 3, while 3.5 and 3e9 fail. An
// absent key succeeds and leaves out as it was.
bool readInt(const QJsonObject &o, const QString &key, std::optional<int> &out)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    // Range first: converting a double beyond the integer's range is undefined.
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != std::trunc(d))
        return false;
    out = static_cast<int>(d);
    return true;
}

// A missing key fails here just like a wrong type, because Undefined is not a string; an empty
// string passes.
bool readRequiredText(const QJsonObject &o, const QString &key, QString &out)
{
    const QJsonValue v = o.value(key);
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

} // namespace

QJsonObject ContentRef::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    // Stored as text, so reordering the enum does not change the meaning of saved entries.
    o.insert(QStringLiteral("kind"), ContentKinds::toString(kind));
    o.insert(QStringLiteral("name"), name);
    putText(o, QStringLiteral("image"), image);
    putText(o, QStringLiteral("group"), group);
    putText(o, QStringLiteral("ext"), ext);
    putText(o, QStringLiteral("seriesId"), seriesId);
    putText(o, QStringLiteral("seriesName"), seriesName);
    putInt(o, QStringLiteral("season"), season);
    putInt(o, QStringLiteral("episode"), episode);
    putText(o, QStringLiteral("url"), url);
    putText(o, QStringLiteral("userAgent"), userAgent);
    putText(o, QStringLiteral("tvgId"), tvgId);
    putInt(o, QStringLiteral("num"), num);
    return o;
}

std::optional<ContentRef> ContentRef::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    ContentRef r;
    QString kindText;
    if (!readRequiredText(o, QStringLiteral("id"), r.id) || !readRequiredText(o, QStringLiteral("name"), r.name)
        || !readRequiredText(o, QStringLiteral("kind"), kindText))
        return std::nullopt;
    const auto kind = ContentKinds::fromString(kindText);
    if (!kind)
        return std::nullopt;
    r.kind = *kind;
    // The chain stops at the first mistyped key; r may then be half filled, but it is dropped
    // instead of returned.
    const bool ok = readText(o, QStringLiteral("image"), r.image) && readText(o, QStringLiteral("group"), r.group)
        && readText(o, QStringLiteral("ext"), r.ext) && readText(o, QStringLiteral("seriesId"), r.seriesId)
        && readText(o, QStringLiteral("seriesName"), r.seriesName) && readInt(o, QStringLiteral("season"), r.season)
        && readInt(o, QStringLiteral("episode"), r.episode) && readText(o, QStringLiteral("url"), r.url)
        && readText(o, QStringLiteral("userAgent"), r.userAgent) && readText(o, QStringLiteral("tvgId"), r.tvgId)
        && readInt(o, QStringLiteral("num"), r.num);
    if (!ok)
        return std::nullopt;
    return r;
}

// Leaves out the optional fields: equal refs still hash equal, and refs that differ only there
// share a hash until operator== tells them apart.
size_t qHash(const ContentRef &ref, size_t seed) noexcept
{
    return qHashMulti(seed, ref.id, static_cast<int>(ref.kind), ref.name);
}
