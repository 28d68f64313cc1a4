/*
 * Drives an AppModel through start-up, connecting, refreshing, changing language and signing out,
 * and checks after each step what phase, source, repository, live list, account and stored source
 * it holds. The sources point at loopback servers or at the built-in demo. The settings, the
 * stored source and the library outlive a model, so init clears them before each test and each
 * data row. Tests of overlapping work delay a server reply by 800 ms, change the model meanwhile,
 * then wait for the older work to end before checking that it left no trace.
 */
#include "appmodeltesting.h"
#include "demo/demo.h"
#include "repository/repository.h"
#include "text/tr.h"

#include <QElapsedTimer>
#include <QSignalSpy>

using namespace AppModelTesting;
using namespace Qt::Literals::StringLiterals;

namespace
{

enum class Kind { Xtream, Playlist, Demo };

// The servers of one test; a source of the kind asked for.
struct Servers {
    // Both servers run whatever the kind, so one object serves every data row.
    explicit Servers(
        const QByteArray &account = accountReply(), const QByteArray &playlist = fixture(QStringLiteral("guide.m3u")))
        : xtream(account)
        , playlist(playlist)
    {
    }
    [[nodiscard]] Source source(Kind kind) const
    {
        switch (kind) {
        case Kind::Xtream:
            return xtream.source();
        case Kind::Playlist:
            return playlist.source();
        case Kind::Demo:
            break;
        }
        // The demo needs no server. It leaves the switch by break rather than by a default label,
        // so a compiler can still warn about a kind without a case.
        return Source::demo();
    }

    XtreamServer xtream;
    PlaylistServer playlist;
};

// The fixed numbers follow the served fixtures: adding a channel to guide.m3u means changing the 3
// here and in connectSource_data.
qsizetype channelCount(Kind kind)
{
    switch (kind) {
    case Kind::Xtream:
        return 2;
    case Kind::Playlist:
        return 3;
    case Kind::Demo:
        break;
    }
    return Demo::channels().size();
}

} // namespace

// The macro specialises a Qt template, so it stands at global scope, outside the unnamed namespace
// that holds Kind.
Q_DECLARE_METATYPE(Kind)

class TestAppModel : public QObject
{
    Q_OBJECT

    Environment m_env;

private Q_SLOTS:
    void init() { m_env.reset(); }

    // Whoever hears of a new source finds its repository already in place.
    void sourceChangeComesWithItsRepository()
    {
        AppModel model;
        QList<QString> seen;
        // The key is read inside the handler, at the moment of the signal: a signal sent before
        // the repository is set would record "none".
        QObject::connect(&model, &AppModel::sourceChanged, &model,
            [&] { seen.append(model.repo() ? model.repo()->source().cacheKey() : QStringLiteral("none")); });
        PlaylistServer playlist;
        QVERIFY(connectTo(model, playlist.source()).ok());
        QVERIFY(connectTo(model, Source::demo()).ok());
        // Comparing the whole list also fixes the count: one signal for each connection, with no
        // extra one while the playlist gives way to the demo.
        QCOMPARE(seen, (QList<QString> { playlist.source().cacheKey(), Source::demo().cacheKey() }));
    }

    void startWithoutSource()
    {
        AppModel model;
        QCOMPARE(model.phase(), AppModel::Phase::Launching);
        QCoro::waitFor(model.start());
        QCOMPARE(model.phase(), AppModel::Phase::NeedsSetup);
        QVERIFY(!model.repo());

        // Start-up happens once: a source stored afterwards is not picked up.
        TestSupport::wait(SourceKeychain::save(Source::demo()));
        QCoro::waitFor(model.start());
        QCOMPARE(model.phase(), AppModel::Phase::NeedsSetup);
        QVERIFY(!model.hasSource());
    }

    void startWithStoredSource_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addRow("xtream") << Kind::Xtream;
        QTest::addRow("playlist") << Kind::Playlist;
        QTest::addRow("demo") << Kind::Demo;
    }
    void startWithStoredSource()
    {
        QFETCH(Kind, kind);
        Servers servers;
        const Source source = servers.source(kind);
        // Saved before the model exists, because start is what reads the stored source.
        QVERIFY(TestSupport::wait(SourceKeychain::save(source)));

        AppModel model;
        QCoro::waitFor(model.start());
        QCOMPARE(model.phase(), AppModel::Phase::Ready);
        QCOMPARE(model.source(), source);
        QVERIFY(model.repo());
        // The live list is polled for, since start can return while the list is still loading.
        QTRY_VERIFY(model.hasLive());
        QCOMPARE(model.live()->channels.size(), channelCount(kind));
        QVERIFY(!model.liveLoading());
        QVERIFY(!model.liveError());
        // The account follows the live list, for an Xtream source only.
        if (kind == Kind::Xtream) {
            QTRY_VERIFY(model.account());
            QCOMPARE(model.account()->status, QStringLiteral("Active"));
        } else {
            // An account check of this source run to its end brings none either.
            waitFor(model.refreshAccount());
            QVERIFY(!model.account());
        }
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), source);

        // A catalogue is there: an unforced load asks nothing.
        const qsizetype before = servers.xtream.count(QStringLiteral("get_live_streams"));
        waitFor(model.loadLive(false));
        QCOMPARE(servers.xtream.count(QStringLiteral("get_live_streams")), before);
    }

    void connectSource_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("reply");
        // The outcome is the text form of the connection's result. The channel count is compared
        // only in rows whose outcome is "ok"; the 0 in the other rows is a filler.
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<int>("channels");

        QTest::addRow("xtream") << Kind::Xtream << accountReply() << u"ok"_s << 2;
        QTest::addRow("xtream refused") << Kind::Xtream << accountReply("0") << u"authRefused"_s << 0;
        QTest::addRow("xtream inactive") << Kind::Xtream << accountReply("1", "\"Expired\"")
                                         << u"accountInactive(\"Expired\")"_s << 0;
        QTest::addRow("xtream without user block") << Kind::Xtream << QByteArray("{}") << u"unexpectedResponse"_s << 0;
        QTest::addRow("playlist") << Kind::Playlist << fixture(u"guide.m3u"_s) << u"ok"_s << 3;
        // A playlist with entries but no channels is still a good source: it connects and gives a
        // live list of size 0. Only the one with no entries at all, below, is refused.
        QTest::addRow("playlist of movies only") << Kind::Playlist << fixture(u"movies.m3u"_s) << u"ok"_s << 0;
        QTest::addRow("playlist of series only") << Kind::Playlist << fixture(u"series.m3u"_s) << u"ok"_s << 0;
        QTest::addRow("empty playlist") << Kind::Playlist << QByteArray("#EXTM3U\n") << u"emptyPlaylist"_s << 0;
        // The cast matters: a row's value must have exactly the type of its column, and
        // channelCount returns qsizetype.
        QTest::addRow("demo") << Kind::Demo << QByteArray() << u"ok"_s << int(channelCount(Kind::Demo));
    }
    void connectSource()
    {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        QFETCH(int, channels);
        // The row's reply goes to the server of its own kind. In an Xtream row, for instance, the
        // account server gets it and the playlist server serves an empty body that is not asked
        // for.
        Servers servers(kind == Kind::Xtream ? reply : accountReply(), kind == Kind::Playlist ? reply : QByteArray());
        const Source source = servers.source(kind);
        AppModel model;
        QCoro::waitFor(model.start());

        // The leading colons reach the helper function, which the fetched variable of the same
        // name hides.
        QCOMPARE(::outcome(connectTo(model, source)), outcome);
        if (outcome != u"ok"_s) {
            // A failed connection leaves the model as start left it with nothing stored, and saves
            // nothing, so the next launch does not pick up a source that was refused.
            QCOMPARE(model.phase(), AppModel::Phase::NeedsSetup);
            QVERIFY(!model.hasSource());
            QVERIFY(!model.repo());
            QVERIFY(!model.account());
            QCOMPARE(TestSupport::wait(SourceKeychain::load()), std::nullopt);
            return;
        }
        QCOMPARE(model.phase(), AppModel::Phase::Ready);
        QCOMPARE(model.source(), source);
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), source);
        // The catalogue is there when the connection returns.
        QVERIFY(model.hasLive());
        QCOMPARE(model.live()->channels.size(), channels);
        // Unlike after start, the account is not polled for: it is in place by the time
        // connectSource ends.
        QCOMPARE(model.account().has_value(), kind == Kind::Xtream);
    }

    void signOut()
    {
        PlaylistServer server;
        AppModel model;
        QCoro::waitFor(model.start());
        QCOMPARE(::outcome(connectTo(model, server.source())), u"ok"_s);
        // The path is taken now because the repository is gone after signing out.
        const QString cache = model.repo()->cacheDirectory();
        QVERIFY(QDir(cache).exists());
        // Gives the library something to lose, so the comparisons after signing out do not merely
        // match empty data.
        model.toggleFavorite(model.live()->channels.first().ref(std::nullopt));
        model.play(model.live()->channels.first(), model.live()->channels);
        const LibraryData library = model.library()->data();

        model.signOut();
        QCOMPARE(model.phase(), AppModel::Phase::NeedsSetup);
        QVERIFY(!model.hasSource());
        QVERIFY(!model.repo());
        QVERIFY(!model.hasLive());
        QVERIFY(model.programmes().isEmpty());
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), std::nullopt);
        QCOMPARE(model.library()->data(), library);
        // The folder is polled for, as it may still be there when signOut returns.
        QTRY_VERIFY(!QDir(cache).exists());

        // A later source sees the same library.
        QCOMPARE(::outcome(connectTo(model, Source::demo())), u"ok"_s);
        QCOMPARE(model.library()->data().favorites, library.favorites);
        QCOMPARE(model.library()->data().history, library.history);
    }

    void refreshAll_data()
    {
        QTest::addColumn<bool>("withSource");
        QTest::addColumn<int>("status");
        QTest::addRow("reload succeeds") << true << 200;
        QTest::addRow("reload fails") << true << 500;
        // With no source there is nothing to ask for, and the refresh still reports success.
        QTest::addRow("no source") << false << 200;
    }
    void refreshAll()
    {
        QFETCH(bool, withSource);
        QFETCH(int, status);
        // Only a reload that worked says so; a failed one says why.
        const QString toast = status == 200 ? u"Lists refreshed"_s : NuvoError::http(status).description();
        XtreamServer server;
        AppModel model;
        QCoro::waitFor(model.start());
        if (withSource)
            QCOMPARE(::outcome(connectTo(model, server.source())), u"ok"_s);
        const std::optional<LiveCatalog> before = model.live();
        const qsizetype asked = server.count(u"get_live_streams"_s);
        // The failure is set up only after connecting, so a good list is already held when the
        // refresh fails. One failing request is enough: the streams would still answer.
        if (status != 200)
            server.route(u"get_live_categories"_s, { .status = status });

        waitFor(model.refreshAll());
        QCOMPARE(model.toastText(), toast);
        QCOMPARE(model.toastKind(), status == 200 ? AppModel::ToastKind::Done : AppModel::ToastKind::Failure);
        // Holds in each row for its own reason: the same lists are served again, the old list is
        // kept after a failure, or there was none before and none after.
        QCOMPARE(model.live(), before);
        if (!withSource)
            return;
        QVERIFY(!model.liveLoading());
        if (status == 200) {
            // Forced past the disk cache.
            QCOMPARE(server.count(u"get_live_streams"_s), asked + 1);
            QVERIFY(!model.liveError());
        } else {
            // The cache was cleared, so there is no old copy to fall back on; the old list stays.
            QCOMPARE(model.liveError(), toast);
        }
    }

    void changeLanguage_data()
    {
        QTest::addColumn<bool>("withSource");
        QTest::addColumn<QString>("code");
        QTest::addRow("same language") << true << u"en"_s;
        QTest::addRow("with a source") << true << u"fr"_s;
        QTest::addRow("without a source") << false << u"fr"_s;
    }
    void changeLanguage()
    {
        QFETCH(bool, withSource);
        QFETCH(QString, code);
        XtreamServer server;
        AppModel model;
        QCoro::waitFor(model.start());
        if (withSource)
            QCOMPARE(::outcome(connectTo(model, server.source())), u"ok"_s);
        // Holding the old repository keeps its address in use, so a new one cannot land there and
        // look like the same pointer below.
        const std::shared_ptr<Repository> repo = model.repo();
        const std::optional<AccountInfo> account = model.account();
        QSignalSpy languageSpy(&model, &AppModel::languageChanged);

        model.changeLanguage(code);
        const bool changed = code != u"en"_s;
        QCOMPARE(model.language(), code);
        QCOMPARE(languageSpy.size(), changed ? 1 : 0);
        QCOMPARE(model.reopenSettings(), changed);
        QCOMPARE(Tr::english(), !changed);
        // Choosing the language already in use stores no choice, so this stays empty as the reset
        // left it.
        QCOMPARE(Lang::chosen(), changed ? std::optional(code) : std::nullopt);
        // Checked without waiting: the account is carried across the change rather than dropped
        // and fetched again.
        QCOMPARE(model.account(), account);
        if (withSource) {
            // A new language brings a new repository, whose list may still be loading when
            // changeLanguage returns; hence the polling on the next line.
            QCOMPARE(model.repo() != repo, changed);
            QTRY_VERIFY(model.hasLive());
        }
        // Taking the flag also clears it, so the second call gives false even after a change. The
        // plain getter above leaves it set.
        QCOMPARE(model.takeReopenSettings(), changed);
        QVERIFY(!model.takeReopenSettings());
    }

    // A live load still running for a previous source never publishes under the new one, and
    // the new source's load is not held back by it.
    void sourceSwitchRace_data()
    {
        QTest::addColumn<int>("oldStatus");
        QTest::addColumn<bool>("signOut");
        QTest::addRow("old load succeeds late") << 200 << false;
        QTest::addRow("old load fails late") << 500 << false;
        QTest::addRow("signed out while loading") << 200 << true;
    }
    void sourceSwitchRace()
    {
        QFETCH(int, oldStatus);
        QFETCH(bool, signOut);
        XtreamServer server;
        server.route(
            u"get_live_streams"_s, { .status = oldStatus, .body = fixture(u"live_streams.json"_s), .delayMs = 800 });
        QVERIFY(TestSupport::wait(SourceKeychain::save(server.source())));
        AppModel model;
        QCoro::waitFor(model.start());
        // Waits until the request has reached the server. Switching earlier could end the load
        // before it was under way, and nothing would overlap.
        QTRY_COMPARE(server.count(u"get_live_streams"_s), 1);
        QVERIFY(model.liveLoading());
        // A weak pointer, so the test does not keep the old repository alive itself. Its expiry
        // marks the point after which the late reply can no longer be published, which makes the
        // checks after it conclusive.
        std::weak_ptr<Repository> old = model.repo();

        std::optional<LiveCatalog> expected;
        if (signOut) {
            model.signOut();
        } else {
            QCOMPARE(::outcome(connectTo(model, Source::demo())), u"ok"_s);
            expected = model.live();
            QVERIFY(expected);
        }
        // The flag speaks for the current source only: it is already down although the old request
        // may still be waiting for its reply.
        QVERIFY(!model.liveLoading());

        // The old repository goes once its load has ended.
        QTRY_VERIFY_WITH_TIMEOUT(old.expired(), 5000);
        QCOMPARE(model.live(), expected);
        QVERIFY(!model.liveLoading());
        QVERIFY(!model.liveError());
    }

    // A load begun before a refresh on the same source ends after it: the refresh's list stays.
    void olderLoadAfterRefresh()
    {
        XtreamServer server;
        server.route(u"get_live_streams"_s, { .body = fixture(u"live_streams.json"_s), .delayMs = 800 });
        AppModel model;
        QCoro::waitFor(model.start());
        // The task starts running at once and is kept unfinished, so the refresh can overtake it
        // on the same source.
        QCoro::Task<Result<void>> connecting = model.connectSource(server.source());
        // The route changes only once the delayed request is in, so the older load carries the
        // fixture's list and the refresh gets the single channel.
        QTRY_COMPARE(server.count(u"get_live_streams"_s), 1);
        const QByteArray one = R"([{"stream_id":7,"name":"Only One","category_id":"1"}])";
        server.route(u"get_live_streams"_s, { .body = one });

        waitFor(model.refreshAll());
        QCOMPARE(model.live()->channels.size(), 1);
        // The older load has ended once the connection has.
        QCOMPARE(::outcome(TestSupport::wait(std::move(connecting))), u"ok"_s);
        QCOMPARE(model.live()->channels.size(), 1);
        QCOMPARE(model.live()->channels.first().rawName, u"Only One"_s);
        QVERIFY(!model.liveLoading());
    }

    // An account answer that arrives after its source was replaced is not the new source's.
    void lateAccountAnswer()
    {
        XtreamServer server;
        AppModel model;
        QCoro::waitFor(model.start());
        QCOMPARE(::outcome(connectTo(model, server.source())), u"ok"_s);
        QVERIFY(model.account());
        server.routeAccount({ .body = accountReply(), .delayMs = 800 });
        // Begun but not awaited: its answer is held back 800 ms while the demo takes over.
        QCoro::Task<> refreshing = model.refreshAccount();
        QCOMPARE(::outcome(connectTo(model, Source::demo())), u"ok"_s);
        QVERIFY(!model.account());
        // Running the old check to its end is what gives the last line its force; before that the
        // late answer might simply not have arrived.
        waitFor(std::move(refreshing));
        QVERIFY(!model.account());
    }

    // The newest toast decides: it replaces the text at once and stays its full time.
    void toastReplacement()
    {
        AppModel model;
        model.showToast(u"first"_s);
        // Time itself is the input here: the first toast is partly spent, so that its own end
        // falls while the second is shown.
        QTest::qWait(1000);
        QElapsedTimer shown;
        shown.start();
        model.showToast(u"second"_s);
        QCOMPARE(model.toastText(), u"second"_s);
        // Created after the second toast is shown, so that toast's own change is not counted.
        QSignalSpy changes(&model, &AppModel::toastChanged);
        QTRY_VERIFY_WITH_TIMEOUT(!model.toast(), AppModel::toastMs + 2000);
        // If the first toast's timer still ran, it would hide the second about 1000 ms early, at
        // toastMs - 1000, well under this bound. The 20 ms allow for a timer that fires slightly
        // early.
        QVERIFY(shown.elapsed() >= AppModel::toastMs - 20);
        // Hidden once, at the second's end: nothing in between.
        QCOMPARE(changes.size(), 1);
    }
};

// Runs on a core application without a GUI, so no display is needed. The moc include after it is
// required because a class with Q_OBJECT is defined in a source file.
QTEST_GUILESS_MAIN(TestAppModel)
#include "tst_appmodel.moc"
