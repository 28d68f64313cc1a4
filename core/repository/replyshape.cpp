/*
 * Judges replies by their top level: the list check walks the bytes in parts, while the details
 * checks build a whole document, null on a syntax error, so malformed text fails them.
 */
#include "replyshape.h"

#include "json/jsonpieces.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace
{

QJsonDocument parse(const QByteArray &reply)
{
    static const QByteArray bom("\xEF\xBB\xBF");
    // Read in place, as the reply may be a file's mapping.
    const qsizetype skip = reply.startsWith(bom) ? bom.size() : 0;
    QJsonParseError error;
    const QJsonDocument document
        = QJsonDocument::fromJson(QByteArray::fromRawData(reply.constData() + skip, reply.size() - skip), &error);
    return error.error == QJsonParseError::NoError ? document : QJsonDocument();
}

} // namespace

namespace ReplyShape
{

bool isJsonArray(const QByteArray &reply, const ReadProgress &progress)
{
    constexpr qsizetype partBytes = 256 * 1024;
    const QByteArrayView text = JsonDocument::withoutByteOrderMark(reply);
    const qsizetype offset = reply.size() - text.size();
    const ReadProgress read = [&](qsizetype at) {
        // Positions count from the start of the reply: after a three-byte mark, 100 in the text is
        // reported as 103.
        if (progress)
            progress(offset + at);
    };
    return JsonPieces::isArray(text, partBytes, &read);
}

bool isMovieInfo(const QByteArray &reply)
{
    const QJsonValue info = parse(reply).object().value(QLatin1String("info"));
    // A missing "info" is neither object nor array, so it fails, as does [1].
    return info.isObject() || (info.isArray() && info.toArray().isEmpty());
}

bool isSeriesInfo(const QByteArray &reply)
{
    const QJsonObject root = parse(reply).object();
    // Only the key's presence counts: {"info": null} passes.
    return root.contains(QLatin1String("episodes")) || root.contains(QLatin1String("info"));
}

} // namespace ReplyShape
