#include "idleinhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QProcess>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

namespace
{

// The desktop's screen saver on a private session bus; it answers an Inhibit only when told to,
// the way a busy one does.
class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QList<QDBusMessage> inhibits;
    QList<uint> released;

    void answer(uint cookie) { QDBusConnection(u"fake"_s).send(inhibits.last().createReply(cookie)); }

public Q_SLOTS:
    uint Inhibit(const QString &, const QString &, const QDBusMessage &message)
    {
        message.setDelayedReply(true);
        inhibits.append(message);
        return 0;
    }
    void UnInhibit(uint cookie) { released.append(cookie); }
};

} // namespace

// The screen stays on while the player is shown, and the cookie the screen saver gives is always
// handed back, however late it arrives; the GUI thread never waits for the screen saver.
class TestIdleInhibitor : public QObject
{
    Q_OBJECT

    QProcess m_bus;
    FakeScreenSaver *m_saver = nullptr;

    // Whatever either side has sent has arrived and been handled: the bus keeps each connection's
    // order, so a round trip from the screen saver, then one from the app, come back after it.
    static void settle()
    {
        const QString bus = u"org.freedesktop.DBus"_s;
        QVERIFY(QDBusConnection(u"fake"_s).interface()->isServiceRegistered(bus).value());
        QVERIFY(QDBusConnection::sessionBus().interface()->isServiceRegistered(bus).value());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_bus.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--print-address=1"_s });
        QVERIFY(m_bus.waitForStarted());
        QTRY_VERIFY(m_bus.canReadLine());
        const QByteArray address = m_bus.readLine().trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        QDBusConnection fake = QDBusConnection::connectToBus(QString::fromUtf8(address), u"fake"_s);
        QVERIFY(fake.isConnected());
        QVERIFY(fake.registerService(u"org.freedesktop.ScreenSaver"_s));
        m_saver = new FakeScreenSaver;
        QVERIFY(fake.registerObject(u"/org/freedesktop/ScreenSaver"_s, m_saver, QDBusConnection::ExportAllSlots));
    }
    void init()
    {
        m_saver->inhibits.clear();
        m_saver->released.clear();
    }
    void cleanupTestCase()
    {
        QDBusConnection::disconnectFromBus(u"fake"_s);
        delete m_saver;
        m_bus.terminate();
        m_bus.waitForFinished();
    }

    void cookieIsHandedBack_data()
    {
        QTest::addColumn<QString>("steps"); // i inhibit, r release, a the screen saver answers, d drop
        QTest::addColumn<int>("inhibits");
        QTest::addColumn<QList<uint>>("released");
        QTest::addRow("released after the answer") << u"iar"_s << 1 << QList<uint> { 7 };
        QTest::addRow("released before the answer") << u"ira"_s << 1 << QList<uint> { 7 };
        QTest::addRow("dropped before the answer") << u"ida"_s << 1 << QList<uint> { 7 };
        QTest::addRow("inhibited again before the answer") << u"iria"_s << 1 << QList<uint> {};
        QTest::addRow("inhibited again, then released") << u"iriar"_s << 1 << QList<uint> { 7 };
        QTest::addRow("inhibited twice") << u"iiar"_s << 1 << QList<uint> { 7 };
    }
    void cookieIsHandedBack()
    {
        QFETCH(QString, steps);
        QFETCH(int, inhibits);
        QFETCH(QList<uint>, released);
        std::unique_ptr<IdleInhibitor> idle = IdleInhibitor::system();
        for (const QChar step : steps) {
            if (step == u'i') {
                idle->inhibit();
            } else if (step == u'r') {
                idle->release();
            } else if (step == u'd') {
                idle.reset();
            } else if (step == u'a') {
                // Inhibit has returned while the screen saver still holds its answer.
                QTRY_VERIFY(!m_saver->inhibits.isEmpty());
                m_saver->answer(7);
                settle();
            }
        }
        settle();
        QTRY_COMPARE(m_saver->released, released);
        QCOMPARE(m_saver->inhibits.size(), inhibits);
        // Nothing of this row reaches the next.
        idle.reset();
        settle();
    }
};

QTEST_GUILESS_MAIN(TestIdleInhibitor)
#include "tst_idleinhibitor.moc"
