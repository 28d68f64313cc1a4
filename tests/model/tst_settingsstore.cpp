/*
 * Checks that the settings store reads defaults without writing them, and that an assigned
 * property is on record at once under its own name. Each check looks at the store from outside,
 * through a separate QSettings, and a second store then reads the value back.
 */
#include "isolatedhome.h"
#include "settingsstore.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

class TestSettingsStore : public QObject
{
    Q_OBJECT

    IsolatedHome m_home;

private Q_SLOTS:
    // The tests compare the complete list of keys, so a key left by an earlier row would make them
    // fail.
    void init() { QSettings().clear(); }

    void freshInstallReadsDefaultsAndWritesNothing()
    {
        {
            const SettingsStore store;
            QCOMPARE(store.hideAdult(), true);
            QCOMPARE(store.autoplayNext(), true);
            QCOMPARE(store.liveFormat(), QStringLiteral("auto"));
            QCOMPARE(store.networkCaching(), 1500);
            QCOMPARE(store.lastTab(), QStringLiteral("home"));
        }
        // Read after the store is gone, so that a default written on destruction would be noticed
        // too.
        QSettings settings;
        settings.sync();
        QCOMPARE(settings.allKeys(), QStringList());
    }

    void assignmentIsWrittenAtOnce_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("changes");

        QTest::addRow("hideAdult off") << QByteArray("hideAdult") << QVariant(false) << true;
        QTest::addRow("autoplayNext off") << QByteArray("autoplayNext") << QVariant(false) << true;
        QTest::addRow("liveFormat m3u8") << QByteArray("liveFormat") << QVariant(QStringLiteral("m3u8")) << true;
        QTest::addRow("networkCaching 3000") << QByteArray("networkCaching") << QVariant(3000) << true;
        QTest::addRow("lastTab series") << QByteArray("lastTab") << QVariant(QStringLiteral("series")) << true;
        // Assigning the default gives no change signal, yet the key must be written.
        QTest::addRow("unchanged hideAdult") << QByteArray("hideAdult") << QVariant(true) << false;
        QTest::addRow("unchanged lastTab") << QByteArray("lastTab") << QVariant(QStringLiteral("home")) << false;
    }

    void assignmentIsWrittenAtOnce()
    {
        QFETCH(QByteArray, property);
        QFETCH(QVariant, value);
        QFETCH(bool, changes);
        const QString key = QString::fromLatin1(property);
        {
            SettingsStore store;
            // The property is found by name, so one test body serves all properties and can spy on
            // whichever notify signal belongs to it.
            const QMetaProperty meta = store.metaObject()->property(store.metaObject()->indexOfProperty(property));
            QSignalSpy spy(&store, meta.notifySignal());
            QVERIFY(store.setProperty(property, value));
            QCOMPARE(spy.count(), changes ? 1 : 0);
            // Written before anything else happens, even when the value did not change.
            QVERIFY(QSettings().contains(key));
        }
        QSettings settings;
        settings.sync();
        QCOMPARE(settings.allKeys(), QStringList { key });
        // Compared as text, because QSettings may give a bool or a number back as a string, such
        // as "false" or "3000".
        QCOMPARE(settings.value(key).toString(), value.toString());
        const SettingsStore reread;
        // Here the type counts as well: the new store has to turn what was stored back into a
        // bool, an integer or a string.
        QCOMPARE(reread.property(property), value);
    }
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
