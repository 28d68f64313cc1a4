/*
 * Exercises LibraryData, which keeps favorites, viewing history, playback positions and watched
 * ids, and derives resume offers and the next episode from them. Most tests build a library
 * through its own methods and then compare the resulting ids, so order matters as much as content.
 * The last tests write the library to JSON and read it back, and check which files the reader
 * accepts.
 */
#include "library/librarydata.h"

#include <QtTest>
#include <limits>

namespace
{

// Uses the id for the third field too, since the tests tell entries apart by id alone. Leaving out
// seriesId makes an entry that belongs to no known series.
ContentRef ref(const QString &id, ContentKind kind, const std::optional<QString> &seriesId = std::nullopt)
{
    ContentRef r { id, kind, id };
    r.seriesId = seriesId;
    return r;
}

// Keeps the list order, so comparing the result checks both which entries remain and how they are
// sorted.
QStringList ids(const QList<ContentRef> &refs)
{
    QStringList out;
    for (const ContentRef &r : refs)
        out << r.id;
    return out;
}

Episode episode(const QString &id)
{
    Episode e;
    e.id = id;
    return e;
}

// The duration is fixed at 3600. Positions made with the default time tie on their update date, so
// tests about recency must pass their own.
PlaybackPosition at(double seconds, qint64 updatedSecs = 1000)
{
    return { seconds, 3600, QDateTime::fromSecsSinceEpoch(updatedSecs, Qt::UTC) };
}

} // namespace

class TestLibraryData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void toggleFavorite()
    {
        LibraryData lib;
        // The return value tells the new state: true when the entry was added, false when it was
        // removed.
        QVERIFY(lib.toggleFavorite(ref(QStringLiteral("a"), ContentKind::Movie)));
        QVERIFY(lib.toggleFavorite(ref(QStringLiteral("b"), ContentKind::Live)));
        QVERIFY(lib.toggleFavorite(ref(QStringLiteral("c"), ContentKind::Movie)));
        QVERIFY(lib.isFavorite(QStringLiteral("b")));
        QVERIFY(!lib.toggleFavorite(ref(QStringLiteral("b"), ContentKind::Live)));
        // New favorites go to the end, and removing b from the middle leaves the others in order.
        QCOMPARE(ids(lib.favorites), (QStringList { QStringLiteral("a"), QStringLiteral("c") }));
        QCOMPARE(ids(lib.favoritesOf(ContentKind::Movie)), (QStringList { QStringLiteral("a"), QStringLiteral("c") }));
        QVERIFY(lib.favoritesOf(ContentKind::Live).isEmpty());
    }

    void historyRules()
    {
        LibraryData lib;
        lib.addHistory(ref(QStringLiteral("ser:1"), ContentKind::Series, QStringLiteral("1")));
        lib.addHistory(ref(QStringLiteral("ep:2"), ContentKind::Episode, QStringLiteral("1")));
        lib.addHistory(ref(QStringLiteral("vod:9"), ContentKind::Movie));
        lib.addHistory(ref(QStringLiteral("ep:x"), ContentKind::Episode));
        // Episode 3 of series 1 replaces episode 2; the series entry and the loose episode stay.
        lib.addHistory(ref(QStringLiteral("ep:3"), ContentKind::Episode, QStringLiteral("1")));
        // Newest comes first. Adding ep:3 dropped ep:2, which shares series 1, but not ser:1,
        // which has the same series id and another kind.
        QCOMPARE(ids(lib.history),
            (QStringList {
                QStringLiteral("ep:3"), QStringLiteral("ep:x"), QStringLiteral("vod:9"), QStringLiteral("ser:1") }));
        // Re-adding moves to the front without growing.
        lib.addHistory(ref(QStringLiteral("vod:9"), ContentKind::Movie));
        QCOMPARE(lib.history.size(), 4);
        QCOMPARE(lib.history.first().id, QStringLiteral("vod:9"));
        // An episode without series id removes only its own id.
        lib.addHistory(ref(QStringLiteral("ep:y"), ContentKind::Episode));
        // Two missing series ids don't count as the same series; otherwise ep:y would have pushed
        // out ep:x.
        QVERIFY(ids(lib.history).contains(QStringLiteral("ep:x")));
        QVERIFY(!lib.lastLiveId);
        lib.addHistory(ref(QStringLiteral("live:5"), ContentKind::Live));
        QCOMPARE(lib.lastLiveId, std::optional(QStringLiteral("live:5")));
        lib.addHistory(ref(QStringLiteral("vod:10"), ContentKind::Movie));
        // Only live entries change lastLiveId, so a movie added later leaves it alone.
        QCOMPARE(lib.lastLiveId, std::optional(QStringLiteral("live:5")));
    }

    void historyBoundAndRecentLive()
    {
        LibraryData lib;
        // Adds live:0 to live:60, one more than the history holds, so the oldest, live:0, falls
        // off the end.
        for (int i = 0; i < 61; ++i)
            lib.addHistory(ref(QStringLiteral("live:%1").arg(i), ContentKind::Live));
        QCOMPARE(lib.history.size(), 60);
        QCOMPARE(lib.history.last().id, QStringLiteral("live:1"));
        const QList<ContentRef> recent = lib.recentLive(12);
        QCOMPARE(recent.size(), 12);
        QCOMPARE(recent.first().id, QStringLiteral("live:60"));
        // Twelve entries counted down from live:60 end at live:49.
        QCOMPARE(recent.last().id, QStringLiteral("live:49"));
    }

    void watchedRules()
    {
        LibraryData lib;
        lib.setPosition(QStringLiteral("a"), at(100));
        // The first marking drops the saved position, so a finished item is no longer offered for
        // resuming.
        lib.markWatched(QStringLiteral("a"));
        QVERIFY(!lib.positions.contains(QStringLiteral("a")));
        lib.setPosition(QStringLiteral("a"), at(200));
        // The id is already in the watched list, so this second call must leave the position of a
        // new viewing in place.
        lib.markWatched(QStringLiteral("a"));
        QVERIFY2(lib.positions.contains(QStringLiteral("a")), "an id already watched keeps its new position");
        // With a already listed, this makes 5001 ids for a limit of 5000. The oldest is dropped,
        // and since this list grows at its end, unlike the history, 0 becomes the first.
        for (int i = 0; i < 5000; ++i)
            lib.markWatched(QString::number(i));
        QCOMPARE(lib.watched.size(), 5000);
        QCOMPARE(lib.watched.first(), QStringLiteral("0"));
    }

    void resumeThreshold_data()
    {
        QTest::addColumn<double>("position");
        QTest::addColumn<bool>("offered");
        QTest::addRow("14.9") << 14.9 << false;
        // The threshold is inclusive: 15 seconds is enough for a resume offer, 14.9 is not.
        QTest::addRow("15.0") << 15.0 << true;
        QTest::addRow("600") << 600.0 << true;
    }

    void resumeThreshold()
    {
        QFETCH(double, position);
        QFETCH(bool, offered);
        LibraryData lib;
        lib.setPosition(QStringLiteral("x"), at(position));
        QCOMPARE(lib.resume(QStringLiteral("x")).has_value(), offered);
    }

    void nonFinitePositionsAreNeverStored()
    {
        LibraryData lib;
        QVERIFY(!lib.setPosition(QStringLiteral("a"), at(std::numeric_limits<double>::quiet_NaN())));
        // The position of 20 is fine here; the infinite duration alone is enough to refuse the
        // entry.
        QVERIFY(!lib.setPosition(
            QStringLiteral("b"), { 20, std::numeric_limits<double>::infinity(), QDateTime::currentDateTimeUtc() }));
        QVERIFY(lib.positions.isEmpty());
        // Even one slipped in directly never makes the written file unreadable.
        lib.positions.insert(QStringLiteral("c"), at(std::numeric_limits<double>::infinity()));
        QVERIFY(LibraryData::fromJson(lib.toJson()).has_value());
    }

    void continueWatching()
    {
        LibraryData lib;
        lib.addHistory(ref(QStringLiteral("vod:1"), ContentKind::Movie));
        lib.addHistory(ref(QStringLiteral("live:1"), ContentKind::Live));
        lib.addHistory(ref(QStringLiteral("vod:2"), ContentKind::Movie));
        lib.addHistory(ref(QStringLiteral("vod:3"), ContentKind::Movie));
        lib.setPosition(QStringLiteral("vod:1"), at(100));
        lib.setPosition(QStringLiteral("live:1"), at(100));
        lib.setPosition(QStringLiteral("vod:2"), at(10));
        // Only vod:1 qualifies: live:1 has a position but is a live entry, vod:2 stopped at 10,
        // below the resume threshold, and vod:3 has no position.
        QCOMPARE(ids(lib.continueWatching(20)), (QStringList { QStringLiteral("vod:1") }));
    }

    void nextEpisode_data()
    {
        QTest::addColumn<QStringList>("watched");
        QTest::addColumn<QStringList>("inProgress"); // ids with positions, all saved at the same time
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("withResume");
        QTest::addRow("nothing: first") << QStringList() << QStringList() << QStringLiteral("e1") << false;
        // The ids are saved as e3, then e2, with equal dates, so the winner comes from the episode
        // list and not from the order of saving.
        QTest::addRow("same date: earlier wins")
            << QStringList() << QStringList { QStringLiteral("e3"), QStringLiteral("e2") } << QStringLiteral("e2")
            << true;
        // The choice is the episode after the watched one, not the first unwatched one, which
        // would be e1.
        QTest::addRow("watched middle: next")
            << QStringList { QStringLiteral("e2") } << QStringList() << QStringLiteral("e3") << false;
        // Nothing follows e4, so there is no suggestion even though e2 and e3 are unwatched.
        QTest::addRow("watched last: none")
            << QStringList { QStringLiteral("e1"), QStringLiteral("e4") } << QStringList() << QString() << false;
    }

    void nextEpisode()
    {
        QFETCH(QStringList, watched);
        QFETCH(QStringList, inProgress);
        QFETCH(QString, expected);
        QFETCH(bool, withResume);
        LibraryData lib;
        lib.watched = watched;
        // Sixty seconds is above the resume threshold, so an episode chosen for its position also
        // carries a resume offer.
        for (const QString &id : inProgress)
            lib.setPosition(id, at(60));
        const QList<Episode> eps { episode(QStringLiteral("e1")), episode(QStringLiteral("e2")),
            episode(QStringLiteral("e3")), episode(QStringLiteral("e4")) };
        const auto next = lib.nextEpisode(eps);
        QCOMPARE(next ? next->episode.id : QString(), expected);
        if (next)
            QCOMPARE(next->resume.has_value(), withResume);
        // An empty episode list gives no result, whatever the library holds.
        QVERIFY(!lib.nextEpisode({}));
    }

    void latestUpdatedWins()
    {
        LibraryData lib;
        // The later update time decides here, so e3 wins over e1 although it comes later in the
        // list; list order only settles ties.
        lib.setPosition(QStringLiteral("e1"), at(60, 100));
        lib.setPosition(QStringLiteral("e3"), at(60, 200));
        const auto next = lib.nextEpisode(
            { episode(QStringLiteral("e1")), episode(QStringLiteral("e2")), episode(QStringLiteral("e3")) });
        QCOMPARE(next->episode.id, QStringLiteral("e3"));
    }

    void fileRoundTrip()
    {
        LibraryData lib;
        ContentRef r = ref(QStringLiteral("ep:1"), ContentKind::Episode, QStringLiteral("9"));
        r.season = 2;
        lib.toggleFavorite(r);
        lib.addHistory(ref(QStringLiteral("live:1"), ContentKind::Live));
        // The 250 milliseconds are deliberate test data: a file that kept whole seconds would fail
        // the equality check below.
        lib.setPosition(QStringLiteral("ep:1"), { 61.5, 1200, QDateTime::fromMSecsSinceEpoch(1700000000250, Qt::UTC) });
        lib.markWatched(QStringLiteral("vod:3"));
        const QByteArray bytes = lib.toJson();
        QVERIFY(!bytes.contains('\n'));
        // Compares whole libraries, so a field that takes part in equality must be both written
        // and read back.
        QCOMPARE(LibraryData::fromJson(bytes), std::optional(lib));
    }

    void fileReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addRow("minimal, no lastLiveId")
            << QByteArray("{\"favorites\":[],\"history\":[],\"positions\":{},\"watched\":[]}") << true;
        // A null lastLiveId doesn't make the file unreadable, and neither does a member the reader
        // doesn't know.
        QTest::addRow("null lastLiveId, unknown member") << QByteArray(
            "{\"favorites\":[],\"history\":[],\"positions\":{},\"watched\":[],\"lastLiveId\":null,\"x\":1}")
                                                         << true;
        // Unlike lastLiveId, the watched list is required, even when it would be empty.
        QTest::addRow("no watched") << QByteArray("{\"favorites\":[],\"history\":[],\"positions\":{}}") << false;
        QTest::addRow("updated as text") << QByteArray(
            "{\"favorites\":[],\"history\":[],\"positions\":{\"a\":{\"position\":1,\"duration\":2,\"updated\":\"2024-"
            "01-01\"}},\"watched\":[]}") << false;
        // The kind radio isn't recognised, and one bad entry refuses the whole file instead of
        // being skipped.
        QTest::addRow("bad ref") << QByteArray("{\"favorites\":[{\"id\":\"a\",\"kind\":\"radio\",\"name\":\"n\"}],"
                                               "\"history\":[],\"positions\":{},\"watched\":[]}")
                                 << false;
        QTest::addRow("watched number") << QByteArray(
            "{\"favorites\":[],\"history\":[],\"positions\":{},\"watched\":[1]}")
                                        << false;
        QTest::addRow("truncated") << QByteArray("{\"favorites\":[],\"hist") << false;
        // Valid JSON isn't enough; the root must be an object.
        QTest::addRow("array") << QByteArray("[]") << false;
    }

    void fileReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QCOMPARE(LibraryData::fromJson(json).has_value(), readable);
    }
};

QTEST_GUILESS_MAIN(TestLibraryData)
#include "tst_librarydata.moc"
