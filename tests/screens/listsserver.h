#pragma once

#include "xtreampanel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// An Xtream panel on the loopback for the movie and series lists: category lists and the items of
// each category, every reply replaceable (status, delay) while a test runs.
class ListsServer : public XtreamPanel
{
public:
    struct Item {
        QString name;
        QString added; // seconds since the epoch, as panels send it; empty for none
        QString rating;
    };

    ListsServer()
    {
        route(QStringLiteral("get_live_categories"), { .body = "[]" });
        route(QStringLiteral("get_live_streams"), { .body = "[]" });
        setCategories({});
    }

    // The same categories, as (id, name) pairs, for movies and series.
    void setCategories(const QList<std::pair<QString, QString>> &categories, const TestHttpServer::Reply &reply = {})
    {
        QJsonArray array;
        for (const auto &[id, name] : categories)
            array.append(QJsonObject { { QStringLiteral("category_id"), id }, { QStringLiteral("category_name"), name },
                { QStringLiteral("parent_id"), 0 } });
        TestHttpServer::Reply r = reply;
        if (r.body.isEmpty() && r.status == 200)
            r.body = QJsonDocument(array).toJson(QJsonDocument::Compact);
        route(QStringLiteral("get_vod_categories"), r);
        route(QStringLiteral("get_series_categories"), r);
    }
    // The movies and series of one category; `reply` gives the status and delay.
    void setItems(const QString &categoryId, const QList<Item> &items, const TestHttpServer::Reply &reply = {})
    {
        TestHttpServer::Reply movies = reply;
        TestHttpServer::Reply series = reply;
        if (reply.status == 200) {
            movies.body = list(items, categoryId, false);
            series.body = list(items, categoryId, true);
        }
        route(QStringLiteral("get_vod_streams&category_id=") + categoryId, movies);
        route(QStringLiteral("get_series&category_id=") + categoryId, series);
    }
    // Requests for the items of that category (either kind).
    [[nodiscard]] qsizetype count(const QString &action, const QString &categoryId = QString()) const
    {
        qsizetype n = 0;
        for (const auto &request : http().requests()) {
            n += request.queryValue(QStringLiteral("action")) == action
                    && request.queryValue(QStringLiteral("category_id")) == categoryId
                ? 1
                : 0;
        }
        return n;
    }

    // The items as panels send them; ids count from 1 and carry the category so that every
    // category's items are distinct.
    static QByteArray list(const QList<Item> &items, const QString &categoryId, bool series)
    {
        QJsonArray array;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QString id = categoryId + QString::number(i + 1);
            QJsonObject o { { QStringLiteral("name"), items[i].name }, { QStringLiteral("category_id"), categoryId },
                { QStringLiteral("num"), int(i + 1) } };
            if (series) {
                o.insert(QStringLiteral("series_id"), id);
                o.insert(QStringLiteral("last_modified"), items[i].added);
            } else {
                o.insert(QStringLiteral("stream_id"), id);
                o.insert(QStringLiteral("stream_type"), QStringLiteral("movie"));
                o.insert(QStringLiteral("container_extension"), QStringLiteral("mp4"));
                o.insert(QStringLiteral("added"), items[i].added);
            }
            if (!items[i].rating.isEmpty())
                o.insert(QStringLiteral("rating"), items[i].rating);
            array.append(o);
        }
        return QJsonDocument(array).toJson(QJsonDocument::Compact);
    }
};
