#pragma once

#include "testhttpserver.h"

#include "source/source.h"
#include "xtream/xtreamaccount.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// An Xtream panel on the loopback for the live screen: categories "1" News, "2" Sport, "3" Empty
// (never given a channel by the tests) and "9" flagged adult by its name; the channels the test
// sets (stream ids count from 1, so channel ids are "live:1"...); and for every channel the same short
// guide: a programme on air and the one after it.
class LiveServer
{
public:
    struct Item {
        QString name;
        QString categoryId = QStringLiteral("1");
    };

    LiveServer()
    {
        m_server.route(api(), { .body = account() });
        route(QStringLiteral("get_live_categories"), { .body = categories() });
        setLive({});
        // Every other request to the panel is a short guide.
        m_server.route(QStringLiteral("/player_api.php"), { .body = guide() });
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
        QJsonArray array;
        for (qsizetype i = 0; i < items.size(); ++i) {
            array.append(QJsonObject { { QStringLiteral("name"), items[i].name },
                { QStringLiteral("category_id"), items[i].categoryId },
                { QStringLiteral("stream_id"), QString::number(i + 1) },
                { QStringLiteral("stream_type"), QStringLiteral("live") }, { QStringLiteral("num"), int(i + 1) } });
        }
        route(QStringLiteral("get_live_streams"), { .body = QJsonDocument(array).toJson(QJsonDocument::Compact) });
    }
    [[nodiscard]] qsizetype count(const QString &action) const
    {
        qsizetype n = 0;
        for (const auto &request : m_server.requests())
            n += request.queryValue(QStringLiteral("action")) == action ? 1 : 0;
        return n;
    }

    // Names "<stem> 1" ... "<stem> count".
    static QList<Item> numbered(const QString &stem, int count, const QString &categoryId = QStringLiteral("1"))
    {
        QList<Item> items;
        for (int i = 1; i <= count; ++i)
            items.append({ stem + QLatin1Char(' ') + QString::number(i), categoryId });
        return items;
    }

    static QString nowTitle() { return QStringLiteral("Evening news now"); }
    static QString nextTitle() { return QStringLiteral("Late film next"); }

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
        return QStringLiteral("[{\"category_id\":\"1\",\"category_name\":\"News\",\"parent_id\":0},"
                              "{\"category_id\":\"2\",\"category_name\":\"Sport\",\"parent_id\":0},"
                              "{\"category_id\":\"3\",\"category_name\":\"Empty\",\"parent_id\":0},"
                              "{\"category_id\":\"9\",\"category_name\":\"XXX Adult\",\"parent_id\":0}]")
            .toUtf8();
    }

    // On air from ten minutes ago for an hour, then the next programme for an hour.
    static QByteArray guide()
    {
        const qint64 start = QDateTime::currentSecsSinceEpoch() - 600;
        const auto programme = [](const QString &title, qint64 from) {
            return QJsonObject { { QStringLiteral("title"), title }, { QStringLiteral("description"), QString() },
                { QStringLiteral("start_timestamp"), QString::number(from) },
                { QStringLiteral("stop_timestamp"), QString::number(from + 3600) } };
        };
        const QJsonObject reply { { QStringLiteral("epg_listings"),
            QJsonArray { programme(nowTitle(), start), programme(nextTitle(), start + 3600) } } };
        return QJsonDocument(reply).toJson(QJsonDocument::Compact);
    }

    TestHttpServer m_server;
};
