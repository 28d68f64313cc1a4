/*
 * Serves canned catalogues: the constructor routes the same two categories for all three kinds and
 * starts each list empty, then a test calls the setters to route lists of its own. The list routes
 * name no category, so one reply carries the items of both. list() builds the JSON for live
 * channels, movies and series alike, choosing the field names by kind.
 */
#pragma once

#include "xtreampanel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// An Xtream panel on the loopback serving whole catalogues for the search screen. Category "1" is
// an ordinary one, category "9" is flagged adult by its name.
class SearchServer : public XtreamPanel
{
public:
    SearchServer()
    {
        for (const auto *action : { "get_live_categories", "get_vod_categories", "get_series_categories" })
            route(QString::fromLatin1(action), { .body = categories() });
        // Empty lists are routed too, so a test that fills one kind gets an empty array for the
        // others.
        setLive({});
        setMovies({});
        setSeries({});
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

    // Names "<stem> 0" ... "<stem> count-1".
    static QList<Item> numbered(const QString &stem, int count, const QString &categoryId = QStringLiteral("1"))
    {
        QList<Item> items;
        // Names count from 0 but list() numbers ids from 1, so the item named "<stem> 0", when
        // first in its list, has id "1".
        for (int i = 0; i < count; ++i)
            items.append({ stem + QLatin1Char(' ') + QString::number(i), categoryId });
        return items;
    }

private:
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
            // Series have an id key of their own and an empty cover; the other kinds share
            // stream_id and send the kind itself as stream_type.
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
};
