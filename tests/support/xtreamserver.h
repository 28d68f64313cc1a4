#pragma once

#include "source/source.h"
#include "testhttpserver.h"
#include "testsupport.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// An Xtream panel on the loopback, shared by the app model tests and the screens' tests, with the
// app model fixtures it answers from.
namespace AppModelTesting
{

using TestSupport::readFile;

inline QByteArray fixture(const QString &name)
{
    return readFile(QStringLiteral(NUVO_TEST_SOURCE_DIR "/tests/model/data/appmodel/") + name);
}

// The account reply of a panel, optionally with its "auth" or "status" value replaced.
inline QByteArray accountReply(const QByteArray &auth = "1", const QByteArray &status = "\"Active\"")
{
    QByteArray body = fixture(QStringLiteral("account.json"));
    body.replace("\"auth\": 1", "\"auth\": " + auth);
    body.replace("\"status\": \"Active\"", "\"status\": " + status);
    return body;
}

// An Xtream panel on the loopback: the account check and the two live lists.
class XtreamServer
{
public:
    explicit XtreamServer(const QByteArray &account = accountReply())
    {
        m_server.route(api(), { .body = account });
        route(QStringLiteral("get_live_categories"), { .body = fixture(QStringLiteral("live_categories.json")) });
        route(QStringLiteral("get_live_streams"), { .body = fixture(QStringLiteral("live_streams.json")) });
    }

    [[nodiscard]] Source source() const
    {
        return Source::xtream({ m_server.address(QString()), QStringLiteral("u"), QStringLiteral("p") });
    }
    [[nodiscard]] TestHttpServer &http() { return m_server; }
    [[nodiscard]] const TestHttpServer &http() const { return m_server; }
    void routeAccount(const TestHttpServer::Reply &reply) { m_server.route(api(), reply); }
    void route(const QString &action, const TestHttpServer::Reply &reply)
    {
        m_server.route(api() + QStringLiteral("&action=") + action, reply);
    }
    [[nodiscard]] qsizetype count(const QString &action) const
    {
        qsizetype n = 0;
        for (const auto &request : m_server.requests())
            n += request.queryValue(QStringLiteral("action")) == action ? 1 : 0;
        return n;
    }

private:
    static QString api() { return QStringLiteral("/player_api.php?username=u&password=p"); }

    TestHttpServer m_server;
};

} // namespace AppModelTesting
