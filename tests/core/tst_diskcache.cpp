/*
 * Checks how DiskCache keeps replies as files: where its folder lies, how names become file names,
 * when a copy is too old, which permissions are set, and what clear() or a failed write leaves
 * behind. init() makes a new temporary base folder for each test row, and the caches that write
 * are given it as their second argument, so rows share no files. Within a test, caches with
 * different namespaces can share that base. Only folders() builds a cache without a base, and it
 * just compares the path.
 */
#include "source/diskcache.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace
{
// Qt reports the owner's rights separately from those of the current user. For a folder the tester
// owns both sets come back, so an exact comparison has to name both.
constexpr auto userOnlyFolder
    = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
// As for folders, but without the execute bits, which a folder needs to be entered and a data file
// doesn't.
constexpr auto userOnlyFile = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
} // namespace

class TestDiskCache : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Moves the standard locations to test folders. It has to come before a cache is built without
    // a base, as in folders().
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // emplace() destroys the previous QTemporaryDir, which deletes its folder, before making the
    // next. If that fails, QVERIFY fails in init() and the test row isn't run.
    void init() { QVERIFY(m_base.emplace().isValid()); }

    void folders()
    {
        const DiskCache cache(u"x-0123456789abcdef"_s, m_base->path());
        QCOMPARE(cache.directory(), m_base->filePath(u"Nuvoro/x-0123456789abcdef"_s));
        QVERIFY(!QFileInfo::exists(m_base->filePath(u"Nuvoro"_s))); // nothing made until a write
        const DiskCache demo(u"demo"_s);
        QCOMPARE(demo.directory(), QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/Nuvoro/demo"_s);
        // A namespace is one folder too.
        QCOMPARE(DiskCache(u".."_s, m_base->path()).directory(), m_base->filePath(u"Nuvoro/_.."_s));
        QCOMPARE(DiskCache(u"a/b"_s, m_base->path()).directory(), m_base->filePath(u"Nuvoro/a_b"_s));
    }

    void ages_data()
    {
        QTest::addColumn<qint64>("modifiedSecsAgo");
        QTest::addColumn<double>("maxAge");
        QTest::addColumn<bool>("fresh");
        // The limit itself is already too old: an age of 3600 fails against 3600, while 3599
        // passes. That second row has less than a second between setting the time and reading.
        QTest::addRow("exactly as old as the limit") << qint64(3600) << 3600.0 << false;
        QTest::addRow("a second younger") << qint64(3599) << 3600.0 << true;
        QTest::addRow("much older") << qint64(7 * 86400) << 21600.0 << false;
        // A date in the future gives a negative age, which is below the limit.
        QTest::addRow("dated in the future") << qint64(-3600) << 60.0 << true;
        // With a limit of 0 even a file written just now isn't younger than the limit, so this row
        // dates it one second ahead.
        QTest::addRow("no age allowed") << qint64(-1) << 0.0 << true;
    }

    void ages()
    {
        QFETCH(qint64, modifiedSecsAgo);
        QFETCH(double, maxAge);
        QFETCH(bool, fresh);
        const DiskCache cache(u"p-1"_s, m_base->path());
        cache.write(u"playlist.m3u"_s, "#EXTM3U\n"_ba);
        QFile file(cache.filePath(u"playlist.m3u"_s));
        // setFileTime() needs an open file. ReadWrite keeps the content, whereas WriteOnly alone
        // would truncate it.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(
            QDateTime::currentDateTime().addSecs(-modifiedSecsAgo), QFileDevice::FileModificationTime));
        file.close();
        QCOMPARE(cache.read(u"playlist.m3u"_s, maxAge).has_value(), fresh);
        if (fresh)
            QCOMPARE(*cache.read(u"playlist.m3u"_s, maxAge), "#EXTM3U\n"_ba);
        // Being too old only hides a copy from read(). It must stay on disk, where readAnyAge()
        // still finds it.
        QCOMPARE(cache.readAnyAge(u"playlist.m3u"_s), std::optional("#EXTM3U\n"_ba));
    }

    // Each slash becomes an underscore, and a name that is empty, "." or ".." gets one in front.
    // Dots inside a longer name stay, since without slashes they no longer lead to another folder.
    void fileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::addRow("plain") << u"live_streams.json"_s << u"live_streams.json"_s;
        QTest::addRow("slash") << u"vod_info/12.json"_s << u"vod_info_12.json"_s;
        QTest::addRow("climbing out") << u"../../../.bashrc"_s << u".._.._.._.bashrc"_s;
        QTest::addRow("parent") << u".."_s << u"_.."_s;
        QTest::addRow("itself") << u"."_s << u"_."_s;
        QTest::addRow("empty") << QString() << u"_"_s;
        QTest::addRow("absolute") << u"/etc/passwd"_s << u"_etc_passwd"_s;
        QTest::addRow("backslash kept") << u"a\\b"_s << u"a\\b"_s;
    }

    void fileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        const DiskCache cache(u"x-1"_s, m_base->path());
        QCOMPARE(DiskCache::fileName(name), file);
        cache.write(name, "reply"_ba);
        // Hidden is needed because some of the expected names start with a dot and would be left
        // out of the listing.
        QCOMPARE(QDir(cache.directory()).entryList(QDir::Files | QDir::Hidden), QStringList { file });
        QCOMPARE(cache.readAnyAge(name), std::optional("reply"_ba));
        // No name may create an entry beside the cache's top folder.
        QCOMPARE(QDir(m_base->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList { u"Nuvoro"_s });
    }

    // Two names that differ only in slash and underscore end up in one file, and the later write
    // wins. Callers have to choose names that don't collide this way.
    void slashAndUnderscoreShareAFile()
    {
        const DiskCache cache(u"x-1"_s, m_base->path());
        cache.write(u"a/b"_s, "first"_ba);
        cache.write(u"a_b"_s, "second"_ba);
        QCOMPARE(cache.read(u"a/b"_s, 60), std::optional("second"_ba));
    }

    void userOnly()
    {
        const DiskCache cache(u"x-1"_s, m_base->path());
        cache.write(u"account.json"_s, "{\"password\":\"pw\"}"_ba);
        // Writes over an existing file, so the permissions checked below are those after a
        // replacement and not just after a first write.
        cache.write(u"account.json"_s, "{\"password\":\"pw2\"}"_ba);
        QCOMPARE(QFileInfo(m_base->filePath(u"Nuvoro"_s)).permissions(), userOnlyFolder);
        QCOMPARE(QFileInfo(cache.directory()).permissions(), userOnlyFolder);
        QCOMPARE(QFileInfo(cache.filePath(u"account.json"_s)).permissions(), userOnlyFile);
        QCOMPARE(cache.readAnyAge(u"account.json"_s), std::optional("{\"password\":\"pw2\"}"_ba));
    }

    void missingAndCleared()
    {
        const DiskCache cache(u"x-1"_s, m_base->path());
        QVERIFY(!cache.read(u"live.json"_s, 60));
        QVERIFY(!cache.readAnyAge(u"live.json"_s));
        cache.clear(); // no folder yet: nothing happens
        cache.write(u"live.json"_s, "[]"_ba);
        cache.write(u"vod.json"_s, "[]"_ba);
        // Shares the base but not the namespace, to show that clear() empties its own folder
        // alone.
        const DiskCache other(u"x-2"_s, m_base->path());
        other.write(u"live.json"_s, "[1]"_ba);
        cache.clear();
        QVERIFY(!QFileInfo::exists(cache.directory()));
        QVERIFY(!cache.readAnyAge(u"live.json"_s));
        QCOMPARE(other.readAnyAge(u"live.json"_s), std::optional("[1]"_ba));
        // clear() removed the folder, so this write has to make it again.
        cache.write(u"live.json"_s, "[2]"_ba);
        QCOMPARE(cache.read(u"live.json"_s, 60), std::optional("[2]"_ba));
        // The cleared files leave the disk too, and the ones written since stay.
        const QDir parent = QFileInfo(cache.directory()).dir();
        // Waits, because cleared files may still lie under the same parent for a while after
        // clear() returns. In the end two folders remain: x-1, made again by the last write, and
        // x-2.
        QTRY_COMPARE(parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);
        // Read once more after the wait, to show that the late removal didn't take the new file
        // with it.
        QCOMPARE(cache.read(u"live.json"_s, 60), std::optional("[2]"_ba));
    }

    void failedWriteChangesNothing()
    {
        const DiskCache cache(u"x-1"_s, m_base->path());
        // A folder in the file's place makes the write fail. The failure must pass quietly, leave
        // that folder alone and give readers no data.
        QVERIFY(QDir().mkpath(cache.filePath(u"live.json"_s)));
        cache.write(u"live.json"_s, "new"_ba);
        QVERIFY(QFileInfo(cache.filePath(u"live.json"_s)).isDir());
        QVERIFY(!cache.read(u"live.json"_s, 60));
        QVERIFY(!cache.readAnyAge(u"live.json"_s));
    }

private:
    // Optional so that init() can replace it for each row; a QTemporaryDir can't be reused for a
    // second folder.
    std::optional<QTemporaryDir> m_base;
};

QTEST_GUILESS_MAIN(TestDiskCache)
#include "tst_diskcache.moc"
