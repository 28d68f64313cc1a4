/*
 * Runs the movie and series detail controllers against a loopback panel and checks what they show,
 * play and store. DetailPanel answers the detail requests for movie 42 and series 7, the ids that
 * movie42() and series7() carry; a test routes another reply over these before it needs a failure.
 * Each test connects a model to the panel, hands the item to a controller, waits for loading to
 * end, then changes the library or starts the player through the model and reads the controller
 * again. The fixtures give the item and its detail reply different images and plots, so a
 * comparison shows which source was used.
 */
#include "../model/appmodeltesting.h"
#include "moviedetailcontroller.h"
#include "repository/repository.h"
#include "seriesdetailcontroller.h"

#include <QSignalSpy>
#include <QTest>

using namespace AppModelTesting;
using namespace Qt::StringLiterals;

namespace
{
// The year is the only value here that yields a badge, which is why the tests expect just "2016"
// while there is no detail reply.
Movie movie42()
{
    Movie movie;
    movie.id = u"movie:42"_s;
    movie.streamId = u"42"_s;
    movie.name = u"Arrival"_s;
    movie.year = 2016;
    movie.poster = u"http://127.0.0.1:1/poster.jpg"_s;
    movie.ext = u"mkv"_s;
    return movie;
}

Series series7()
{
    Series series;
    series.id = u"series:7"_s;
    series.seriesId = u"7"_s;
    series.name = u"Dark"_s;
    series.cover = u"http://127.0.0.1:1/own.jpg"_s;
    series.plot = u"Own plot"_s;
    return series;
}

// The reply has its own cover and backdrop, distinct from the movie's poster. The duration of 6960
// s is 1 h 56 min, and the genre lists two entries of which the badge shows the first.
const QByteArray vodInfo = R"({"info":{"plot":"Linguist meets aliens.","genre":"Science-fiction, Drame",
    "releasedate":"2016-11-10","duration_secs":6960,"rating":"7.9","cover_big":"http://127.0.0.1:1/cover.jpg",
    "backdrop_path":["http://127.0.0.1:1/back.jpg"],"youtube_trailer":"tFMo3UJ4B4g","director":"D. Villeneuve",
    "cast":"Amy Adams"},"movie_data":{"stream_id":42,"container_extension":"mkv"}})";

// The id goes out as a JSON string while season and episode number are plain numbers. Each episode
// lasts 2700 s, or 45 minutes.
QByteArray episodeJson(int id, int season, int number)
{
    return "{\"id\":\"" + QByteArray::number(id) + "\",\"title\":\"Episode " + QByteArray::number(number)
        + "\",\"season\":" + QByteArray::number(season) + ",\"episode_num\":" + QByteArray::number(number)
        + ",\"container_extension\":\"mkv\",\"info\":{\"duration_secs\":2700}}";
}

// Two seasons of two episodes each.
QByteArray seriesInfo()
{
    return R"({"info":{"plot":"Time travel.","cover":"http://127.0.0.1:1/cover.jpg","genre":"Drame","rating":"8.7"},"episodes":{"1":[)"
        + episodeJson(701, 1, 1) + ',' + episodeJson(702, 1, 2) + R"(],"2":[)" + episodeJson(703, 2, 1) + ','
        + episodeJson(704, 2, 2) + "]}}";
}

class DetailPanel : public XtreamServer
{
public:
    DetailPanel()
    {
        route(u"get_vod_info&vod_id=42"_s, { .body = vodInfo });
        route(u"get_series_info&series_id=7"_s, { .body = seriesInfo() });
    }
};

QStringList badgeTexts(const QVariantList &badges)
{
    QStringList texts;
    for (const QVariant &badge : badges)
        texts.append(badge.toMap().value(u"text"_s).toString());
    return texts;
}

// Reads through the open player without a check, so call it only after a play and before
// closePlayer(). "none" means the item was given no start position.
QString startAt(const AppModel &model)
{
    const auto &item = model.player()->item;
    return item.startAt ? QString::number(*item.startAt) : u"none"_s;
}
} // namespace

class TestDetailControllers : public QObject
{
    Q_OBJECT

    Environment m_environment;

private Q_SLOTS:
    void init() { m_environment.reset(); }

    void movieDetailAndActions()
    {
        // Declared before the model and so destroyed after it: the server is still there while the
        // model and the controllers go away.
        DetailPanel panel;
        AppModel model;
        QVERIFY(connectTo(model, panel.source()).ok());
        MovieDetailController detail(&model);
        detail.setMovie(QVariant::fromValue(movie42()));
        // While loading: the movie's own values.
        QVERIFY(detail.loading());
        // The reply can't have been handled yet, since the event loop has not run again since
        // setMovie(); the QTRY line below is what lets it in.
        QCOMPARE(badgeTexts(detail.badges()), QStringList { u"2016"_s });
        QCOMPARE(detail.backdrop().toString(), u"http://127.0.0.1:1/poster.jpg"_s);
        QTRY_VERIFY(!detail.loading());
        QCOMPARE(detail.plot(), u"Linguist meets aliens."_s);
        QCOMPARE(detail.director(), u"D. Villeneuve"_s);
        QCOMPARE(
            badgeTexts(detail.badges()), (QStringList { u"2016"_s, u"1h 56"_s, u"Science-fiction"_s, u"★ 7.9"_s }));
        QCOMPARE(detail.backdrop().toString(), u"http://127.0.0.1:1/back.jpg"_s);
        QCOMPARE(detail.poster().toString(), u"http://127.0.0.1:1/cover.jpg"_s);
        QCOMPARE(detail.trailerUrl(), u"https://www.youtube.com/watch?v=tFMo3UJ4B4g"_s);

        // Play with no resume point, then from a saved one and from the start.
        QVERIFY(!detail.hasResume());
        QCOMPARE(detail.playTitle(), u"Play"_s);
        detail.play(false);
        QVERIFY(model.player());
        // The history entry keeps the whole genre text, not just the first genre that the badge
        // shows.
        QCOMPARE(model.library()->data().history.first().group, std::optional(u"Science-fiction, Drame"_s));
        model.closePlayer();
        // Created after the first play, so it counts only the library changes that follow,
        // starting with the saved position.
        QSignalSpy library(&detail, &MovieDetailController::libraryChanged);
        // 3900 s is 1 h 05 min, and 6960 - 3900 = 3060 s leaves 51 minutes.
        model.library()->savePosition(movie42().ref(std::nullopt), 3900, 6960);
        QVERIFY(library.count() > 0);
        QVERIFY(detail.hasResume());
        QCOMPARE(detail.playTitle(), u"Resume at 1h 05"_s);
        QCOMPARE(detail.timeLeft(), u"51 min left"_s);
        QVERIFY(qAbs(detail.resumeProgress() - 3900.0 / 6960) < 1e-9);
        detail.play(false);
        QCOMPARE(startAt(model), u"3900"_s);
        model.closePlayer();
        // The argument asks for a start from the beginning, so the saved 3900 s must not reach the
        // player.
        detail.play(true);
        QCOMPARE(startAt(model), u"none"_s);

        // Favourite with the poster as its image; watched drops the resume point.
        QVERIFY(!detail.favorite());
        detail.toggleFavorite();
        QVERIFY(detail.favorite());
        // The stored image is the movie's own poster, although poster() now returns the cover from
        // the detail reply.
        QCOMPARE(model.library()->data().favorites.first().image, movie42().poster);
        model.library()->setWatched(movie42().id, true);
        QVERIFY(detail.watched());
        QVERIFY(!detail.hasResume());
        // -1 stands for no resume point, which keeps it apart from a position at the very start.
        QCOMPARE(detail.resumeProgress(), -1.0);
        detail.toggleFavorite();
        QVERIFY(!detail.favorite());
    }

    // A failing detail request shows nothing about it; a playlist movie has no detail at all.
    void movieWithoutDetail_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("provider error") << 500;
        QTest::newRow("not a reply") << 200;
    }
    void movieWithoutDetail()
    {
        QFETCH(int, status);
        DetailPanel panel;
        // Routed before the movie is set, so the first request already fails. With status 200 the
        // body is still not JSON, and both rows must end the same way: not loading, no info, and
        // only the movie's own badge.
        panel.route(u"get_vod_info&vod_id=42"_s, { .status = status, .body = "<html>" });
        AppModel model;
        QVERIFY(connectTo(model, panel.source()).ok());
        MovieDetailController detail(&model);
        detail.setMovie(movie42());
        QTRY_VERIFY(!detail.loading());
        QVERIFY(!detail.info());
        QCOMPARE(detail.plot(), QString());
        QCOMPARE(detail.trailerUrl(), QString());
        QCOMPARE(badgeTexts(detail.badges()), QStringList { u"2016"_s });
    }

    void movieWithoutRepository()
    {
        // With no source connected there is nothing to request, so loading is false at once
        // without waiting. Favourites still work because they live in the library.
        AppModel model;
        MovieDetailController detail(&model);
        detail.setMovie(movie42());
        QVERIFY(!detail.loading());
        detail.toggleFavorite();
        QVERIFY(detail.favorite());
    }

    // Opens at the season of the next episode, plays with every season's episodes as the list.
    void seriesOpensAtTheNextSeason()
    {
        DetailPanel panel;
        AppModel model;
        QVERIFY(connectTo(model, panel.source()).ok());
        SeriesDetailController detail(&model);
        detail.setSeries(QVariant::fromValue(series7()));
        QCOMPARE(detail.state(), u"loading"_s);
        QCOMPARE(detail.plot(), u"Own plot"_s);
        QTRY_COMPARE(detail.state(), u"ready"_s);
        const QList<Episode> all = detail.allEpisodes();
        QCOMPARE(all.size(), 4);
        // Nothing is watched yet, so the first episode is the next one and its season is opened.
        QCOMPARE(detail.season(), 1);
        QCOMPARE(detail.pillTitle(), u"Play S01E01"_s);
        QCOMPARE(badgeTexts(detail.badges()), (QStringList { u"Drame"_s, u"2 seasons"_s, u"★ 8.7"_s }));
        QCOMPARE(detail.seasons(), (QVariantList { 1, 2 }));
        QCOMPARE(detail.cover().toString(), u"http://127.0.0.1:1/cover.jpg"_s);

        // Season 1 watched, season 2's first episode in progress: a new screen opens at season 2.
        model.library()->setWatched(all[0].id, true);
        model.library()->setWatched(all[1].id, true);
        model.library()->savePosition(all[2].ref(u"7"_s, u"Dark"_s, std::nullopt), 600, 2700);
        // The pill follows the library at once, but the season stays at 1: it is chosen when
        // details load, so that the list doesn't jump while the screen is open. The second
        // controller loads afterwards and starts at season 2.
        QCOMPARE(detail.pillTitle(), u"Resume S02E01"_s);
        QCOMPARE(detail.season(), 1);
        SeriesDetailController again(&model);
        again.setSeries(series7());
        QTRY_COMPARE(again.state(), u"ready"_s);
        QCOMPARE(again.season(), 2);
        EpisodeListModel *rows = again.episodes();
        // The rows cover the selected season only, while allEpisodes() and the player's list hold
        // all four episodes.
        QCOMPARE(rows->rowCount(), 2);
        const QModelIndex first = rows->index(0);
        QCOMPARE(rows->data(first, EpisodeListModel::HasResumeRole).toBool(), true);
        // 2700 - 600 = 2100 s, which is 35 minutes. The episodes carry no picture of their own, so
        // the row shows the series cover.
        QCOMPARE(rows->data(first, EpisodeListModel::DetailRole).toString(), u"35 min left"_s);
        QCOMPARE(rows->data(first, EpisodeListModel::ImageRole).toString(), u"http://127.0.0.1:1/cover.jpg"_s);

        again.playNext();
        QVERIFY(model.player());
        QCOMPARE(model.player()->episodes, all);
        QCOMPARE(startAt(model), u"600"_s);
        QCOMPARE(model.player()->item.artwork, std::optional(u"http://127.0.0.1:1/cover.jpg"_s));
        model.closePlayer();
        // The first argument is a row of the selected season, here S02E01, and the second asks for
        // a start from the beginning despite the saved 600 s.
        again.play(0, true);
        QCOMPARE(startAt(model), u"none"_s);
        QCOMPARE(model.player()->episodes, all);

        // Marking it watched moves the pill on and drops its resume point; a chip selects a season.
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        again.setWatched(0, true);
        QVERIFY(changed.count() > 0);
        QCOMPARE(rows->data(first, EpisodeListModel::WatchedRole).toBool(), true);
        QCOMPARE(rows->data(first, EpisodeListModel::HasResumeRole).toBool(), false);
        QCOMPARE(again.pillTitle(), u"Next episode S02E02"_s);
        again.selectSeason(1);
        QCOMPARE(again.season(), 1);
        // There is no season 9, so the selection must stay where it was.
        again.selectSeason(9);
        QCOMPARE(again.season(), 1);

        again.toggleFavorite();
        QVERIFY(again.favorite());
        // Unlike the movie, the series is stored with the cover from its details rather than the
        // one it came with.
        QCOMPARE(model.library()->data().favorites.first().image, std::optional(u"http://127.0.0.1:1/cover.jpg"_s));
    }

    void seriesFailureKeepsEarlierDetails()
    {
        DetailPanel panel;
        AppModel model;
        QVERIFY(connectTo(model, panel.source()).ok());
        SeriesDetailController detail(&model);
        detail.setSeries(series7());
        QTRY_COMPARE(detail.state(), u"ready"_s);
        // The cached reply would answer a retry; a cleared cache and a failing panel do not.
        model.repo()->clearCache();
        panel.route(u"get_series_info&series_id=7"_s, { .status = 500 });
        // Awaits the reload itself instead of polling the state, which is still "ready" from the
        // first load.
        QCoro::waitFor(detail.load());
        QCOMPARE(detail.state(), u"error"_s);
        QVERIFY(!detail.errorText().isEmpty());
        // The plot is the one from the first reply, not the series' own "Own plot", so the failed
        // reload did not throw the earlier details away.
        QCOMPARE(detail.plot(), u"Time travel."_s);
        QCOMPARE(badgeTexts(detail.badges()).size(), 3);
    }

    void seriesWithoutEpisodes()
    {
        DetailPanel panel;
        // The episodes are an empty array here instead of an object keyed by season. The reply is
        // still read: its plot is shown although the state is "error", and with no episode to play
        // the pill has no title.
        panel.route(u"get_series_info&series_id=7"_s, { .body = R"({"info":{"plot":"Soon."},"episodes":[]})" });
        AppModel model;
        QVERIFY(connectTo(model, panel.source()).ok());
        SeriesDetailController detail(&model);
        detail.setSeries(series7());
        QTRY_COMPARE(detail.state(), u"error"_s);
        QCOMPARE(detail.errorText(), u"No episodes available yet."_s);
        QCOMPARE(detail.plot(), u"Soon."_s);
        QCOMPARE(detail.pillTitle(), QString());
    }

    // A playlist series known only by its reference is taken again from the playlist.
    void playlistSeriesFromReference()
    {
        PlaylistServer playlist(fixture(u"series.m3u"_s));
        AppModel model;
        QVERIFY(connectTo(model, playlist.source()).ok());
        const auto all = TestSupport::wait(model.repo()->allSeries(false));
        QVERIFY(all.ok() && !all.value().isEmpty());
        const Series full = all.value().first();
        QVERIFY(full.id.startsWith(u"m3us:"_s));
        SeriesDetailController detail(&model);
        // The round trip through a reference stands for a series opened from the library. The
        // checks below compare its episodes with the full series, and the player must receive the
        // completed series too.
        detail.setSeries(Series::fromRef(full.ref(std::nullopt)));
        QTRY_COMPARE(detail.state(), u"ready"_s);
        QVERIFY(detail.current()->episodes);
        QCOMPARE(detail.allEpisodes().size(), full.episodes->size());
        detail.playNext();
        QVERIFY(model.player());
        QCOMPARE(model.player()->series->id, full.id);
        QVERIFY(model.player()->series->episodes);
    }
};

QTEST_MAIN(TestDetailControllers)
#include "tst_detailcontrollers.moc"
