#pragma once

#include "appmodel.h"
#include "isolatedhome.h"
#include "lang.h"
#include "library/librarydata.h"
#include "resulttest.h"
#include "sourcekeychain.h"
#include "testhttpserver.h"
#include "testsupport.h"
#include "xtreamserver.h"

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
