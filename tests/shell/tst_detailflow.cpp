/*
 * Plays through the movie and series detail pages in the running app. Panel serves a small Xtream
 * catalogue from a local HTTP server, start() launches the app and connects it to that panel, and
 * the tests then click items by name and compare what is shown with the library and the player.
 * Because pages, pictures and menus arrive over several frames, most checks wait for a state
 * before reading it. Some look at the pixels of the window, where an item's properties can't tell
 * whether it was really drawn.
 */
#include "appharness.h"
#include "appmodel.h"
#include "shelltesting.h"
#include "testhttpserver.h"

#include <QBuffer>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace ShellTesting;

namespace
{
// Encodes a plain picture in memory, 60 by 90 pixels like an upright poster, so the panel needs no
// image files.
QByteArray png(QColor colour)
{
    QImage image(60, 90, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds one episode entry for get_series_info. Each lasts 2700 s, the length the tests pass on
// when they save a position in an episode.
QByteArray episodeJson(int id, int season, int number)
{
    return "{\"id\":\"" + QByteArray::number(id) + "\",\"title\":\"Episode " + QByteArray::number(number)
        + "\",\"season\":" + QByteArray::number(season) + ",\"episode_num\":" + QByteArray::number(number)
        + ",\"container_extension\":\"mkv\",\"info\":{\"duration_secs\":2700}}";
}

// An Xtream panel with one movie, a series of two seasons and one of a single season, their details
// and pictures.
class Panel
{
public:
    Panel()
    {
        // The pictures are served by this same server, so its address has to be written into the
        // JSON bodies below.
        const QByteArray base = m_server.address(QString()).toUtf8();
        m_server.route(api(), { .body = fixture(u"account.json"_s) });
        action(u"get_live_categories"_s, fixture(u"live_categories.json"_s));
        action(u"get_live_streams"_s, fixture(u"live_streams.json"_s));
        action(u"get_vod_categories"_s, R"([{"category_id":"1","category_name":"Nouveautés"}])");
        action(u"get_vod_streams&category_id=1"_s,
            R"([{"name":"Arrival","stream_id":42,"category_id":"1","container_extension":"mkv","stream_icon":")" + base
                + R"(/poster.png"}])");
        // The trailer id holds a path ("x/../../evil") instead of a plain video id. The rest is
        // ordinary, and the genre is what later appears as the group in the history.
        action(u"get_vod_info&vod_id=42"_s,
            R"({"info":{"plot":"Linguist meets aliens.","genre":"Science-fiction, Drame","releasedate":"2016-11-10",
            "duration_secs":6960,"rating":"7.9","director":"D. Villeneuve","cast":"Amy Adams","youtube_trailer":"x/../../evil",
            "cover_big":")"
                + base + R"(/poster.png","backdrop_path":[")" + base + R"(/backdrop.png"]}})");
        action(u"get_series_categories"_s, R"([{"category_id":"7","category_name":"Drames"}])");
        // Dark comes first in the list and also has the later last_modified, so it is card 0 of
        // the home's series row and Solo is card 1.
        action(u"get_series&category_id=7"_s,
            R"([{"name":"Dark","series_id":7,"category_id":"7","last_modified":"1700000000","cover":")" + base
                + R"(/poster.png"},{"name":"Solo","series_id":8,"category_id":"7","last_modified":"1600000000"}])");
        // Episodes 701 and 702 make up season 1, 703 and 704 season 2. The tests reach them in the
        // library as "ep:701" and so on.
        action(u"get_series_info&series_id=7"_s,
            R"({"info":{"plot":"Time travel.","genre":"Drame"},"episodes":{"1":[)" + episodeJson(701, 1, 1) + ','
                + episodeJson(702, 1, 2) + R"(],"2":[)" + episodeJson(703, 2, 1) + ',' + episodeJson(704, 2, 2)
                + "]}}");
        action(u"get_series_info&series_id=8"_s,
            R"({"info":{"plot":"Once."},"episodes":{"1":[)" + episodeJson(801, 1, 1) + ',' + episodeJson(802, 1, 2)
                + "]}}");
        m_server.route(u"/poster.png"_s, { .body = png(Qt::darkCyan) });
        m_server.route(u"/backdrop.png"_s, { .body = png(Qt::darkMagenta) });
    }
    // The user name and password must be the ones in api(), since the account and action routes
    // are registered with them in the query.
    [[nodiscard]] Source source() const
    {
        return Source::xtream({ m_server.address(QString()), u"alice"_s, u"s3cret"_s });
    }

private:
    static QString api() { return u"/player_api.php?username=alice&password=s3cret"_s; }
    void action(const QString &name, const QByteArray &body)
    {
        m_server.route(api() + u"&action="_s + name, { .body = body });
    }
    // The tests declare their Panel before the AppHarness. Locals are destroyed in reverse order,
    // so the server outlives the app that talks to it.
    TestHttpServer m_server;
};

// Brings the app from launch to a home view at rest and returns false as soon as one step fails or
// times out. Waiting for NeedsSetup first makes sure that the app has finished starting without a
// source before one is connected.
bool start(AppHarness &app, const Source &source)
{
    // Stored before the launch, because the tests compare English labels such as "Play" and "Mark
    // as watched".
    QSettings().setValue(u"appLanguage"_s, u"en"_s);
    if (!app.launch() || !QTest::qWaitFor([&] { return app.model()->phase() == AppModel::Phase::NeedsSetup; }))
        return false;
    // Tall enough for the home's series row to be on screen without scrolling.
    app.window()->resize(1180, 1300);
    // The coroutine starts running when called and goes on through the event loop that qWaitFor()
    // turns. It writes its result into this local by reference, and both the variable and the
    // lambda stay in scope during that wait.
    bool connected = false;
    auto connecting = [&]() -> QCoro::Task<> { connected = (co_await app.model()->connectSource(source)).ok(); };
    connecting();
    return QTest::qWaitFor([&] { return connected; }) && app.waitUntilShown(u"homeView"_s)
        && app.waitUntilAtRest(u"home"_s);
}

// Pixels of the named item's inner part (inset by `inset` points) that `match` accepts.
template <typename Match> int countPixels(const AppHarness &app, const QString &name, qreal inset, Match match)
{
    const QQuickItem *item = app.find(name);
    // -1 tells a missing item from one that is there but has no matching pixel.
    if (!item)
        return -1;
    const QImage image = app.window()->grabWindow();
    // Items are measured in points and the grabbed image in device pixels. With a ratio of 2 and
    // an inset of 6, an item from x = 0 to 100 is cut to 6 to 94 and scanned from pixel 12 up to,
    // but not including, 188.
    const qreal dpr = image.devicePixelRatio();
    const QRectF rect
        = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(inset, inset, -inset, -inset);
    int count = 0;
    for (int y = int(rect.top() * dpr); y < int(rect.bottom() * dpr); ++y)
        for (int x = int(rect.left() * dpr); x < int(rect.right() * dpr); ++x)
            count += match(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// Near white: all three channels must exceed 220, so a saturated accent colour doesn't count as
// label text.
bool bright(QRgb p)
{
    return qRed(p) > 220 && qGreen(p) > 220 && qBlue(p) > 220;
}

// Needs an open player, as it dereferences the optional. "none" means that no start position was
// given, which is kept apart from a start at "0".
QString startAt(const AppHarness &app)
{
    const auto &item = app.model()->player()->item;
    return item.startAt ? QString::number(*item.startAt) : u"none"_s;
}

// Clicks an action that opens the player, reads where it starts and closes it again.
QString playFrom(AppHarness &app, const QString &button)
{
    // Failures come back as words in place of a position, so the comparison in the test shows
    // which step went wrong.
    if (!app.click(button) || !QTest::qWaitFor([&] { return app.model()->player().has_value(); }))
        return u"no player"_s;
    // Read before closing, because the item belongs to the player that closePlayer() ends.
    const QString at = startAt(app);
    app.model()->closePlayer();
    return app.waitUntilShown(button) ? at : u"not back"_s;
}
} // namespace

// Each test builds its own panel and app and connects them through start(). The order of steps
// inside a test matters, since later checks build on the favourites, positions and watched marks
// left by earlier ones.
class TestDetailFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void movieDetail()
    {
        Panel panel;
        AppHarness app;
        QVERIFY(start(app, panel.source()));
        QVERIFY(app.click(u"moviesRow_card_0"_s));
        // The home stack holds the home view and the detail page above it. Escape at the end of
        // the test brings the depth back to 1.
        QTRY_COMPARE(app.depth(u"home"_s), 2);
        QVERIFY(app.waitUntilShown(u"movieDetailView"_s) && app.waitUntilAtRest(u"home"_s));
        QTRY_COMPARE(app.text(u"plot"_s), u"Linguist meets aliens."_s);
        QCOMPARE(app.text(u"detailTitle"_s), u"Arrival"_s);
        QTRY_VERIFY(app.property(u"detailPoster"_s, "loaded").toBool());
        // A hostile trailer id gives no trailer button.
        QVERIFY(!app.find(u"trailerButton"_s));
        QVERIFY(!app.find(u"fromStartButton"_s));

        // Nothing has been watched yet, so playback starts without a position. Playing also enters
        // the movie in the history, which the next two lines read their entry from.
        QCOMPARE(playFrom(app, u"playButton"_s), u"none"_s);
        QCOMPARE(app.model()->library()->data().history.first().group, std::optional(u"Science-fiction, Drame"_s));
        // 600 s of 6960 s is a place worth resuming: 600 / 60 gives the "10 min" in the button's
        // title.
        app.model()->library()->savePosition(app.model()->library()->data().history.first(), 600, 6960);
        QTRY_COMPARE(app.property(u"playButton"_s, "title").toString(), u"Resume at 10 min"_s);
        QVERIFY(app.waitUntilShown(u"resumeLine"_s));
        QCOMPARE(playFrom(app, u"playButton"_s), u"600"_s);
        // Starting over passes no position to the player even though 600 s is still kept.
        QCOMPARE(playFrom(app, u"fromStartButton"_s), u"none"_s);

        QVERIFY(app.click(u"favoriteButton"_s));
        QTRY_VERIFY(app.model()->library()->data().isFavorite(u"vod:42"_s));
        QCOMPARE(app.property(u"favoriteButton"_s, "systemImage").toString(), u"star.fill"_s);
        // Marking the movie as watched takes the resume offer away: the badge appears, the
        // start-over button goes and the title falls back to "Play".
        app.model()->library()->setWatched(u"vod:42"_s, true);
        QVERIFY(app.waitUntilShown(u"watchedBadge"_s));
        QVERIFY(app.waitUntilGone(u"fromStartButton"_s));
        QCOMPARE(app.property(u"playButton"_s, "title").toString(), u"Play"_s);
        // The star flips back with the next click; the watched mark stays.
        QVERIFY(app.click(u"favoriteButton"_s));
        QTRY_VERIFY(!app.model()->library()->data().isFavorite(u"vod:42"_s));
        QTRY_COMPARE(app.property(u"favoriteButton"_s, "systemImage").toString(), u"star"_s);
        QVERIFY(app.find(u"watchedBadge"_s));

        app.key(Qt::Key_Escape);
        QTRY_COMPARE(app.depth(u"home"_s), 1);
    }

    // A button with keyboard focus draws its label over its glow: the play pill that has the focus
    // when the page opens, then the favourite star reached with Tab.
    void focusedButtonsDraw()
    {
        Panel panel;
        AppHarness app;
        QVERIFY(start(app, panel.source()));
        QVERIFY(app.click(u"moviesRow_card_0"_s));
        QVERIFY(app.waitUntilShown(u"movieDetailView"_s) && app.waitUntilAtRest(u"home"_s));
        QTRY_COMPARE(app.text(u"plot"_s), u"Linguist meets aliens."_s);
        QTRY_VERIFY(app.property(u"playButton"_s, "focused").toBool());
        // Much blue with little green picks out the accent fill. The near-white label fails the
        // test, as its green lies above 220, so fill and label are counted separately.
        const auto gradient = [](QRgb p) { return qBlue(p) > 200 && qGreen(p) < 140; };
        // The inset of 6 points leaves the button's rim out of the count, so a glow around the
        // edge alone can't satisfy it.
        QTRY_VERIFY(countPixels(app, u"playButton"_s, 6, gradient) > 300);
        QTRY_VERIFY(countPixels(app, u"playButton"_s, 6, bright) > 20);

        app.key(Qt::Key_Tab);
        QTRY_VERIFY(app.property(u"favoriteButton"_s, "focused").toBool());
        QTRY_VERIFY(countPixels(app, u"favoriteButton"_s, 10, bright) > 10);
        // The play button has lost the focus by now, and its label must still be drawn.
        QTRY_VERIFY(countPixels(app, u"playButton"_s, 6, bright) > 20);
    }

    void seriesDetail()
    {
        Panel panel;
        AppHarness app;
        QVERIFY(start(app, panel.source()));
        // Season 1 seen, season 2's first episode under way.
        LibraryStore *library = app.model()->library();
        // The library is filled before the page opens, so the page has to work out from it where
        // to go on: with 701 and 702 seen and 703 at 600 s of 2700 s, that is S02E01 in season 2.
        library->setWatched(u"ep:701"_s, true);
        library->setWatched(u"ep:702"_s, true);
        ContentRef ref;
        ref.id = u"ep:703"_s;
        ref.kind = ContentKind::Episode;
        ref.name = u"S02E01"_s;
        library->savePosition(ref, 600, 2700);

        QVERIFY(app.click(u"seriesRow_card_0"_s));
        QTRY_COMPARE(app.depth(u"home"_s), 2);
        QVERIFY(app.waitUntilShown(u"seriesDetailView"_s) && app.waitUntilAtRest(u"home"_s));
        QVERIFY(app.waitUntilShown(u"episode_0"_s));
        QCOMPARE(app.property(u"nextButton"_s, "title").toString(), u"Resume S02E01"_s);
        QVERIFY(app.waitUntilShown(u"season_2"_s));
        // The selected season is a capsule of the accent gradient, the other one is not.
        const auto gradient = [](QRgb p) { return qBlue(p) > 200 && qGreen(p) < 140; };
        QTRY_VERIFY(countPixels(app, u"season_2"_s, 4, gradient) > 100);
        QVERIFY(countPixels(app, u"season_1"_s, 4, gradient) < 10);
        // The controller is reached as a plain QObject and its season read by property name, which
        // needs no knowledge of its type here.
        QCOMPARE(app.property(u"seriesDetailView"_s, "controller").value<QObject *>()->property("season").toInt(), 2);

        // An episode plays with every season's episodes as its list.
        QVERIFY(app.click(u"episode_1"_s));
        QTRY_VERIFY(app.model()->player().has_value());
        QCOMPARE(app.model()->player()->episodes.size(), 4);
        QVERIFY(app.model()->player()->item.subtitle->startsWith(u"S02E02"_s));
        app.model()->closePlayer();

        // A chip shows season 1; its first episode is marked unwatched from its menu.
        QVERIFY(app.click(u"season_1"_s));
        // Waiting for the season to change matters: until then episode_0 would be the first row of
        // season 2.
        QTRY_COMPARE(
            app.property(u"seriesDetailView"_s, "controller").value<QObject *>()->property("season").toInt(), 1);
        QQuickItem *row = app.find(u"episode_0"_s);
        QVERIFY(row);

        QTest::mouseClick(app.window(), Qt::RightButton, Qt::NoModifier,
            row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
        QVERIFY(app.waitUntilShown(u"watchedItem"_s));
        // Episode 701 was marked watched at the start, so the entry offers the reverse.
        QCOMPARE(app.text(u"watchedItem"_s), u"Mark as unwatched"_s);
        // The app's dark menu, not the platform's white one: only its text is bright.
        const QQuickItem *entry = app.find(u"watchedItem"_s);
        // Text covers a small part of the entry, while a white background would fill nearly all of
        // it. With one pixel to the point, an entry of 200 by 40 may have fewer than 2000 bright
        // pixels out of 8000.
        QTRY_VERIFY(countPixels(app, u"watchedItem"_s, 2, bright) < entry->width() * entry->height() / 4);
        QVERIFY(app.click(u"watchedItem"_s));
        QTRY_VERIFY(!library->data().watched.contains(u"ep:701"_s));
    }

    // A series of one season: no season chips. Its star, and the episode menu's two actions.
    void oneSeasonSeries()
    {
        Panel panel;
        AppHarness app;
        QVERIFY(start(app, panel.source()));
        LibraryStore *library = app.model()->library();
        ContentRef ref;
        ref.id = u"ep:802"_s;
        ref.kind = ContentKind::Episode;
        ref.name = u"S01E02"_s;
        // Gives the second episode a kept place and leaves the first without one, so the two menus
        // opened below differ.
        library->savePosition(ref, 600, 2700);

        QVERIFY(app.click(u"seriesRow_card_1"_s));
        QVERIFY(app.waitUntilShown(u"seriesDetailView"_s) && app.waitUntilAtRest(u"home"_s));
        QVERIFY(app.waitUntilShown(u"episode_1"_s));
        QCOMPARE(app.text(u"detailTitle"_s), u"Solo"_s);
        QVERIFY(!app.find(u"seasonChips"_s));
        QVERIFY(!app.find(u"season_1"_s));

        // The star adds the series to the favourites and takes it off again.
        const auto favourites = [&] { return library->data().favoritesOf(ContentKind::Series).size(); };
        // The lambda asks the store anew on each call, so the waits below see the count move from
        // 0 to 1 and back.
        QCOMPARE(favourites(), 0);
        QVERIFY(app.click(u"favoriteButton"_s));
        QTRY_COMPARE(favourites(), 1);
        QCOMPARE(library->data().favorites.first().name, u"Solo"_s);
        QTRY_COMPARE(app.property(u"favoriteButton"_s, "systemImage").toString(), u"star.fill"_s);
        QVERIFY(app.click(u"favoriteButton"_s));
        QTRY_COMPARE(favourites(), 0);
        QTRY_COMPARE(app.property(u"favoriteButton"_s, "systemImage").toString(), u"star"_s);

        // Right-clicks the middle of the episode's row and waits for the menu's entry. A missing
        // row gives false, which fails the test instead of dereferencing a null item.
        const auto openMenu = [&](const QString &episode) {
            QQuickItem *row = app.find(episode);
            if (!row)
                return false;
            QTest::mouseClick(app.window(), Qt::RightButton, Qt::NoModifier,
                row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
            return app.waitUntilShown(u"watchedItem"_s);
        };
        // Whether the entry lies on the menu's panel, where a click reaches it.
        const auto insideMenu = [&](const QString &entry) {
            // The menu is looked up by object name among the children of the detail view, and its
            // background item stands for the visible panel.
            const QObject *menu = app.find(u"seriesDetailView"_s)->findChild<QObject *>(u"episodeMenu"_s);
            const auto *panel = menu ? menu->property("background").value<QQuickItem *>() : nullptr;
            const QQuickItem *item = app.find(entry);
            // Entry and panel have their own coordinate systems, so both rectangles are mapped to
            // the scene before one is tested for lying within the other.
            return panel && item
                && panel->mapRectToScene(panel->boundingRect()).contains(item->mapRectToScene(item->boundingRect()));
        };
        // An unwatched episode is marked watched; it offers no start over, having no place kept.
        QVERIFY(openMenu(u"episode_0"_s));
        QCOMPARE(app.text(u"watchedItem"_s), u"Mark as watched"_s);
        QVERIFY(!app.find(u"fromStartItem"_s));
        QVERIFY(app.click(u"watchedItem"_s));
        QTRY_VERIFY(library->data().watched.contains(u"ep:801"_s));
        // The menu must be gone before it is opened again. Otherwise openMenu() could find the
        // entry of the closing menu and report success too early.
        QVERIFY(app.waitUntilGone(u"watchedItem"_s));

        // Opened again on one under way, the menu offers its start over, which plays that episode.
        QVERIFY(openMenu(u"episode_1"_s));
        QCOMPARE(app.text(u"watchedItem"_s), u"Mark as watched"_s);
        // The panel grows to the entry shown again only after a frame of layout.
        QTRY_VERIFY(insideMenu(u"fromStartItem"_s));
        QVERIFY(app.click(u"fromStartItem"_s));
        QTRY_VERIFY(app.model()->player().has_value());
        // "S01E02" is six characters long, so the comparison leaves out whatever follows the
        // episode code in the subtitle.
        QCOMPARE(app.model()->player()->item.subtitle->left(6), u"S01E02"_s);
        // Episode 802 still has its place at 600 s, yet the start-over entry gives the player no
        // position.
        QCOMPARE(startAt(app), u"none"_s);
        app.model()->closePlayer();
    }
};

QTEST_MAIN(TestDetailFlow)
#include "tst_detailflow.moc"
