#include "../model/appmodeltesting.h"
#include "demo/demo.h"
#include "homecontroller.h"

#include <QSignalSpy>
#include <QTest>

using namespace AppModelTesting;
using namespace Qt::StringLiterals;

namespace
{
QDateTime noon()
{
    return QDateTime(QDate(2026, 12, 18), QTime(12, 0));
}

QByteArray movieList(int count, int datedFrom)
{
    QByteArray json = "[";
    for (int i = 0; i < count; ++i) {
        if (i)
            json += ',';
        json += "{\"name\":\"Film " + QByteArray::number(i) + "\",\"stream_id\":" + QByteArray::number(100 + i)
            + ",\"stream_icon\":\"http://127.0.0.1:1/p.jpg\",\"category_id\":\"2\",\"container_extension\":\"mp4\"";
        if (i >= datedFrom)
            json += ",\"added\":\"" + QByteArray::number(1700000000 + i) + "\"";
        json += '}';
    }
    return json + ']';
}

// A panel whose movie and series lists are served on demand.
class CataloguePanel : public XtreamServer
{
public:
    CataloguePanel()
    {
        route(u"get_vod_categories"_s,
            { .body
                = R"([{"category_id":"1","category_name":"Action"},{"category_id":"2","category_name":"NOUVEAUTÉS 2024"},{"category_id":"3","category_name":"Derniers films"}])" });
        route(u"get_vod_streams&category_id=2"_s, { .body = movieList(100, 30) });
        route(u"get_series_categories"_s, { .body = R"([{"category_id":"7","category_name":"Drames"}])" });
        route(u"get_series&category_id=7"_s,
            { .body
                = R"([{"name":"Old","series_id":1,"category_id":"7","last_modified":"1600000000"},{"name":"New","series_id":2,"category_id":"7","last_modified":"1700000000"}])" });
    }
};

QStringList titles(const QList<Movie> &movies)
{
    QStringList names;
    for (const auto &movie : movies)
        names.append(movie.name);
    return names;
}

QStringList seriesTitles(const QList<Series> &series)
{
    QStringList names;
    for (const auto &one : series)
        names.append(one.name);
    return names;
}
} // namespace

class TestHomeController : public QObject
{
    Q_OBJECT

    Environment m_environment;

private Q_SLOTS:
    void init() { m_environment.reset(); }

    void rowsOfNewReleases()
    {
        CataloguePanel panel;
        AppModel model;
        QVERIFY(connectTo(model, panel.source()).ok());
        HomeController home(&model, noon);
        home.loadRows();
        QTRY_COMPARE(home.featuredSeries()->rowCount(), 2);
        QTRY_COMPARE(home.latestMovies()->rowCount(), 24);
        // The first category named as new releases; its 70 dated movies newest first, 24 of them.
        const QString group = Category::make(u"2"_s, u"NOUVEAUTÉS 2024"_s).name;
        QCOMPARE(home.moviesTitle(), group);
        const QList<Movie> latest = home.rows()->latestMovies();
        QCOMPARE(latest.size(), 24);
        QCOMPARE(latest.first().name, u"Film 99"_s);
        QCOMPARE(latest.last().name, u"Film 76"_s);
        QCOMPARE(home.featuredSeries()->itemAt(0).value<Series>().name, u"New"_s);
        // Featured movie hero, labelled with the category.
        QCOMPARE(home.hero().value(u"kind"_s).toString(), u"movie"_s);
        QCOMPARE(home.hero().value(u"eyebrow"_s).toString(), group);
        QCOMPARE(home.heroAction().value<Movie>().name, u"Film 99"_s);

        // Loaded once per source: coming back asks nothing again.
        const qsizetype asked = panel.count(u"get_vod_streams"_s);
        home.loadRows();
        // A second run of the loader to its end has had every answer it asked for.
        QCoro::waitFor(home.rows()->load());
        QCOMPARE(panel.count(u"get_vod_streams"_s), asked);
    }

    void failedMoviesStillLoadSeries()
    {
        CataloguePanel panel;
        panel.route(u"get_vod_streams&category_id=2"_s, { .status = 500 });
        AppModel model;
        QVERIFY(connectTo(model, panel.source()).ok());
        HomeController home(&model, noon);
        home.loadRows();
        QTRY_COMPARE(home.featuredSeries()->rowCount(), 2);
        QCOMPARE(home.latestMovies()->rowCount(), 0);
        QCOMPARE(home.moviesTitle(), u"Movies"_s);
        QVERIFY(home.hero().isEmpty());
    }

    // Lists that arrive after the source changed are not the new source's: they are dropped, and
    // the new source gets its own rows.
    void sourceChangeDuringTheLoad_data()
    {
        QTest::addColumn<QString>("slowAction");
        QTest::addColumn<QString>("slowRoute");
        QTest::addColumn<QByteArray>("lateList");
        QTest::addRow("movies") << u"get_vod_streams"_s << u"get_vod_streams&category_id=2"_s << movieList(3, 0);
        QTest::addRow("series")
            << u"get_series"_s << u"get_series&category_id=7"_s
            << QByteArray(R"([{"name":"Late","series_id":9,"category_id":"7","last_modified":"1900000000"}])");
    }
    void sourceChangeDuringTheLoad()
    {
        QFETCH(QString, slowAction);
        QFETCH(QString, slowRoute);
        QFETCH(QByteArray, lateList);
        CataloguePanel panel;
        panel.route(slowRoute, { .body = lateList, .delayMs = 2000 });
        AppModel model;
        QVERIFY(connectTo(model, panel.source()).ok());
        HomeController home(&model, noon);
        home.loadRows();
        QTRY_COMPARE(panel.count(slowAction), 1);
        // The load keeps the panel's repository until it has handled the late answer.
        const std::weak_ptr<Repository> panelRepo = model.repo();
        QVERIFY(connectTo(model, Source::demo()).ok());
        // The demo's own rows, whatever the panel had shown before the change.
        QTRY_VERIFY(
            !home.rows()->latestMovies().isEmpty() && !titles(home.rows()->latestMovies()).contains(u"Film 0"_s));
        QTRY_COMPARE(seriesTitles(home.rows()->featuredSeries()), seriesTitles(Demo::series()));
        const QStringList demoMovies = titles(home.rows()->latestMovies());
        // The panel's late answer, for the source no longer in use, changes nothing.
        QTRY_VERIFY_WITH_TIMEOUT(panelRepo.expired(), 10000);
        QCOMPARE(titles(home.rows()->latestMovies()), demoMovies);
        QCOMPARE(seriesTitles(home.rows()->featuredSeries()), seriesTitles(Demo::series()));
        QCOMPARE(home.rows()->loadedFor(), Source::demo().cacheKey());
    }

    void heroChoice()
    {
        AppModel model;
        QVERIFY(connectTo(model, Source::demo()).ok());
        QTRY_VERIFY(model.hasLive());
        HomeController home(&model, noon);
        home.loadRows();
        QTRY_COMPARE(home.hero().value(u"kind"_s).toString(), u"movie"_s);

        // A favourite channel wins over a recent one, and over the featured movie.
        const QList<LiveChannel> channels = model.visibleChannels(std::nullopt);
        QVERIFY(channels.size() >= 2);
        model.library()->addHistory(channels[1].ref(std::nullopt));
        QCOMPARE(home.hero().value(u"id"_s).toString(), channels[1].id);
        model.toggleFavorite(channels[0].ref(std::nullopt));
        QCOMPARE(home.hero().value(u"kind"_s).toString(), u"live"_s);
        QCOMPARE(home.hero().value(u"id"_s).toString(), channels[0].id);
        QCOMPARE(home.myChannels()->rowCount(), 1);
        QCOMPARE(home.recentChannels()->rowCount(), 1);
        QCOMPARE(home.liveChannels()->rowCount(), 0);

        // Something to resume wins over everything; removing it from the list brings the channel back.
        const Movie movie = Demo::movies().first();
        const ContentRef ref = movie.ref(std::nullopt);
        model.library()->addHistory(ref);
        model.library()->savePosition(ref, 600, 3600);
        QCOMPARE(home.hero().value(u"kind"_s).toString(), u"resume"_s);
        QCOMPARE(home.hero().value(u"title"_s).toString(), movie.name);
        QCOMPARE(home.resumeItems().size(), 1);
        home.removeFromList(movie.id);
        QCOMPARE(home.hero().value(u"kind"_s).toString(), u"live"_s);
        QVERIFY(home.resumeItems().isEmpty());

        // The live banner plays within the channel's category, not the favourites.
        home.heroAction();
        QVERIFY(model.player());
        QCOMPARE(model.player()->channels, model.visibleChannels(channels[0].categoryId));
    }

    void liveStateBlock()
    {
        XtreamServer panel;
        AppModel model;
        QVERIFY(connectTo(model, panel.source()).ok());
        HomeController home(&model, noon);
        QTRY_VERIFY(model.hasLive());
        QCOMPARE(home.liveState(), QString());
        QCOMPARE(home.greeting(), u"Good afternoon"_s);
    }
};

QTEST_MAIN(TestHomeController)
#include "tst_homecontroller.moc"
