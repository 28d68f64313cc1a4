/*
 * Checks the store that holds favourites, history, playback positions and watched ids in memory
 * and keeps them in a JSON file. Each test gets a new temporary folder, drives a store through its
 * edits, and compares the file, parsed again, with the store's data. An edit publishes signals at
 * once and schedules a delayed write; saveNow() and the store's destruction write without waiting
 * for the delay. The later tests cover file rights, the parts named by each signal, and writes
 * that are grouped, overlap or fail.
 */
#include "librarystore.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>

namespace
{

// The name repeats the id, as the tests tell items apart by id and kind only.
ContentRef ref(const QString &id, ContentKind kind = ContentKind::Movie)
{
    ContentRef r;
    r.id = id;
    r.kind = kind;
    r.name = id;
    return r;
}

using TestSupport::readFile;

// Creates the folder first, since init() only picks a path. The file is closed on return, so its
// bytes are in place before a store opens it.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Returns the permission bits alone, to compare with octal values such as 0600, or -1 if the path
// cannot be examined.
int mode(const QString &path)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Parses the file instead of comparing bytes, so a test does not depend on how the JSON is laid
// out. A file that cannot be parsed gives an empty optional, which matches no stored library.
std::optional<LibraryData> onDisk(const QString &path)
{
    return LibraryData::fromJson(readFile(path));
}

// NaN is not equal to itself, so the rule table's marker for "no position" has to be tested with
// std::isnan().
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
// In the rule table: no position stored.
constexpr double absent = notANumber;
constexpr double inf = std::numeric_limits<double>::infinity();

} // namespace

class TestLibraryStore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Lies in a subfolder that does not exist yet, so a store must create the folder before its
    // first write.
    QString m_file;

private Q_SLOTS:
    void init()
    {
        // Replacing the pointer deletes the previous row's folder, so no file is carried over.
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = m_dir->filePath(QStringLiteral("Nuvoro/library.json"));
    }

    void readsTheFileOnce_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("readable");

        QTest::addRow("valid") << QByteArray(R"({"favorites":[{"id":"vod:1","kind":"movie","name":"A"}],)"
                                             R"("history":[],"positions":{"vod:1":{"position":40,"duration":90,)"
                                             R"("updated":1700000000.5}},"watched":["vod:2"],"lastLiveId":"live:3"})")
                               << true;
        // Only this member may be missing: the row without "watched" is refused.
        QTest::addRow("no lastLiveId") << QByteArray(R"({"favorites":[],"history":[],"positions":{},"watched":[]})")
                                       << true;
        QTest::addRow("invalid JSON") << QByteArray("{\"favorites\":[") << false;
        QTest::addRow("watched missing") << QByteArray(R"({"favorites":[],"history":[],"positions":{}})") << false;
        // One value of the wrong type refuses the whole file, not just the entry that holds it.
        QTest::addRow("dates as text") << QByteArray(R"({"favorites":[],"history":[],"positions":{"vod:1":)"
                                                     R"({"position":40,"duration":90,"updated":"2024-01-01"}},)"
                                                     R"("watched":[]})")
                                       << false;
        QTest::addRow("unknown kind") << QByteArray(
            R"({"favorites":[{"id":"x","kind":"radio","name":"X"}],"history":[],"positions":{},)"
            R"("watched":[]})") << false;
    }

    // An unreadable file starts the empty library; it is left alone until the first save, which
    // keeps it beside under a new name before replacing it.
    void readsTheFileOnce()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, readable);
        writeAll(m_file, content);

        {
            // Going away writes any save pending or queued, so a store's whole life without a
            // change shows whatever it would write on its own.
            LibraryStore untouched(m_file);
            // The content is parsed again only when it is readable, since the optional is empty
            // otherwise.
            QCOMPARE(untouched.data(), readable ? *LibraryData::fromJson(content) : LibraryData {});
        }
        // Compared byte by byte: neither opening nor closing a store may rewrite the file, even in
        // an equivalent form.
        QCOMPARE(readFile(m_file), content);

        LibraryStore store(m_file);
        QCOMPARE(store.data(), readable ? *LibraryData::fromJson(content) : LibraryData {});

        // The first real change. From here on the store may replace the file, and must set an
        // unreadable one aside.
        store.toggleFavorite(ref(QStringLiteral("vod:9")));
        store.saveNow();
        QCOMPARE(onDisk(m_file), std::optional(store.data()));
        QVERIFY(store.data().isFavorite(QStringLiteral("vod:9")));

        // Part of the copy's name varies, so it is found by pattern.
        const QStringList aside = QDir(QFileInfo(m_file).absolutePath())
                                      .entryList({ QStringLiteral("library.unreadable-*.json") }, QDir::Files);
        QCOMPARE(aside.size(), readable ? 0 : 1);
        // The copy must hold the unreadable bytes exactly as they were, so nothing is lost by the
        // replacement.
        if (!readable)
            QCOMPARE(readFile(QFileInfo(m_file).absolutePath() + u'/' + aside.first()), content);

        // Only the first save keeps a copy: later saves simply replace the file.
        store.toggleFavorite(ref(QStringLiteral("vod:10")));
        store.saveNow();
        // One file is the library alone; two are the library and the single copy. A second copy
        // would make three.
        QCOMPARE(QDir(QFileInfo(m_file).absolutePath()).entryList(QDir::Files).size(), readable ? 1 : 2);
    }

    void missingFileStartsEmpty()
    {
        {
            LibraryStore untouched(m_file);
            QCOMPARE(untouched.data(), LibraryData {});
        }
        // Opening and closing an unchanged store must not even create the folder.
        QVERIFY(!QFileInfo::exists(QFileInfo(m_file).absolutePath()));
        LibraryStore store(m_file);
        store.addHistory(ref(QStringLiteral("live:1"), ContentKind::Live));
        store.saveNow();
        // A missing file is not an unreadable one, so no copy is set aside, and no temporary file
        // stays behind.
        QCOMPARE(QDir(QFileInfo(m_file).absolutePath()).entryList(QDir::Files),
            QStringList { QStringLiteral("library.json") });
    }

    void watchedRule_data()
    {
        QTest::addColumn<ContentKind>("kind");
        QTest::addColumn<double>("earlier"); // a position stored before
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("result");
        QTest::addColumn<double>("storedPosition");
        QTest::addColumn<double>("storedDuration");
        QTest::addColumn<bool>("watched");

        // 95 / 100 reaches the limit of 95 %: the item becomes watched and its earlier position of
        // 400 is dropped. The next row, at 94 %, stores the position instead.
        QTest::addRow("95 of 100 marks watched")
            << ContentKind::Movie << 400.0 << 95.0 << 100.0 << true << absent << 0.0 << true;
        QTest::addRow("94 of 100 is stored")
            << ContentKind::Movie << absent << 94.0 << 100.0 << false << 94.0 << 100.0 << false;
        QTest::addRow("episode near its end")
            << ContentKind::Episode << absent << 1390.0 << 1400.0 << true << absent << 0.0 << true;
        // The lower limit is included: 15 s is stored, while the 10 s of the next two rows is not.
        QTest::addRow("exactly 15 s is stored")
            << ContentKind::Movie << absent << 15.0 << 7200.0 << false << 15.0 << 7200.0 << false;
        // A brief look at an item must not lose the place reached before, so 400 of 7200 stays.
        QTest::addRow("under 15 s keeps the earlier")
            << ContentKind::Movie << 400.0 << 10.0 << 7200.0 << false << 400.0 << 7200.0 << false;
        QTest::addRow("under 15 s with nothing earlier")
            << ContentKind::Movie << absent << 10.0 << 7200.0 << false << absent << 0.0 << false;
        // Without a duration there is no share to work out, so the position is stored and the item
        // cannot become watched.
        QTest::addRow("unknown duration")
            << ContentKind::Movie << absent << 20.0 << 0.0 << false << 20.0 << 0.0 << false;
        // A negative duration counts as unknown and is stored as 0.
        QTest::addRow("negative duration")
            << ContentKind::Movie << absent << 5000.0 << -1.0 << false << 5000.0 << 0.0 << false;
        // 3000 / 3100 is about 97 %, enough to mark a movie watched, so the kind alone keeps this
        // one out.
        QTest::addRow("live never stored")
            << ContentKind::Live << absent << 3000.0 << 3100.0 << false << absent << 0.0 << false;
        QTest::addRow("NaN position") << ContentKind::Movie << 400.0 << notANumber << 100.0 << false << 400.0 << 7200.0
                                      << false;
        QTest::addRow("infinite position")
            << ContentKind::Movie << absent << inf << 100.0 << false << absent << 0.0 << false;
        // A duration that is not finite is refused altogether, unlike 0 or -1, which still let the
        // position be stored.
        QTest::addRow("NaN duration") << ContentKind::Movie << absent << 60.0 << notANumber << false << absent << 0.0
                                      << false;
        QTest::addRow("infinite duration")
            << ContentKind::Movie << 400.0 << 60.0 << inf << false << 400.0 << 7200.0 << false;
    }

    void watchedRule()
    {
        QFETCH(ContentKind, kind);
        QFETCH(double, earlier);
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(bool, result);
        QFETCH(double, storedPosition);
        QFETCH(double, storedDuration);
        QFETCH(bool, watched);

        auto owned = std::make_unique<LibraryStore>(m_file);
        LibraryStore &store = *owned;
        const ContentRef item = ref(QStringLiteral("vod:7"), kind);
        // 400 of 7200 is past 15 s and far below 95 %, so this call is sure to store the earlier
        // position.
        if (!std::isnan(earlier))
            store.savePosition(item, earlier, 7200);
        // Created after the earlier position is stored, so it counts only the signal of the call
        // under test.
        QSignalSpy changed(&store, &LibraryStore::dataChanged);
        const QDateTime before = QDateTime::currentDateTimeUtc();

        QCOMPARE(store.savePosition(item, position, duration), result);
        // One signal is expected in each row, even where the call stores nothing.
        QCOMPARE(changed.count(), 1);
        // value() gives a default entry for a missing id, so the check of contains() below is what
        // shows whether a position exists.
        const auto stored = store.data().positions.value(item.id);
        QCOMPARE(store.data().positions.contains(item.id), !std::isnan(storedPosition));
        if (!std::isnan(storedPosition)) {
            QCOMPARE(stored.position, storedPosition);
            QCOMPARE(stored.duration, storedDuration);
            // Only a position stored by this call has a new date. Where the earlier one is kept,
            // as 400 instead of 10, the date is left unchecked.
            if (storedPosition == position)
                QVERIFY(stored.updated >= before);
        }
        QCOMPARE(store.data().watched.contains(item.id), watched);

        // Whatever the rule did, a save is pending: the store writes it as it goes away.
        const LibraryData last = store.data();
        // Destroys the store, which leaves the reference above dangling; the data was copied just
        // before for this reason.
        owned.reset();
        QCOMPARE(onDisk(m_file), std::optional(last));
    }

    void edits()
    {
        LibraryStore store(m_file);
        const ContentRef channel = ref(QStringLiteral("live:1"), ContentKind::Live);
        const ContentRef movie = ref(QStringLiteral("vod:2"));
        store.addHistory(channel);
        store.addHistory(movie);
        QVERIFY(store.toggleFavorite(movie));
        store.savePosition(movie, 300, 6000);
        store.setWatched(QStringLiteral("ep:3"), true);

        // Removing an item from the history also drops its position, but leaves it a favourite.
        store.removeHistory(movie.id);
        QCOMPARE(store.data().history, QList { channel });
        QVERIFY(!store.data().positions.contains(movie.id));
        QVERIFY(store.data().isFavorite(movie.id));

        store.savePosition(movie, 300, 6000);
        store.setWatched(movie.id, true);
        store.setWatched(movie.id, false);
        QVERIFY(!store.data().watched.contains(movie.id));
        // A position is stored again while the item is not watched: unmarking it once more must
        // leave that position alone.
        store.savePosition(movie, 300, 6000);
        store.setWatched(movie.id, false);
        QVERIFY(store.data().positions.contains(movie.id));

        // Marking an id that is already watched changes nothing but still publishes and saves.
        store.saveNow();
        const LibraryData before = store.data();
        QSignalSpy changed(&store, &LibraryStore::dataChanged);
        // The saveNow() before this has written the earlier edits. With the file gone, its return
        // can only come from a write scheduled by the next call.
        QFile::remove(m_file);
        store.setWatched(QStringLiteral("ep:3"), true);
        QCOMPARE(store.data(), before);
        QCOMPARE(changed.count(), 1);
        // Polls until the delayed write lands; the 3 s is a ceiling, not a wait.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_file), 3000);

        store.clearAll();
        QCOMPARE(store.data(), LibraryData {});
        // Reads the file anew at each try, as it holds the earlier library until the delayed write
        // replaces it. Clearing writes an empty library and does not delete the file.
        QTRY_COMPARE_WITH_TIMEOUT(onDisk(m_file), std::optional(LibraryData {}), 3000);
    }

    // The file can hold addresses with credentials: the owner's alone, in a folder of the owner's
    // alone, also when the folder was there before with wider rights; a file set aside too.
    void ownerOnly_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addRow("new folder") << false;
        QTest::addRow("open folder, unreadable file set aside") << true;
    }
    void ownerOnly()
    {
        QFETCH(bool, unreadable);
        const QString folder = QFileInfo(m_file).absolutePath();
        if (unreadable) {
            writeAll(m_file, "not json");
            // Lets others list and enter the folder, so the store has to narrow existing rights
            // and not merely create new folders correctly.
            QVERIFY(QFile::setPermissions(
                folder, QFile::permissions(folder) | QFileDevice::ReadOther | QFileDevice::ExeOther));
            // The unreadable file is opened to others as well, so the copy set aside cannot simply
            // keep the rights it had.
            QVERIFY(QFile::setPermissions(m_file, QFile::permissions(m_file) | QFileDevice::ReadOther));
        }
        LibraryStore store(m_file);
        store.addHistory(ref(QStringLiteral("m3u:1"), ContentKind::Live));
        store.saveNow();
        // Read and write for the owner alone; the folder below also needs the right to enter it,
        // hence 0700.
        QCOMPARE(mode(m_file), 0600);
        QCOMPARE(mode(folder), 0700);
        const QStringList aside = QDir(folder).entryList({ QStringLiteral("library.unreadable-*") });
        QCOMPARE(aside.size(), unreadable ? 1 : 0);
        for (const QString &name : aside)
            QCOMPARE(mode(folder + u'/' + name), 0600);
    }

    // Each change names the parts it touched and the ids whose state changed there.
    void changedParts_data()
    {
        QTest::addColumn<std::function<void(LibraryStore &)>>("change");
        QTest::addColumn<QString>("expected");
        // The rows run after this function has returned, so their lambdas capture the item by
        // value.
        const ContentRef movie = ref(QStringLiteral("vod:2"));
        using Change = std::function<void(LibraryStore &)>;
        // Expected texts list the signals in the order they arrive, each with its ids. They build
        // on the state changedParts() prepares: "vod:9" is new, whereas "vod:2" is already a
        // favourite.
        QTest::addRow("favourite added") << Change([=](LibraryStore &s) { s.toggleFavorite(ref(u"vod:9"_qs)); })
                                         << "favorites vod:9";
        QTest::addRow("favourite removed")
            << Change([=](LibraryStore &s) { s.toggleFavorite(movie); }) << "favorites vod:2";
        QTest::addRow("played") << Change([=](LibraryStore &s) { s.addHistory(ref(u"live:1"_qs, ContentKind::Live)); })
                                << "history";
        QTest::addRow("position saved") << Change([=](LibraryStore &s) { s.savePosition(movie, 700, 6000); })
                                        << "positions vod:2";
        // 5900 / 6000 is about 98 %, so the stored position goes and the item becomes watched: two
        // parts change in one call.
        QTest::addRow("watched by position")
            << Change([=](LibraryStore &s) { s.savePosition(movie, 5900, 6000); }) << "positions vod:2; watched vod:2";
        QTest::addRow("history entry removed")
            << Change([=](LibraryStore &s) { s.removeHistory(movie.id); }) << "history; positions vod:2";
        // No part signal is sent, yet the general dataChanged still is, as the count in the test
        // requires.
        QTest::addRow("watched again changes no part")
            << Change([](LibraryStore &s) { s.setWatched(u"ep:3"_qs, true); }) << "";
        QTest::addRow("cleared") << Change([](LibraryStore &s) { s.clearAll(); })
                                 << "favorites vod:2; history; positions vod:2; watched ep:3";
    }
    void changedParts()
    {
        QFETCH(std::function<void(LibraryStore &)>, change);
        QFETCH(QString, expected);
        LibraryStore store(m_file);
        const ContentRef movie = ref(QStringLiteral("vod:2"));
        // The starting state is built before the connections are made, so these four edits do not
        // show up in the record.
        store.toggleFavorite(movie);
        store.addHistory(movie);
        store.savePosition(movie, 300, 6000);
        store.setWatched(QStringLiteral("ep:3"), true);
        QStringList seen;
        // Sorts a copy of the ids, so the comparison does not depend on their order within a
        // signal.
        const auto ids = [](QStringList list) {
            list.sort();
            return list.join(u',');
        };
        connect(&store, &LibraryStore::favoritesChanged, this,
            [&](const QStringList &list) { seen << u"favorites "_qs + ids(list); });
        connect(&store, &LibraryStore::historyChanged, this, [&] { seen << u"history"_qs; });
        connect(&store, &LibraryStore::positionsChanged, this,
            [&](const QStringList &list) { seen << u"positions "_qs + ids(list); });
        connect(&store, &LibraryStore::watchedChanged, this,
            [&](const QStringList &list) { seen << u"watched "_qs + ids(list); });
        QSignalSpy any(&store, &LibraryStore::dataChanged);
        change(store);
        QCOMPARE(seen.join(u"; "_qs), expected);
        // However many parts a change touches, from none to four, dataChanged is sent once.
        QCOMPARE(any.size(), 1);
        // The lambdas refer to locals declared after the store, which are destroyed before it.
        // Cutting the connections first means that nothing the store does while going away can
        // reach them.
        store.disconnect(this);
    }

    // A burst of changes less than 0.6 s apart gives one write of the last state.
    void burstGivesOneDelayedWrite()
    {
        LibraryStore store(m_file);
        QElapsedTimer clock;
        clock.start();
        qint64 lastChange = 0;
        for (int i = 0; i < 3; ++i) {
            // The gaps of the burst are the input, not a wait for something.
            if (i > 0)
                QTest::qWait(200);
            // Each change comes about 200 ms after the last, within the delay, so it must push the
            // write back. A delay counted from the first change would write too early for the
            // check below.
            store.toggleFavorite(ref(QStringLiteral("vod:%1").arg(i)));
            lastChange = clock.elapsed();
        }
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_file), 3000);
        // Taken when the file is first seen, so it may be a little later than the write. Only the
        // lower bound is checked, which that lateness cannot break on its own.
        const qint64 written = clock.elapsed();
        // Allows 10 ms less than the 0.6 s delay, because the clock is read only after the change
        // has been made and timers are not exact.
        QVERIFY2(written >= lastChange + 590,
            qPrintable(QStringLiteral("written %1 ms after the last change").arg(written - lastChange)));
        QCOMPARE(onDisk(m_file), std::optional(store.data()));
        QCOMPARE(store.data().favorites.size(), 3);
    }

    void saveDuringSave_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::addRow("saveNow while a delayed write runs") << false;
        QTest::addRow("quit while a delayed write runs") << true;
    }

    // A newer save never loses to an older one still being written.
    void saveDuringSave()
    {
        QFETCH(bool, quit);
        // Big enough that writing it takes a while.
        LibraryData big;
        for (int i = 0; i < 60000; ++i)
            big.favorites.append(ref(QStringLiteral("vod:%1").arg(i)));
        // The library is put on disk before the store opens it, so one small edit is enough to
        // schedule a write of the whole list.
        writeAll(m_file, big.toJson());
        auto store = std::make_unique<LibraryStore>(m_file);
        // Schedules the older, slow write that the newer one has to outlast.
        store->toggleFavorite(ref(QStringLiteral("vod:older")));
        // Lands the newer save just after the delayed write began: nothing tells of a background
        // write starting, and a late wake only lets it end first, which passes as well.
        QTest::qWait(LibraryStore::saveDelayMs + 20);

        // Makes the newest state tiny, so its write is quick and would be overwritten if the long
        // one could still finish after it.
        store->clearAll();
        store->toggleFavorite(ref(QStringLiteral("vod:newest")));
        // Copied because the store may be destroyed on the next step.
        const LibraryData newest = store->data();
        if (quit)
            store.reset();
        else
            store->saveNow();
        // Checked without polling: saveNow() and the destructor must both have the newest state on
        // disk when they return.
        QCOMPARE(onDisk(m_file), std::optional(newest));
        // Going away waits for every queued write: none lands after the newest.
        store.reset();
        QCOMPARE(onDisk(m_file), std::optional(newest));
    }

    // A write that fails part-way (disk full, size limit) leaves the previous file whole.
    void failedWriteKeepsThePreviousFile()
    {
        // Puts a good file in place first; the failing write must leave this one untouched.
        LibraryStore store(m_file);
        store.addHistory(ref(QStringLiteral("live:1"), ContentKind::Live));
        store.saveNow();
        const LibraryData saved = store.data();

        rlimit limits {};
        // The current limit is read first so that it can be restored once the failure has been
        // provoked.
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limits), 0);
        // By default this signal ends the process when a file passes the size limit. Ignored, it
        // lets the write return an error, which the store can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = limits;
        // Sixteen bytes are too few for the library's JSON. Only the soft limit is lowered, so the
        // process may raise it again up to the unchanged hard limit.
        tiny.rlim_cur = 16;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        store.toggleFavorite(ref(QStringLiteral("vod:2")));
        store.saveNow();
        // Restored before any comparison: a failed QCOMPARE returns at once and would leave the
        // limit in force for the rest of the process.
        setrlimit(RLIMIT_FSIZE, &limits);

        // Compared with the earlier copy, since the store itself already holds "vod:2" in memory.
        QCOMPARE(onDisk(m_file), std::optional(saved));
        // The partly written data must not stay behind as a second file.
        QCOMPARE(QDir(QFileInfo(m_file).absolutePath()).entryList(QDir::Files),
            QStringList { QStringLiteral("library.json") });
        // The failed save does not lose the edit: saving again, without a new change, writes it.
        store.saveNow();
        QCOMPARE(onDisk(m_file), std::optional(store.data()));
    }
};

QTEST_GUILESS_MAIN(TestLibraryStore)
#include "tst_librarystore.moc"
