#pragma once

// Shared by the repository's tests: an Xtream provider and a playlist host on the loopback
// server, a temporary cache base, and small file helpers.

#include "http/httpclient.h"
#include "repository/repository.h"
#include "resulttest.h"
#include "source/source.h"
#include "testhttpserver.h"
#include "testsupport.h"
#include "xtream/xtreamaccount.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>

namespace RepoFixture
{

using Params = QList<std::pair<QString, QString>>;

inline QString dataPath(const QString &name)
{
    return QStringLiteral(NUVO_SOURCE_DIR "/tests/core/tst_repository/data/") + name;
}

using TestSupport::readFile;

inline QByteArray data(const QString &name)
{
    return readFile(dataPath(name));
}

inline QByteArray realData(const QString &relative)
{
    return readFile(TestSupport::realData(relative));
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Moves a file's modification time `secs` into the past instead of waiting.
inline bool makeOld(const QString &path, qint64 secs)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
        && file.setFileTime(QDateTime::currentDateTime().addSecs(-secs), QFileDevice::FileModificationTime);
}

constexpr qint64 hours = 3600;

// A loopback server standing in for an Xtream provider and for playlist and guide hosts.
class Server
{
public:
    TestHttpServer http;

    [[nodiscard]] XtreamAccount account() const
    {
        return XtreamAccount { http.address(QString()), QStringLiteral("u"), QStringLiteral("p") };
    }
    [[nodiscard]] Source xtream() const { return Source::xtream(account()); }

    // Answers one player API call: no action is the account check.
    void serve(const QString &action, const TestHttpServer::Reply &reply, const Params &params = {})
    {
        QString query = QStringLiteral("/player_api.php?username=u&password=p");
        if (!action.isEmpty())
            query += QStringLiteral("&action=") + action;
        for (const auto &[name, value] : params)
            query += QLatin1Char('&') + name + QLatin1Char('=') + value;
        http.route(query, reply);
    }
    void serve(const QString &action, const QByteArray &body, const Params &params = {})
    {
        serve(action, TestHttpServer::Reply { .body = body }, params);
    }

    // Requests received for one player API action ("" for the account check).
    [[nodiscard]] int hits(const QString &action) const
    {
        int n = 0;
        for (const TestHttpServer::Request &r : http.requests()) {
            if (r.path == "/player_api.php" && r.queryValue(QStringLiteral("action")) == action)
                ++n;
        }
        return n;
    }
    // Requests received for one path.
    [[nodiscard]] int hitsOf(const QByteArray &path) const
    {
        int n = 0;
        for (const TestHttpServer::Request &r : http.requests())
            n += r.path == path ? 1 : 0;
        return n;
    }

    // The playlist fixture, its own guide address pointing at this server.
    [[nodiscard]] QByteArray playlist() const
    {
        QByteArray text = data(QStringLiteral("playlist.m3u"));
        return text.replace("@SERVER@", http.address(QString()).toUtf8());
    }
};

// A cache base of its own for every test function.
struct Cache {
    QTemporaryDir base;

    [[nodiscard]] QString path() const { return base.path(); }
    [[nodiscard]] static QString file(const std::shared_ptr<Repository> &repo, const QString &name)
    {
        return repo->cacheDirectory() + QLatin1Char('/') + name;
    }
};

} // namespace RepoFixture
