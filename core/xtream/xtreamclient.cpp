/*
 * Sends player API requests for one account and decodes the short guide. The member functions are
 * not coroutines themselves: they pass copies to the free coroutines below, which therefore do not
 * depend on `this` after a suspension. Both request paths form the address first and reach the
 * network only if that worked; shortEPG builds on get and then parses the reply.
 */
#include "xtreamclient.h"

#include "xtream/xtreamparse.h"

#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

using namespace Qt::StringLiterals;

namespace
{

QCoro::Task<Result<QByteArray>> fetch(XtreamAccount account, HTTPClient *http, std::optional<QString> action,
    QList<XtreamAccount::Param> params, double timeoutSecs)
{
    const std::optional<QUrl> url = account.apiURL(action, params);
    if (!url)
        co_return NuvoError::badAddress();
    co_return co_await http->data(*url, timeoutSecs);
}

// `http` and `file` are plain pointers that the coroutine does not own, so both must live until
// the task has finished.
QCoro::Task<Result<qint64>> fetchToFile(XtreamAccount account, HTTPClient *http, std::optional<QString> action,
    QList<XtreamAccount::Param> params, double timeoutSecs, QIODevice *file)
{
    const std::optional<QUrl> url = account.apiURL(action, params);
    if (!url)
        co_return NuvoError::badAddress();
    co_return co_await http->download(*url, timeoutSecs, file, HTTPClient::maxBodySize);
}

QCoro::Task<Result<QList<Programme>>> fetchGuide(XtreamClient client, QString streamId, int limit)
{
    // Built before the co_await: g++ 12 rejects braced temporaries inside a co_await operand.
    const QList<XtreamAccount::Param> params { { u"stream_id"_s, streamId }, { u"limit"_s, QString::number(limit) } };
    const Result<QByteArray> reply = co_await client.get(u"get_short_epg"_s, params, 15);
    if (!reply)
        co_return reply.error();
    const QByteArray bytes = reply.value();
    // Runs the parser on Qt's thread pool, keeping that work off the calling thread.
    co_return co_await QtConcurrent::run(&XtreamParse::epgListings, bytes);
}

} // namespace

QCoro::Task<Result<QByteArray>> XtreamClient::get(
    std::optional<QString> action, QList<XtreamAccount::Param> params, double timeoutSecs) const
{
    return fetch(account, http, std::move(action), std::move(params), timeoutSecs);
}

QCoro::Task<Result<qint64>> XtreamClient::download(
    std::optional<QString> action, QList<XtreamAccount::Param> params, double timeoutSecs, QIODevice *file) const
{
    return fetchToFile(account, http, std::move(action), std::move(params), timeoutSecs, file);
}

QCoro::Task<Result<QList<Programme>>> XtreamClient::shortEPG(const QString &streamId, int limit) const
{
    return fetchGuide(*this, streamId, limit);
}
