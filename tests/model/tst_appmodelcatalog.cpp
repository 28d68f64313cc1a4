/*
 * Checks how an AppModel turns a loaded catalogue, a programme guide and the user's library into
 * channel lists, now-and-next answers and player requests. Apart from the double favourite toggle,
 * which works on a bare model, the tests follow one path: a server object supplies a source, the
 * model starts and connects to it, the test acts on the model, and results are read back through
 * getters, signal spies and toast text. Guide answers arrive through the event loop, so they are
 * awaited before being read. The guide lies on one fixed day, so the clocks must be pinned before
 * anything depends on the time.
 */
#include "appmodeltesting.h"
#include "repository/repository.h"

#include <QSignalSpy>
#include <cmath>
#include <functional>
#include <limits>

using namespace AppModelTesting;
using namespace Qt::Literals::StringLiterals;

namespace
{

// Keeps the order of the list, so comparing the result checks sorting as well as membership.
QStringList rawNames(const QList<LiveChannel> &channels)
{
    QStringList out;
    for (const LiveChannel &c : channels)
        out.append(c.rawName);
    return out;
}

// The date is fixed and the zone is UTC, so results depend neither on the day of the run nor on
// the machine's time zone.
QDateTime at(const QString &hhmmss)
{
    return QDateTime(QDate(2030, 3, 1), QTime::fromString(hhmmss, u"HH:mm:ss"_s), Qt::UTC);
}

// No programme gives a null string, which QCOMPARE treats as equal to the QString() entries in the
// tables.
QString title(const std::optional<Programme> &p)
{
    return p ? p->title : QString();
}

// Reads live() without a check, so the model must be connected first. A name that is not found
// gives a default-constructed channel, not a failure at this point.
LiveChannel byRawName(const AppModel &model, const QString &rawName)
{
    for (const LiveChannel &c : model.live()->channels) {
        if (c.rawName == rawName)
            return c;
    }
    return {};
}

// Without a url the model has to build the address from id and ext, which is what the account rows
// exercise.
Movie movie(const QString &id, const QString &ext, std::optional<QString> url = std::nullopt)
{
    Movie m;
    m.id = id;
    m.name = u"Sintel"_s;
    m.rawName = m.name;
    m.year = 2010;
    m.poster = u"http://127.0.0.1:1/sintel.jpg"_s;
    m.ext = ext;
    m.url = std::move(url);
    return m;
}

Series series()
{
    Series s;
    s.id = u"ser:9"_s;
    s.seriesId = u"9"_s;
    s.name = u"Dark"_s;
    s.cover = u"http://127.0.0.1:1/dark.jpg"_s;
    return s;
}

Episode episode(const QString &id, int season, int number, const QString &title)
{
    Episode e;
    e.id = id;
    // Drops the three characters of the "ep:" prefix: "ep:55" becomes "55".
    e.episodeId = id.mid(3);
    e.title = title;
    e.season = season;
    e.number = number;
    e.ext = u"mp4"_s;
    return e;
}

// Name, group, series name and image all differ, so an expected value shows which field the player
// request took it from.
ContentRef ref(const QString &id, ContentKind kind, std::optional<QString> url = std::nullopt)
{
    ContentRef r;
    r.id = id;
    r.kind = kind;
    r.name = u"S01E02 \u00B7 Two"_s;
    r.group = u"Group"_s;
    r.seriesName = u"Dark"_s;
    r.image = u"http://127.0.0.1:1/ref.jpg"_s;
    r.url = std::move(url);
    return r;
}

// Marks "no start position" in a double column. NaN differs from itself under ==, but QCOMPARE
// accepts two NaNs as equal, so an absent position can still be compared.
constexpr double none = std::numeric_limits<double>::quiet_NaN();
const QString notFound = u"Playback address not found"_s;
const QString gone = u"This content is no longer available"_s;

using Action = std::function<void(AppModel &)>;

} // namespace

// Lets the test tables carry these types through QVariant. The macro specialises a Qt template, so
// it has to stay outside the anonymous namespace.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestAppModelCatalog : public QObject
{
    Q_OBJECT

    Environment m_env;

    // A model connected to the playlist with its guide, its clocks at 19:30 on the guide's day.
    static void connectPlaylist(AppModel &model, const PlaylistServer &server)
    {
        QCoro::waitFor(model.start());
        QCOMPARE(outcome(connectTo(model, server.source())), u"ok"_s);
        // The model and its repository hold separate clocks, and both are pinned. This comes after
        // connecting because the test reaches the repository through the connected model.
        model.setClock([] { return at(u"19:30:00"_s); });
        model.repo()->setClock([] { return at(u"19:30:00"_s); });
    }

private Q_SLOTS:
    // Qt Test calls init before every data row, not once per function, so each row starts from a
    // reset environment.
    void init() { m_env.reset(); }

    void visibleChannels_data()
    {
        QTest::addColumn<bool>("hideAdult");
        QTest::addColumn<std::optional<QString>>("category");
        QTest::addColumn<QStringList>("channels");
        QTest::addColumn<int>("categories");
        // An empty optional means no category filter, which is different from naming a category
        // that has no visible channels.
        const std::optional<QString> all;
        const std::optional<QString> adult = u"Adult XXX"_s;
        QTest::addRow("hidden, all") << true << all << QStringList { u"News 24 HD"_s, u"Sport Plus"_s } << 2;
        // Asking for the adult category by name does not get round the setting: the list is empty
        // and the category count stays at 2 of 3.
        QTest::addRow("hidden, adult category") << true << adult << QStringList() << 2;
        QTest::addRow("hidden, one category")
            << true << std::optional(u"Sport"_s) << QStringList { u"Sport Plus"_s } << 2;
        QTest::addRow("shown, all") << false << all << QStringList { u"News 24 HD"_s, u"Sport Plus"_s, u"Late Night"_s }
                                    << 3;
        QTest::addRow("shown, adult category") << false << adult << QStringList { u"Late Night"_s } << 3;
    }
    void visibleChannels()
    {
        QFETCH(bool, hideAdult);
        QFETCH(std::optional<QString>, category);
        QFETCH(QStringList, channels);
        QFETCH(int, categories);
        PlaylistServer server;
        AppModel model;
        connectPlaylist(model, server);
        // Set after the catalogue has loaded, so the filter must work on the channels already
        // held, without a new connection.
        model.settings()->setHideAdult(hideAdult);

        QCOMPARE(rawNames(model.visibleChannels(category)), channels);
        QCOMPARE(model.visible(model.live()->categories).size(), categories);
    }

    // Favourite and recent channels follow the library, adult ones included, and leave out
    // references that the catalogue no longer holds.
    void favoriteAndRecentChannels()
    {
        PlaylistServer server;
        AppModel model;
        connectPlaylist(model, server);
        const LiveChannel late = byRawName(model, u"Late Night"_s);
        const LiveChannel news = byRawName(model, u"News 24 HD"_s);
        QSignalSpy library(&model, &AppModel::libraryChanged);

        model.toggleFavorite(late.ref(std::nullopt));
        // No channel has this id. The toggle is still expected to reach the library and signal a
        // change, which makes three signals below; only the lookup of channels skips it.
        model.toggleFavorite(ref(u"live:999"_s, ContentKind::Live));
        model.toggleFavorite(news.ref(std::nullopt));
        QCOMPARE(library.size(), 3);
        // Favourites keep the order in which they were added: Late Night first, then News 24 HD.
        QCOMPARE(rawNames(model.favoriteChannels()), (QStringList { u"Late Night"_s, u"News 24 HD"_s }));

        // Played in the opposite order to the toggles. Recents put the newest first, so the
        // expected list comes out the same as for favourites. Late Night is played although the
        // visible list passed along may not contain it.
        model.play(news, model.visibleChannels(std::nullopt));
        model.play(late, model.visibleChannels(std::nullopt));
        QCOMPARE(rawNames(model.recentChannels()), (QStringList { u"Late Night"_s, u"News 24 HD"_s }));
    }

    // The recent channels are the last twelve played, newest first.
    void recentChannelsHoldTwelve()
    {
        // Fourteen channels are two more than the recents hold, so the test sees the oldest
        // entries drop out.
        QByteArray playlist = "#EXTM3U\n";
        for (int i = 1; i <= 14; ++i)
            playlist += "#EXTINF:-1 group-title=\"G\",Channel " + QByteArray::number(i) + "\nhttp://127.0.0.1:1/live/"
                + QByteArray::number(i) + ".ts\n";
        PlaylistServer server(playlist);
        AppModel model;
        connectPlaylist(model, server);
        const QList<LiveChannel> all = model.visibleChannels(std::nullopt);
        QCOMPARE(all.size(), 14);
        for (const LiveChannel &c : all)
            model.play(c, all);
        QStringList expected;
        // Counts from 14 down to 3, which is twelve names. Channels 1 and 2 were played first and
        // have been pushed out.
        for (int i = 14; i > 2; --i)
            expected << u"Channel %1"_s.arg(i);
        QCOMPARE(rawNames(model.recentChannels()), expected);
    }

    // Needs neither start() nor a connection, since toggling touches only the library and the
    // toast.
    void toggleFavoriteTwice()
    {
        AppModel model;
        // A copy taken before the first toggle. The final comparison is against this state, so it
        // does not assume that the list began empty.
        const LibraryData before = model.library()->data();
        const ContentRef r = ref(u"vod:1"_s, ContentKind::Movie);
        model.toggleFavorite(r);
        QCOMPARE(model.toastText(), u"Added to favorites"_s);
        QVERIFY(model.library()->data().isFavorite(r.id));
        model.toggleFavorite(r);
        QCOMPARE(model.toastText(), u"Removed from favorites"_s);
        QCOMPARE(model.library()->data().favorites, before.favorites);
    }

    // Now and next at and between the programmes of 18:00-19:00, 19:00-20:00 and 20:30-21:00.
    void nowNext_data()
    {
        // The rows fix programmes as half-open intervals, with the start included and the stop
        // excluded. At 19:00:00 the programme that starts then is on air, not the one that stops,
        // and at 20:00:00 nothing is on air because the next start is 20:30.
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("next");
        QTest::addRow("before the first") << u"17:59:59"_s << QString() << u"Journal"_s;
        QTest::addRow("at a start") << u"18:00:00"_s << u"Journal"_s << u"Debate"_s;
        QTest::addRow("at a stop that is the next start") << u"19:00:00"_s << u"Debate"_s << u"Weather"_s;
        QTest::addRow("a second before a stop") << u"19:59:59"_s << u"Debate"_s << u"Weather"_s;
        QTest::addRow("at a stop before a gap") << u"20:00:00"_s << QString() << u"Weather"_s;
        QTest::addRow("in the gap") << u"20:15:00"_s << QString() << u"Weather"_s;
        QTest::addRow("last on air") << u"20:30:00"_s << u"Weather"_s << QString();
        QTest::addRow("after the last") << u"21:00:00"_s << QString() << QString();
    }
    void nowNext()
    {
        QFETCH(QString, time);
        QFETCH(QString, now);
        QFETCH(QString, next);
        PlaylistServer server;
        AppModel model;
        connectPlaylist(model, server);
        const LiveChannel news = byRawName(model, u"News 24 HD"_s);
        // Created before the request so that the arrival cannot be missed.
        QSignalSpy arrived(&model, &AppModel::programmesChanged);

        model.requestProgrammes(news);
        QTRY_COMPARE(arrived.size(), 1);
        QCOMPARE(arrived.first().first().toString(), news.id);
        // The cache holds the whole day's three programmes, including those already over at 19:30.
        // The rows set before 19:00 depend on that.
        QCOMPARE(model.programmes().value(news.id).size(), 3);

        // Moved only after the guide has arrived. Every row therefore fetches under the same 19:30
        // clock, and nowNext works out its answer from the cache at the row's own time.
        model.setClock([time] { return at(time); });
        const AppModel::NowNext result = model.nowNext(news);
        QCOMPARE(title(result.now), now);
        QCOMPARE(title(result.next), next);
    }

    // A cached guide is asked again only once it has run out, one fetch per channel at a time;
    // its arrival changes that channel alone, never the channel list.
    void requestProgrammes()
    {
        PlaylistServer server;
        AppModel model;
        connectPlaylist(model, server);
        const LiveChannel news = byRawName(model, u"News 24 HD"_s);
        const LiveChannel late = byRawName(model, u"Late Night"_s);
        QSignalSpy arrived(&model, &AppModel::programmesChanged);
        QSignalSpy live(&model, &AppModel::liveChanged);

        model.requestProgrammes(news);
        model.requestProgrammes(news);
        model.requestProgrammes(late);
        // Three calls leave two pending ids, because the second call for News joins the first.
        // This is read before the event loop runs again, while both are still waiting.
        QCOMPARE(model.epgRequested().size(), 2);
        QTRY_VERIFY(model.epgRequested().isEmpty());
        // The channel without a guide gets an empty list.
        QCOMPARE(arrived.size(), 2);
        // An entry with an empty list means "asked, and there is no guide", which value() alone
        // could not tell from a channel never asked for.
        QVERIFY(model.programmes().contains(late.id));
        QVERIFY(model.programmes().value(late.id).isEmpty());

        // News ends at 21:00: still covered a second before, asked again at 21:00.
        model.setClock([] { return at(u"20:59:59"_s); });
        model.requestProgrammes(news);
        QVERIFY(model.epgRequested().isEmpty());
        // Only the model's clock moves here, so it is the one that decides whether a cached guide
        // has run out.
        model.setClock([] { return at(u"21:00:00"_s); });
        model.requestProgrammes(news);
        QVERIFY(model.epgRequested().contains(news.id));
        // An empty guide counts as ended. Answers equal to what is cached change nothing.
        model.requestProgrammes(late);
        QVERIFY(model.epgRequested().contains(late.id));
        QTRY_VERIFY(model.epgRequested().isEmpty());
        // Still the two signals of the first round: both guides were fetched again, but neither
        // differed from the cached one.
        QCOMPARE(arrived.size(), 2);
        QCOMPARE(live.size(), 0);

        // Refreshing the lists empties the guide cache.
        QSignalSpy guide(&model, &AppModel::guideChanged);
        waitFor(model.refreshAll());
        QVERIFY(model.programmes().isEmpty());
        QVERIFY(guide.size() >= 1);
    }

    // A guide asked for before the cache was emptied is dropped when it arrives, and its channel
    // is asked for again when it next appears.
    void guideEmptiedWhileLoading()
    {
        PlaylistServer server;
        // The usual guide, held back for 800 ms so that the refresh below can run while the
        // download is still under way.
        server.server().route(u"/guide.xml"_s, { .body = fixture(u"guide.xml"_s), .delayMs = 800 });
        AppModel model;
        connectPlaylist(model, server);
        const LiveChannel news = byRawName(model, u"News 24 HD"_s);
        const LiveChannel sport = byRawName(model, u"Sport Plus"_s);
        // Counts the guide downloads the server has seen, as opposed to the channels the model is
        // waiting for.
        const auto guideRequests = [&server] {
            qsizetype n = 0;
            for (const auto &request : server.server().requests())
                n += request.path == "/guide.xml" ? 1 : 0;
            return n;
        };

        model.requestProgrammes(news);
        // Waits until the download has really begun. Otherwise the refresh could empty the cache
        // before there was any answer to drop.
        QTRY_COMPARE(guideRequests(), 1);
        waitFor(model.refreshAll());
        // Joins the guide download under way, so it arrives after the one asked for before.
        model.requestProgrammes(sport);
        QTRY_VERIFY(model.programmes().contains(sport.id));
        // Sport's arrival shows that the earlier answer has had its turn, so News missing here
        // means dropped, not merely late.
        QVERIFY(!model.programmes().contains(news.id));

        model.requestProgrammes(news);
        QTRY_VERIFY(model.programmes().contains(news.id));
        // The clock stands at 19:30, inside the 19:00-20:00 programme, so the second answer is
        // usable and not just present.
        QCOMPARE(title(model.nowNext(news).now), u"Debate"_s);
    }

    void liveExtension_data()
    {
        QTest::addColumn<QString>("format");
        // The account's list of allowed formats as JSON text. Empty selects the playlist source,
        // which has no account.
        QTest::addColumn<QByteArray>("formats");
        QTest::addColumn<QString>("extension");
        QTest::addRow("auto without account") << u"auto"_s << QByteArray() << u"ts"_s;
        QTest::addRow("auto, account allows ts") << u"auto"_s << QByteArray("[\"m3u8\", \"ts\"]") << u"ts"_s;
        QTest::addRow("auto, account allows m3u8 only") << u"auto"_s << QByteArray("[\"m3u8\"]") << u"m3u8"_s;
        // An explicit choice wins even when the account does not list that format; only "auto"
        // looks at the list, where ts is preferred if allowed.
        QTest::addRow("m3u8 whatever the account") << u"m3u8"_s << QByteArray("[\"ts\"]") << u"m3u8"_s;
        QTest::addRow("ts set") << u"ts"_s << QByteArray("[\"m3u8\"]") << u"ts"_s;
    }
    void liveExtension()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, formats);
        QFETCH(QString, extension);
        QByteArray account = accountReply();
        // A plain text replacement, so the literal must match the spacing in accountReply()
        // exactly or the row would test the unedited account. With empty formats the edited reply
        // goes unused, because the playlist source is chosen below.
        account.replace("[\"m3u8\", \"ts\"]", formats);
        XtreamServer xtream(account);
        PlaylistServer playlist;
        AppModel model;
        QCoro::waitFor(model.start());
        const Source source = formats.isEmpty() ? playlist.source() : xtream.source();
        QCOMPARE(outcome(connectTo(model, source)), u"ok"_s);
        QSignalSpy changed(&model, &AppModel::liveExtensionChanged);
        model.settings()->setLiveFormat(format);
        // The auto rows expect no signal. In the other two the extension really changes, from ts
        // to m3u8 and from m3u8 to ts, so one signal is due.
        QCOMPARE(changed.size(), format == u"auto"_s ? 0 : 1);
        QCOMPARE(model.liveExtension(), extension);
    }

    // Each row pairs an action with the player request it should produce. The actions are stored
    // as functions because no model exists yet when the table is built.
    void playRequests_data()
    {
        QTest::addColumn<bool>("xtream");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("address"); // path of the stream address; empty: none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle"); // null: absent
        QTest::addColumn<QString>("artwork");
        QTest::addColumn<bool>("isLive");
        QTest::addColumn<double>("startAt");
        QTest::addColumn<int>("channelIndex"); // -1: absent
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("episodes");
        QTest::addColumn<QString>("toast");

        const QString logo = u"http://example-panel.tv/logos/news.png"_s;
        // Makes an action for one channel. The id and flag are captured by value, since the action
        // runs long after this function has returned, and the channel is looked up in the model
        // passed in then.
        const auto channel = [](const QString &id, bool inList) {
            return [id, inList](AppModel &m) {
                const LiveChannel c = *m.channel(id);
                QList<LiveChannel> list = m.visibleChannels(std::nullopt);
                // Takes the channel out of the list it is played from: one channel is left instead
                // of two, and the request has no index.
                if (!inList)
                    list.removeIf([&](const LiveChannel &x) { return x.id == id; });
                m.play(c, list);
            };
        };
        QTest::addRow("channel") << true << Action(channel(u"live:101"_s, true)) << u"/live/u/p/101.ts"_s
                                 << u"News Channel"_s << u"News"_s << logo << true << none << 0 << 2 << 0 << QString();
        QTest::addRow("channel not in its list")
            << true << Action(channel(u"live:101"_s, false)) << u"/live/u/p/101.ts"_s << u"News Channel"_s << u"News"_s
            << logo << true << none << -1 << 1 << 0 << QString();
        // A reference brings no channel list of its own, so the model supplies one. It holds this
        // channel alone, at index 0 of 1, not the two visible channels.
        QTest::addRow("channel as stored reference")
            << true << Action([](AppModel &m) { m.play(m.channel(u"live:202"_s)->ref(u"Sports"_s)); })
            << u"/live/u/p/202.ts"_s << u"Sports One"_s << u"Sports"_s << u"http://example-panel.tv/logos/sports.png"_s
            << true << none << 0 << 1 << 0 << QString();
        // An unknown channel still plays: the address is built from the number in "live:999", and
        // the texts and image come from the reference itself.
        QTest::addRow("live reference not in the catalogue")
            << true << Action([](AppModel &m) { m.play(ref(u"live:999"_s, ContentKind::Live)); })
            << u"/live/u/p/999.ts"_s << u"S01E02 \u00B7 Two"_s << u"Group"_s << u"http://127.0.0.1:1/ref.jpg"_s << true
            << none << -1 << 0 << 0 << QString();
        // The 120 s is the position that the test body saves for vod:7 before running the action.
        QTest::addRow("movie resumes") << true << Action([](AppModel &m) {
            m.play(movie(u"vod:7"_s, u"mkv"_s), u"Films"_s, false);
        }) << u"/movie/u/p/7.mkv"_s << u"Sintel"_s
                                       << u"2010"_s << u"http://127.0.0.1:1/sintel.jpg"_s << false << 120.0 << -1 << 0
                                       << 0 << QString();
        // The same movie and saved position as above, but the last argument asks for the start, so
        // the position is ignored.
        QTest::addRow("movie from the start")
            << true << Action([](AppModel &m) { m.play(movie(u"vod:7"_s, u"mkv"_s), u"Films"_s, true); })
            << u"/movie/u/p/7.mkv"_s << u"Sintel"_s << u"2010"_s << u"http://127.0.0.1:1/sintel.jpg"_s << false << none
            << -1 << 0 << 0 << QString();
        // vod:8 has a saved position of 10 s, which is too short to resume from.
        QTest::addRow("movie watched under 15 s")
            << true << Action([](AppModel &m) { m.play(movie(u"vod:8"_s, u"mkv"_s), u"Films"_s, false); })
            << u"/movie/u/p/8.mkv"_s << u"Sintel"_s << u"2010"_s << u"http://127.0.0.1:1/sintel.jpg"_s << false << none
            << -1 << 0 << 0 << QString();
        // With no extension to go by, a movie reference falls back to mp4. The episode reference
        // further down falls back to mkv.
        QTest::addRow("movie reference without extension")
            << true << Action([](AppModel &m) { m.play(ref(u"vod:7"_s, ContentKind::Movie)); }) << u"/movie/u/p/7.mp4"_s
            << u"S01E02 \u00B7 Two"_s << u"Group"_s << u"http://127.0.0.1:1/ref.jpg"_s << false << 120.0 << -1 << 0 << 0
            << QString();
        // Season and number are padded to two digits, giving S01E05. No cover is passed, so the
        // artwork is the series cover.
        QTest::addRow("episode") << true << Action([](AppModel &m) {
            m.play(episode(u"ep:55"_s, 1, 5, u"Pilot"_s), series(),
                { episode(u"ep:55"_s, 1, 5, u"Pilot"_s), episode(u"ep:56"_s, 1, 6, u"Next"_s) }, std::nullopt, false);
        }) << u"/series/u/p/55.mp4"_s
                                 << u"Dark"_s << u"S01E05 \u00B7 Pilot"_s << u"http://127.0.0.1:1/dark.jpg"_s << false
                                 << 300.0 << -1 << 0 << 2 << QString();
        // Padding is a minimum width, so 123 is kept whole, and a cover passed in takes precedence
        // over the one of the series.
        QTest::addRow("episode with long numbers and a cover") << true << Action([](AppModel &m) {
            m.play(episode(u"ep:57"_s, 10, 123, u"Finale"_s), series(), { episode(u"ep:57"_s, 10, 123, u"Finale"_s) },
                u"http://127.0.0.1:1/c.jpg"_s, true);
        }) << u"/series/u/p/57.mp4"_s << u"Dark"_s << u"S10E123 \u00B7 Finale"_s
                                                               << u"http://127.0.0.1:1/c.jpg"_s << false << none << -1
                                                               << 0 << 1 << QString();
        QTest::addRow("episode reference without extension")
            << true << Action([](AppModel &m) { m.play(ref(u"ep:55"_s, ContentKind::Episode)); })
            << u"/series/u/p/55.mkv"_s << u"Dark"_s << u"S01E02 \u00B7 Two"_s << u"http://127.0.0.1:1/ref.jpg"_s
            << false << 300.0 << -1 << 0 << 0 << QString();
        // The given address is used as it stands, so the id needs neither a known prefix nor an
        // account behind it.
        QTest::addRow("reference with its own address")
            << true
            << Action([](AppModel &m) { m.play(ref(u"u:1"_s, ContentKind::Other, u"http://127.0.0.1:1/x.mkv"_s)); })
            << u"/x.mkv"_s << u"S01E02 \u00B7 Two"_s << u"Group"_s << u"http://127.0.0.1:1/ref.jpg"_s << false << none
            << -1 << 0 << 0 << QString();
        // Nothing can be built without a number in the id. References then report that the content
        // is gone, while a Movie object reports a missing address.
        QTest::addRow("reference without numeric id")
            << true << Action([](AppModel &m) { m.play(ref(u"vod:abc"_s, ContentKind::Movie)); }) << QString()
            << QString() << QString() << QString() << false << none << -1 << 0 << 0 << gone;
        QTest::addRow("series reference")
            << true << Action([](AppModel &m) { m.play(ref(u"ser:9"_s, ContentKind::Series)); }) << QString()
            << QString() << QString() << QString() << false << none << -1 << 0 << 0 << gone;
        QTest::addRow("movie without numeric id")
            << true << Action([](AppModel &m) { m.play(movie(u"m:x"_s, u"mp4"_s), std::nullopt, false); }) << QString()
            << QString() << QString() << QString() << false << none << -1 << 0 << 0 << notFound;
        // The subtitle is a programme title from the guide, not the channel's group, so the test
        // body must load this guide before the action runs.
        QTest::addRow("playlist channel with user agent")
            << false
            << Action([](AppModel &m) { m.play(byRawName(m, u"Sport Plus"_s), m.visibleChannels(std::nullopt)); })
            << u"/live/sport.m3u8"_s << u"Sport Plus"_s << u"Match"_s << QString() << true << none << 1 << 2 << 0
            << QString();
        // vod:7 plays in the account rows, but a playlist source has no account from which to
        // build its address.
        QTest::addRow("playlist movie without address")
            << false << Action([](AppModel &m) { m.play(movie(u"vod:7"_s, u"mkv"_s), std::nullopt, false); })
            << QString() << QString() << QString() << QString() << false << none << -1 << 0 << 0 << notFound;
    }
    void playRequests()
    {
        QFETCH(bool, xtream);
        QFETCH(Action, action);
        QFETCH(QString, address);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, artwork);
        QFETCH(bool, isLive);
        QFETCH(double, startAt);
        QFETCH(int, channelIndex);
        QFETCH(int, channels);
        QFETCH(int, episodes);
        QFETCH(QString, toast);
        XtreamServer xtreamServer;
        PlaylistServer playlistServer;
        AppModel model;
        if (xtream) {
            QCoro::waitFor(model.start());
            QCOMPARE(outcome(connectTo(model, xtreamServer.source())), u"ok"_s);
        } else {
            connectPlaylist(model, playlistServer);
            model.requestProgrammes(byRawName(model, u"Sport Plus"_s));
            QTRY_VERIFY(model.epgRequested().isEmpty());
        }
        // Saved before the action so that there is something to resume. The kind is Movie even for
        // ep:55, yet the episode rows expect its 300 s, so positions are found by id alone.
        for (const auto &[id, position] :
            { std::pair(u"vod:7"_s, 120.0), std::pair(u"vod:8"_s, 10.0), std::pair(u"ep:55"_s, 300.0) })
            model.library()->savePosition(ref(id, ContentKind::Movie), position, 3600);
        // Copied before the action, so that a request that fails can be shown to leave the history
        // untouched.
        const QList<ContentRef> history = model.library()->data().history;

        action(model);
        // Rows without an address must open no player and show only their toast. They end here,
        // since the checks below need a request.
        if (address.isEmpty()) {
            QVERIFY(!model.player());
            QCOMPARE(model.toastText(), toast);
            QCOMPARE(model.library()->data().history, history);
            return;
        }
        QVERIFY(model.player());
        // Refers to the model's own request, so it must not be read after the action runs again.
        // The id is copied beforehand for that reason.
        const PlayerRequest &request = *model.player();
        const PlayItem &item = request.item;
        QVERIFY(!request.id.isNull());
        QCOMPARE(model.playerId(), request.id.toString(QUuid::WithoutBraces));
        QCOMPARE(item.url.path(), address);
        QCOMPARE(item.url.host(), u"127.0.0.1"_s);
        QCOMPARE(item.title, title);
        QCOMPARE(item.subtitle.value_or(QString()), subtitle);
        // A null subtitle in the table means absent, which value_or() above would hide by turning
        // it into an empty string.
        QCOMPARE(item.subtitle.has_value(), !subtitle.isNull());
        QCOMPARE(item.artwork.value_or(QString()), artwork);
        QCOMPARE(item.isLive, isLive);
        QCOMPARE(item.startAt.value_or(none), startAt);
        // Needed beside the comparison above, where a stored NaN would pass for an absent
        // position.
        QCOMPARE(item.startAt.has_value(), !std::isnan(startAt));
        QCOMPARE(item.userAgent, title == u"Sport Plus"_s ? std::optional(u"NuvoTest/1.0"_s) : std::nullopt);
        QCOMPARE(request.channelIndex.value_or(-1), channelIndex);
        QCOMPARE(request.channels.size(), channels);
        QCOMPARE(request.episodes.size(), episodes);
        QCOMPARE(request.series.has_value(), episodes > 0);
        // Recorded in the history first in line.
        QCOMPARE(model.library()->data().history.first().id, item.ref.id);

        // A new request replaces the pending one.
        const QUuid first = request.id;
        // Repeated without closing the player first: even the same content must get a new id.
        action(model);
        QVERIFY(model.player()->id != first);
        model.closePlayer();
        QVERIFY(model.playerId().isEmpty());
    }
};

// Runs under a QCoreApplication, which gives the event loop that the waits need without a display.
QTEST_GUILESS_MAIN(TestAppModelCatalog)
#include "tst_appmodelcatalog.moc"
