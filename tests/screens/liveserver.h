#pragma once

#include "xtreampanel.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// An Xtream panel on the loopback for the live screen: categories "1" News, "2" Sport, "3" Empty
// (never given a channel by the tests) and "9" flagged adult by its name; the channels the test
// sets (stream ids count from 1, so channel ids are "live:1"...); and for every channel the same short
// guide: a programme on air and the one after it.
class LiveServer : public XtreamPanel
{
    const qint64 m_start = QDateTime::currentSecsSinceEpoch() - 600;

public:
    LiveServer()
    {
        route(QStringLiteral("get_live_categories"), { .body = categories() });
        setLive({});
        // Every other request to the panel is a short guide.
        http().route(QStringLiteral("/player_api.php"), { .body = guide(m_start) });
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
    // When the programme on air ends and the next begins; each lasts an hour.
    [[nodiscard]] QDateTime nowStop() const { return QDateTime::fromSecsSinceEpoch(m_start + 3600, Qt::UTC); }

private:
    static QByteArray categories()
    {
        return QStringLiteral("[{\"category_id\":\"1\",\"category_name\":\"News\",\"parent_id\":0},"
                              "{\"category_id\":\"2\",\"category_name\":\"Sport\",\"parent_id\":0},"
                              "{\"category_id\":\"3\",\"category_name\":\"Empty\",\"parent_id\":0},"
                              "{\"category_id\":\"9\",\"category_name\":\"XXX Adult\",\"parent_id\":0}]")
            .toUtf8();
    }

    // On air from ten minutes before the panel started for an hour, then the next programme for an hour.
    static QByteArray guide(qint64 start)
    {
        const auto programme = [](const QString &title, qint64 from) {
            return QJsonObject { { QStringLiteral("title"), title }, { QStringLiteral("description"), QString() },
                { QStringLiteral("start_timestamp"), QString::number(from) },
                { QStringLiteral("stop_timestamp"), QString::number(from + 3600) } };
        };
        const QJsonObject reply { { QStringLiteral("epg_listings"),
            QJsonArray { programme(nowTitle(), start), programme(nextTitle(), start + 3600) } } };
        return QJsonDocument(reply).toJson(QJsonDocument::Compact);
    }
};
