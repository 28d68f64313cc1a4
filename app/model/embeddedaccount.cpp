/*
 * Reads an account packed into the app's resources and turns it into a source. The content passes
 * through a chain of strict steps: UTF-8 text, base64, a JSON object of strings, then the
 * account's three fields. The first step that fails ends the chain with no value, so a caller
 * cannot tell a missing resource from a malformed one.
 */
#include "embeddedaccount.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace
{

std::optional<QString> utf8Text(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoding runs on conversion to `QString`, so the type must be spelled out for `hasError`
    // to mean anything. Being stateless, the decoder counts a sequence cut off at the end as an
    // error.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Standard alphabet with its padding; any other character, a line break included, fails.
std::optional<QByteArray> strictBase64(const QString &text)
{
    // Refuses text whose padding was cut off: "YWI=" gives "ab", "YWI" fails. Empty text passes
    // here and is refused later as JSON.
    if (text.size() % 4 != 0)
        return std::nullopt;
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return result.decoded;
}

// Every member of the object must be text.
std::optional<QJsonObject> textObject(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    // Applies to members nobody reads too: one extra number makes the whole object fail.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString())
            return std::nullopt;
    }
    return object;
}

} // namespace

namespace EmbeddedAccount
{

QString resourcePath()
{
    return QStringLiteral(":/Nuvoro/compte.nuvo");
}

std::optional<Source> load()
{
    QFile file(resourcePath());
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto account = decode(file.readAll());
    if (!account)
        return std::nullopt;
    return Source::xtream(*account);
}

// Whitespace around the base64 text, such as a final line break, is trimmed.
std::optional<XtreamAccount> decode(const QByteArray &content)
{
    const auto text = utf8Text(content);
    if (!text)
        return std::nullopt;
    // toLatin1 of anything outside Latin-1 gives "?", which base64 refuses.
    const auto json = strictBase64(text->trimmed());
    if (!json)
        return std::nullopt;
    const auto object = textObject(*json);
    const QStringList members { QStringLiteral("serveur"), QStringLiteral("utilisateur"),
        QStringLiteral("motdepasse") };
    if (!object
        || !std::all_of(members.cbegin(), members.cend(), [&](const QString &m) { return object->contains(m); }))
        return std::nullopt;
    // Follows the order of `members`. Spaces at either end of the user name and password are
    // dropped before completeness is judged.
    XtreamAccount account { XtreamAccount::normalizeServer(object->value(members[0]).toString()),
        object->value(members[1]).toString().trimmed(), object->value(members[2]).toString().trimmed() };
    if (!account.isComplete())
        return std::nullopt;
    return account;
}

} // namespace EmbeddedAccount
