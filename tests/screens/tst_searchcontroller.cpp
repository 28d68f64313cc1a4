#include "../model/appmodeltesting.h"
#include "search/searchcontroller.h"
#include "searchserver.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using Item = SearchServer::Item;
using Shown = SearchController::Display;

namespace
{

template <class T> QStringList namesOf(const QList<T> &list)
{
    QStringList names;
    for (const T &item : list)
        names.append(item.name);
    return names;
}

// Every result the controller published, as "channels | movies | series" name lists.
class Published
{
public:
    explicit Published(SearchController &controller)
    {
        QObject::connect(&controller, &SearchController::resultsChanged, &controller, [this, &controller] {
            const SearchResults &r = controller.results();
            m_lists.append(namesOf(r.channels).join(u',') + u" | "_s + namesOf(r.movies).join(u',') + u" | "_s
                + namesOf(r.series).join(u','));
        });
    }
    [[nodiscard]] const QStringList &lists() const { return m_lists; }

private:
    QStringList m_lists;
};

constexpr int waitMs = 20000;

} // namespace

class TestSearchController : public QObject
{
    Q_OBJECT

private:
    AppModelTesting::Environment m_environment;

    // The app connected to a panel serving these lists.
    static void connectTo(AppModel &model, SearchServer &server)
    {
        QVERIFY(AppModelTesting::connectTo(model, server.source()).ok());
        QVERIFY(model.hasLive());
    }

    // Searches once and waits until the catalogues are in.
    static void loadCatalogs(SearchController &controller)
    {
        controller.setQuery(u"__warm__"_s);
        QTRY_VERIFY_WITH_TIMEOUT(controller.catalogsLoaded(), waitMs);
    }

private Q_SLOTS:
    void init() { m_environment.reset(); }

    // The first search finds channels at once and movies and series once the catalogues it
    // started loading are in; later searches reuse them.
    void firstSearchLoadsCataloguesOnce()
    {
        SearchServer server;
        server.setLive({ { u"ÉTOILE TV"_s }, { u"Canal Nord"_s } });
        server.setMovies({ { u"L'Étoile du Nord"_s }, { u"Autre Film"_s } });
        server.setSeries({ { u"Étoiles"_s } });
        // Held back so the first results surely come before the catalogues.
        server.route(u"get_vod_streams"_s,
            { .body = QJsonDocument(QJsonArray { QJsonObject { { u"name"_s, u"L'Étoile du Nord"_s },
                                        { u"stream_id"_s, u"1"_s }, { u"category_id"_s, u"1"_s } } })
                          .toJson(),
                .delayMs = 400 });
        AppModel model;
        connectTo(model, server);
        SearchController controller(&model);
        QSignalSpy loading(&controller, &SearchController::loadingCatalogsChanged);
        Published published(controller);

        controller.setQuery(u"e"_s);
        QCOMPARE(controller.display(), Shown::Prompt);
        controller.setQuery(u"etoile"_s);
        QCOMPARE(controller.display(), Shown::NoResults);
        QTRY_COMPARE_WITH_TIMEOUT(published.lists().size(), 1, waitMs);
        QCOMPARE(published.lists().first(), u"ÉTOILE TV |  | "_s);
        QCOMPARE(controller.display(), Shown::Results);
        QVERIFY(controller.loadingCatalogs());

        QTRY_COMPARE_WITH_TIMEOUT(published.lists().size(), 2, waitMs);
        QCOMPARE(published.lists().last(), u"ÉTOILE TV | L'Étoile du Nord | Étoiles"_s);
        QVERIFY(controller.catalogsLoaded());
        QVERIFY(!controller.loadingCatalogs());

        controller.setQuery(u"nord"_s);
        QTRY_COMPARE_WITH_TIMEOUT(published.lists().size(), 3, waitMs);
        QCOMPARE(published.lists().last(), u"Canal Nord | L'Étoile du Nord | "_s);
        QCOMPARE(loading.size(), 2);
        QCOMPARE(server.count(u"get_vod_streams"_s), 1);
        QCOMPARE(server.count(u"get_series"_s), 1);
    }

    // Nothing matches: the loading state while the catalogues load, then no results.
    void noMatch()
    {
        SearchServer server;
        server.setLive({ { u"Canal Nord"_s } });
        server.route(u"get_series"_s, { .body = "[]", .delayMs = 400 });
        AppModel model;
        connectTo(model, server);
        SearchController controller(&model);
        Published published(controller);
        controller.setQuery(u"zzz"_s);
        QTRY_COMPARE_WITH_TIMEOUT(published.lists().size(), 1, waitMs);
        QCOMPARE(controller.display(), Shown::Loading);
        QTRY_VERIFY_WITH_TIMEOUT(controller.catalogsLoaded(), waitMs);
        QCOMPARE(controller.display(), Shown::NoResults);
    }

    // Only the last text typed within the delay is searched; emptying the field shows the prompt
    // at once and empties the results with the next search.
    void debounce()
    {
        SearchServer server;
        server.setLive({ { u"Étoile"_s }, { u"Étoile TV"_s } });
        AppModel model;
        connectTo(model, server);
        SearchController controller(&model);
        loadCatalogs(controller);
        QSignalSpy started(&controller, &SearchController::searchStarted);
        QSignalSpy results(&controller, &SearchController::resultsChanged);

        for (const QString &text : { u"et"_s, u"eto"_s, u"etoi"_s, u"etoile tv"_s })
            controller.setQuery(text);
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, waitMs);
        QCOMPARE(started.size(), 1);
        QCOMPARE(started.first().first().toString(), u"etoile tv"_s);
        QCOMPARE(namesOf(controller.results().channels), QStringList { u"Étoile TV"_s });

        controller.setQuery(u" "_s);
        QCOMPARE(controller.display(), Shown::Prompt);
        QCOMPARE(controller.results().channels.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 2, waitMs);
        QVERIFY(controller.results().isEmpty());
        QCOMPARE(started.size(), 1);
    }

    // The field changes while a search is matching: its result is shown only if the field holds
    // its text again by the time it is done.
    void staleResults_data()
    {
        QTest::addColumn<QStringList>("typedWhileMatching");
        QTest::addColumn<QStringList>("expected");
        QTest::addRow("moved on") << QStringList { u"alpha t"_s } << QStringList { u"Alpha Two |  | "_s };
        QTest::addRow("back to the same text") << QStringList { u"alpha t"_s,
            u"alpha"_s } << QStringList { u"Alpha One,Alpha Two |  | "_s, u"Alpha One,Alpha Two |  | "_s };
    }

    void staleResults()
    {
        QFETCH(QStringList, typedWhileMatching);
        QFETCH(QStringList, expected);
        SearchServer server;
        server.setLive({ { u"Alpha One"_s }, { u"Alpha Two"_s } });
        AppModel model;
        connectTo(model, server);
        SearchController controller(&model);
        loadCatalogs(controller);
        Published published(controller);
        bool typed = false;
        connect(&controller, &SearchController::searchStarted, this, [&](const QString &text) {
            if (text != u"alpha" || typed)
                return;
            typed = true;
            for (const QString &t : typedWhileMatching)
                controller.setQuery(t);
        });
        controller.setQuery(u"alpha"_s);
        QTRY_COMPARE_WITH_TIMEOUT(published.lists().size(), expected.size(), waitMs);
        // Nothing else turns up later. An extra search would come within a pause and a match;
        // nothing marks a search that rightly never starts, so only a bounded wait can show it.
        QTest::qWait(2 * SearchController::debounceMs);
        QCOMPARE(published.lists(), expected);
    }

    // Adult categories stay hidden; switching the setting off brings back adult channels at the
    // next search, but the catalogues stay as loaded.
    void adultCategoriesHidden()
    {
        SearchServer server;
        const QList<Item> items { { u"Nuit Calme"_s, u"1"_s }, { u"Nuit Rose"_s, u"9"_s } };
        server.setLive(items);
        server.setMovies(items);
        server.setSeries(items);
        AppModel model;
        connectTo(model, server);
        QVERIFY(model.settings()->hideAdult());
        SearchController controller(&model);
        loadCatalogs(controller);
        Published published(controller);

        controller.setQuery(u"nuit"_s);
        QTRY_COMPARE_WITH_TIMEOUT(published.lists().size(), 1, waitMs);
        QCOMPARE(published.lists().last(), u"Nuit Calme | Nuit Calme | Nuit Calme"_s);

        model.settings()->setHideAdult(false);
        controller.setQuery(u"nuit "_s);
        QTRY_COMPARE_WITH_TIMEOUT(published.lists().size(), 2, waitMs);
        QCOMPARE(published.lists().last(), u"Nuit Calme,Nuit Rose | Nuit Calme | Nuit Calme"_s);
    }

    // A catalogue that cannot be fetched finds nothing, silently; the others still do.
    void failedCatalogue()
    {
        SearchServer server;
        server.setLive({ { u"Soleil TV"_s } });
        server.route(u"get_vod_streams"_s, { .status = 500 });
        server.setSeries({ { u"Soleil Levant"_s } });
        AppModel model;
        connectTo(model, server);
        SearchController controller(&model);
        Published published(controller);
        controller.setQuery(u"soleil"_s);
        QTRY_VERIFY_WITH_TIMEOUT(controller.catalogsLoaded(), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(published.lists().last(), u"Soleil TV |  | Soleil Levant"_s, waitMs);
        QVERIFY(model.toastText().isEmpty());
    }

    // Without a source nothing is loaded, and the next search tries again.
    void withoutRepository()
    {
        AppModel model;
        SearchController controller(&model);
        QSignalSpy started(&controller, &SearchController::searchStarted);
        controller.setQuery(u"abc"_s);
        QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(controller.display(), Shown::NoResults, waitMs);
        QVERIFY(!controller.catalogsLoaded());
        QVERIFY(!controller.loadingCatalogs());

        SearchServer server;
        server.setLive({ { u"Abc TV"_s } });
        connectTo(model, server);
        controller.setQuery(u"abc "_s);
        QTRY_VERIFY_WITH_TIMEOUT(controller.catalogsLoaded(), waitMs);
        QTRY_COMPARE_WITH_TIMEOUT(namesOf(controller.results().channels), QStringList { u"Abc TV"_s }, waitMs);
    }

    // The result models follow the results; a channel's card names its live category.
    void resultModels()
    {
        SearchServer server;
        server.setLive({ { u"Film TV"_s } });
        server.setMovies({ { u"Film A (2019)"_s }, { u"Film B"_s } });
        server.setSeries({ { u"Film Series"_s } });
        AppModel model;
        connectTo(model, server);
        SearchController controller(&model);
        controller.setQuery(u"film"_s);
        QTRY_COMPARE_WITH_TIMEOUT(controller.movies()->rowCount(), 2, waitMs);

        QCOMPARE(controller.channels()->channels(), controller.results().channels);
        const QVariant channel
            = controller.channels()->data(controller.channels()->index(0), ChannelListModel::ChannelRole);
        QCOMPARE(controller.categoryName(channel), u"Général"_s);
        LiveChannel elsewhere = controller.results().channels.first();
        elsewhere.categoryId = u"404"_s;
        QCOMPARE(controller.categoryName(QVariant::fromValue(elsewhere)), QString());
        QCOMPARE(controller.categoryName(QVariant()), QString());
        const auto title = [](const CatalogItemModel *list, int row) {
            return list->data(list->index(row), CatalogItemModel::TitleRole).toString();
        };
        QCOMPARE(title(controller.movies(), 0), u"Film A"_s);
        QCOMPARE(controller.movies()->data(controller.movies()->index(0), CatalogItemModel::SubtitleRole), u"2019"_s);
        QCOMPARE(title(controller.series(), 0), u"Film Series"_s);

        controller.setQuery(u"film b"_s);
        QTRY_COMPARE_WITH_TIMEOUT(controller.movies()->rowCount(), 1, waitMs);
        QCOMPARE(title(controller.movies(), 0), u"Film B"_s);
        QCOMPARE(controller.series()->rowCount(), 0);
        QCOMPARE(controller.channels()->rowCount(), 0);
    }

    // A channel plays with the result channels as the player's list.
    void playChannel()
    {
        SearchServer server;
        server.setLive({ { u"Info 1"_s }, { u"Sport"_s }, { u"Info 2"_s }, { u"Info 3"_s } });
        AppModel model;
        connectTo(model, server);
        SearchController controller(&model);
        controller.setQuery(u"info"_s);
        QTRY_COMPARE_WITH_TIMEOUT(controller.results().channels.size(), 3, waitMs);
        controller.playChannel(1);
        QVERIFY(model.player().has_value());
        QCOMPARE(model.player()->channels, controller.results().channels);
        QCOMPARE(model.player()->channelIndex, std::optional<qsizetype>(1));
        QCOMPARE(model.player()->item.title, u"Info 2"_s);
    }
};

QTEST_GUILESS_MAIN(TestSearchController)
#include "tst_searchcontroller.moc"
