#pragma once

#include "testhttpserver.h"

#include "source/source.h"
#include "xtream/xtreamaccount.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// An Xtream panel on the loopback serving whole catalogues for the search screen. Category "1" is
// an ordinary one, category "9" is flagged adult by its name.
class SearchServer
{
public:
    struct Item {
        QString name;
        QString categoryId = QStringLiteral("1");
    };

    SearchServer()
    {
        m_server.route(api(), { .body = account() });
        for (const auto *action : { "get_live_categories", "get_vod_categories", "get_series_categories" })
            route(QString::fromLatin1(action), { .body = categories() });
        setLive({});
        setMovies({});
        setSeries({});
    }

    [[nodiscard]] Source source() const
    {
        return Source::xtream({ m_server.address(QString()), QStringLiteral("u"), QStringLiteral("p") });
    }
    void route(const QString &action, const TestHttpServer::Reply &reply)
    {
        m_server.route(api() + QStringLiteral("&action=") + action, reply);
    }
    void setLive(const QList<Item> &items)
    {
        route(QStringLiteral("get_live_streams"), { .body = list(items, "live") });
    }
    void setMovies(const QList<Item> &items)
    {
        route(QStringLiteral("get_vod_streams"), { .body = list(items, "movie") });
    }
    void setSeries(const QList<Item> &items) { route(QStringLiteral("get_series"), { .body = list(items, "series") }); }
    [[nodiscard]] qsizetype count(const QString &action) const
    {
        qsizetype n = 0;
        for (const auto &request : m_server.requests())
            n += request.queryValue(QStringLiteral("action")) == action ? 1 : 0;
        return n;
    }

    // Names "<stem> 0" ... "<stem> count-1".
    static QList<Item> numbered(const QString &stem, int count, const QString &categoryId = QStringLiteral("1"))
    {
        QList<Item> items;
        for (int i = 0; i < count; ++i)
            items.append({ stem + QLatin1Char(' ') + QString::number(i), categoryId });
        return items;
    }

private:
    static QString api() { return QStringLiteral("/player_api.php?username=u&password=p"); }

    static QByteArray account()
    {
        return "{\"user_info\":{\"username\":\"u\",\"password\":\"p\",\"auth\":1,\"status\":\"Active\","
               "\"exp_date\":null,\"is_trial\":\"0\",\"active_cons\":\"0\",\"max_connections\":\"1\","
               "\"allowed_output_formats\":[\"ts\"]},\"server_info\":{\"timezone\":\"UTC\"}}";
    }

    static QByteArray categories()
    {
        return QStringLiteral("[{\"category_id\":\"1\",\"category_name\":\"Général\",\"parent_id\":0},"
                              "{\"category_id\":\"9\",\"category_name\":\"XXX Adult\",\"parent_id\":0}]")
            .toUtf8();
    }

    // Ids count from 1 within each kind; movies get a year from their position.
    static QByteArray list(const QList<Item> &items, const char *kind)
    {
        const QString k = QString::fromLatin1(kind);
        QJsonArray array;
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject o { { QStringLiteral("name"), items[i].name },
                { QStringLiteral("category_id"), items[i].categoryId } };
            const QString id = QString::number(i + 1);
            if (k == u"series") {
                o.insert(QStringLiteral("series_id"), id);
                o.insert(QStringLiteral("cover"), QString());
            } else {
                o.insert(QStringLiteral("stream_id"), id);
                o.insert(QStringLiteral("stream_type"), k);
                o.insert(QStringLiteral("num"), int(i + 1));
            }
            if (k == u"movie")
                o.insert(QStringLiteral("container_extension"), QStringLiteral("mp4"));
            array.append(o);
        }
        return QJsonDocument(array).toJson(QJsonDocument::Compact);
    }

    TestHttpServer m_server;
};
