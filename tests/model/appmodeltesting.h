#pragma once

#include "appmodel.h"
#include "isolatedhome.h"
#include "lang.h"
#include "library/librarydata.h"
#include "resulttest.h"
#include "sourcekeychain.h"
#include "testhttpserver.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <memory>

// What the app model tests share: a private home, a keychain that refuses at once (the fallback
// file stands in), and loopback servers for an Xtream account and a playlist with its guide.
namespace AppModelTesting
{

inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray fixture(const QString &name)
{
    return readFile(QStringLiteral(NUVO_SOURCE_DIR "/tests/model/data/appmodel/") + name);
}

// The account reply of a panel, optionally with its "auth" or "status" value replaced.
inline QByteArray accountReply(const QByteArray &auth = "1", const QByteArray &status = "\"Active\"")
{
    QByteArray body = fixture(QStringLiteral("account.json"));
    body.replace("\"auth\": 1", "\"auth\": " + auth);
    body.replace("\"status\": \"Active\"", "\"status\": " + status);
    return body;
}

// Every test gets a fresh home with no stored source, no library, default settings, no cached
// replies, and English texts.
class Environment
{
public:
    Environment() { qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent"); }

    void reset()
    {
        QCoro::waitFor(SourceKeychain::remove());
        QFile::remove(LibraryFile::defaultPath());
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).removeRecursively();
        QSettings().clear();
        Lang::use(QStringLiteral("en"));
    }

private:
    IsolatedHome m_home;
};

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

// A playlist of three channels (one in an adult group) and a movie, with its XMLTV guide.
class PlaylistServer
{
public:
    explicit PlaylistServer(const QByteArray &playlist = fixture(QStringLiteral("guide.m3u")))
    {
        m_server.route(QStringLiteral("/list.m3u"), { .body = playlist });
        m_server.route(QStringLiteral("/guide.xml"), { .body = fixture(QStringLiteral("guide.xml")) });
    }

    [[nodiscard]] Source source() const
    {
        return Source::playlist(
            m_server.address(QStringLiteral("/list.m3u")), m_server.address(QStringLiteral("/guide.xml")));
    }
    TestHttpServer &server() { return m_server; }

private:
    TestHttpServer m_server;
};

// Runs a connection to its end.
inline Result<void> connectTo(AppModel &model, const Source &source)
{
    return TestSupport::wait(model.connectSource(source));
}

inline void waitFor(QCoro::Task<> task)
{
    QCoro::waitFor(std::move(task));
}

} // namespace AppModelTesting
