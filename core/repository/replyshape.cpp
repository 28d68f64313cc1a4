#include "replyshape.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace
{

QJsonDocument parse(const QByteArray &reply)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    QJsonParseError error;
    const QJsonDocument document
        = QJsonDocument::fromJson(reply.startsWith(bom) ? reply.sliced(bom.size()) : reply, &error);
    return error.error == QJsonParseError::NoError ? document : QJsonDocument();
}

} // namespace

namespace ReplyShape
{

bool isJsonArray(const QByteArray &reply)
{
    return parse(reply).isArray();
}

bool isJsonObject(const QByteArray &reply)
{
    return parse(reply).isObject();
}

} // namespace ReplyShape
