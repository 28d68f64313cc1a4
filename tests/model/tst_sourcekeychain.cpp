/*
 * Checks that a source is kept in the keychain where there is one and otherwise in a file that
 * only its owner can read, and that loading and removing cover both places. Most slots belong to
 * one of the two runs and skip themselves in the other. The helpers read and write the raw
 * keychain item and the raw file directly, so saving and loading are also checked apart from each
 * other. Each row starts with both places emptied.
 */
#include "isolatedhome.h"
#include "keychainitem.h"
#include "library/librarydata.h"
#include "resulttest.h"
#include "sourcekeychain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTest>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

// Run twice by CTest: once with no Secret Service at all (the keychain refuses everything), once
// inside a private D-Bus session with an unlocked gnome-keyring (NUVO_TEST_KEYRING set).
namespace
{

// Only the presence of the variable counts, so an empty value also selects the keyring run.
bool keyringRun()
{
    return qEnvironmentVariableIsSet("NUVO_TEST_KEYRING");
}

// Uses the service and account of SourceKeychain, and so reaches the very item that it saves.
KeychainItem stored()
{
    return KeychainItem(SourceKeychain::service(), SourceKeychain::account());
}

// Compared byte for byte with what was stored, so the compact form matters.
QByteArray json(const Source &source)
{
    return QJsonDocument(source.toJson()).toJson(QJsonDocument::Compact);
}

int mode(const QString &path)
{
    struct stat st {
    };
    // Keeps the nine permission bits and drops the file type. A failed stat gives -1, which no
    // real mode can equal.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // A failing QVERIFY leaves only this helper. The test is marked as failed, but its body runs
    // on.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The password holds a space and characters with a meaning in URLs, which would show any escaping
// lost or added on the way to storage and back.
const Source account = Source::xtream(
    { QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("alice"), QStringLiteral("p a+s&s=#%") });
const Source playlist = Source::playlist(
    QStringLiteral("http://127.0.0.1:8080/list.m3u"), QStringLiteral("http://127.0.0.1:8080/guide.xml"));
const Source bareList = Source::playlist(QStringLiteral("http://127.0.0.1:8080/list.m3u"), std::nullopt);
const Source demo = Source::demo();

} // namespace

using OptionalSource = std::optional<Source>;

class TestSourceKeychain : public QObject
{
    Q_OBJECT

    IsolatedHome m_home;

    // Shared by two data functions. It is not a slot, so Qt Test does not run it as a test.
    static void sources()
    {
        QTest::addColumn<Source>("source");
        QTest::addRow("xtream") << account;
        QTest::addRow("playlist with guide") << playlist;
        QTest::addRow("playlist without guide") << bareList;
        QTest::addRow("demo") << demo;
    }

private Q_SLOTS:
    void init()
    {
        QCoro::waitFor(SourceKeychain::remove());
        // One test puts a plain file where the folder belongs, and removeRecursively() handles
        // folders only. On a real folder this call fails and changes nothing.
        QFile::remove(LibraryFile::folder());
        QDir(LibraryFile::folder()).removeRecursively();
    }

    void savesInTheKeychain_data() { sources(); }

    // The keychain wins, and a fallback file from earlier goes.
    void savesInTheKeychain()
    {
        if (!keyringRun())
            QSKIP("needs the keyring run");
        QFETCH(Source, source);
        // An older file lies there before the save, so its absence afterwards shows that the save
        // deleted it.
        writeFile(SourceKeychain::fallbackPath(), json(demo));

        QVERIFY(TestSupport::wait(SourceKeychain::save(source)));
        QCOMPARE(TestSupport::wait(stored().read()), std::optional(json(source)));
        QVERIFY(!QFileInfo::exists(SourceKeychain::fallbackPath()));
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), OptionalSource(source));
    }

    void unreadableItemFallsBackToTheFile_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<bool>("file");
        QTest::addColumn<OptionalSource>("expected");

        QTest::addRow("not JSON, file there") << QByteArray("not json") << true << OptionalSource(playlist);
        // A stored source names exactly one case. An object with none, or with two as in the next
        // row, is as unreadable as text that is not JSON.
        QTest::addRow("no case, file there") << QByteArray("{}") << true << OptionalSource(playlist);
        QTest::addRow("two cases, file there")
            << QByteArray(R"({"demo":{},"playlist":{"url":"x"}})") << true << OptionalSource(playlist);
        QTest::addRow("not JSON, no file") << QByteArray("not json") << false << OptionalSource();
    }

    void unreadableItemFallsBackToTheFile()
    {
        if (!keyringRun())
            QSKIP("needs the keyring run");
        QFETCH(QByteArray, item);
        QFETCH(bool, file);
        QFETCH(OptionalSource, expected);
        // Written past SourceKeychain, which would not store such bytes itself.
        QVERIFY(TestSupport::wait(stored().write(item)));
        if (file)
            writeFile(SourceKeychain::fallbackPath(), json(playlist));
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), expected);
    }

    void removeClearsBothPlaces()
    {
        if (!keyringRun())
            QSKIP("needs the keyring run");
        // The two places get different sources, so a leftover in either one would show up in the
        // load below.
        QVERIFY(TestSupport::wait(SourceKeychain::save(account)));
        writeFile(SourceKeychain::fallbackPath(), json(playlist));
        QCoro::waitFor(SourceKeychain::remove());
        QCOMPARE(TestSupport::wait(stored().read()), std::optional<QByteArray>());
        QVERIFY(!QFileInfo::exists(SourceKeychain::fallbackPath()));
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), OptionalSource());
        QCoro::waitFor(SourceKeychain::remove());
    }

    void fallsBackToAProtectedFile_data() { sources(); }

    void fallsBackToAProtectedFile()
    {
        if (keyringRun())
            QSKIP("needs a run without keychain");
        QFETCH(Source, source);

        QVERIFY(TestSupport::wait(SourceKeychain::save(source)));
        // Nothing may have reached the keychain, so the load further down can only come from the
        // file.
        QCOMPARE(TestSupport::wait(stored().read()), std::optional<QByteArray>());
        QFile file(SourceKeychain::fallbackPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), json(source));
        // The leading zero makes these octal: read and write for the owner on the file, full
        // access for the owner on the folder, and nothing for anyone else.
        QCOMPARE(mode(SourceKeychain::fallbackPath()), 0600);
        QCOMPARE(mode(LibraryFile::folder()), 0700);
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), OptionalSource(source));

        // A newer save replaces it.
        QVERIFY(TestSupport::wait(SourceKeychain::save(demo)));
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), OptionalSource(demo));
        QCoro::waitFor(SourceKeychain::remove());
        QVERIFY(!QFileInfo::exists(SourceKeychain::fallbackPath()));
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), OptionalSource());
    }

    void failedFallbackKeepsWhatWasStored_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::addRow("nothing stored before") << false;
        QTest::addRow("a source stored before") << true;
    }

    // When neither place takes the new source, the old one stays where it was.
    void failedFallbackKeepsWhatWasStored()
    {
        if (keyringRun())
            QSKIP("needs a run without keychain");
        QFETCH(bool, earlier);
        const QString folder = LibraryFile::folder();
        rlimit limits {};
        // The limit applies to the whole process, so the old value is kept to be put back after
        // the save.
        QCOMPARE(getrlimit(RLIMIT_FSIZE, &limits), 0);
        if (earlier) {
            // Has to succeed before the limit drops, since it is the source that must survive.
            QVERIFY(TestSupport::wait(SourceKeychain::save(playlist)));
            // Files can no longer grow past a few bytes: the new write fails (root included).
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit tiny = limits;
            // Going over the limit normally ends the process with SIGXFSZ; with that signal
            // ignored, the write returns an error instead. Only the soft limit is lowered, because
            // raising a hard limit again needs privileges.
            tiny.rlim_cur = 8;
            QCOMPARE(setrlimit(RLIMIT_FSIZE, &tiny), 0);
        } else {
            // With a plain file in its place the folder cannot be created, so the fallback has
            // nowhere to go.
            writeFile(folder, "a file where the folder should be");
        }

        QVERIFY(!TestSupport::wait(SourceKeychain::save(account)));
        setrlimit(RLIMIT_FSIZE, &limits);
        // The earlier source must come back whole. A save that wrote straight over the old file
        // would have cut it down to a few bytes.
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), earlier ? OptionalSource(playlist) : OptionalSource());
    }

    // Runs with and without a keychain: removing what is not there has to finish, and loading then
    // gives nothing.
    void removeWithNothingStored()
    {
        QCoro::waitFor(SourceKeychain::remove());
        QCOMPARE(TestSupport::wait(SourceKeychain::load()), OptionalSource());
    }
};

QTEST_GUILESS_MAIN(TestSourceKeychain)
#include "tst_sourcekeychain.moc"
