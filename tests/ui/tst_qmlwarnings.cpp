/*
 * Runs small QML bodies under the installed guard and checks which of them make a test function
 * fail. The guard is set up once, before any row; each row then wraps its body in an Item, creates
 * it and lets pending events run. Rows that should warn are marked as expected failures, so the
 * suite passes only when the guard really trips.
 */
#include "qmlwarnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The guard every QML-loading test runs under: QML that warns fails the test function it runs in.
class TestQmlWarnings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QmlWarnings::watch(); }

    void warningFailsTheTest_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fails");
        QTest::addRow("type error") << "Component.onCompleted: { const o = null; o.x = 1 }"_ba << true;
        QTest::addRow("reference error") << "width: noSuchName"_ba << true;
        QTest::addRow("not a function") << "property var f: 1\nComponent.onCompleted: f()"_ba << true;
        QTest::addRow("unable to assign") << "property int n: \"x\" + n2\nproperty string n2: \"y\""_ba << true;
        QTest::addRow("binding loop") << "width: height\nheight: width + 1"_ba << true;
        QTest::addRow("console error") << "Component.onCompleted: console.error(\"broken\")"_ba << true;
        QTest::addRow("failed picture") << "Image { source: \"file:///nonexistent/none.png\" }"_ba << false;
        QTest::addRow("quiet") << "width: 10"_ba << false;
    }
    void warningFailsTheTest()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, fails);
        // Must come before create(), where bindings and onCompleted handlers run and warn. If the
        // guard stayed silent, QVERIFY(object) would succeed while a failure is expected, and Qt
        // Test reports that as an unexpected pass.
        if (fails)
            QEXPECT_FAIL("", "the QML warns", Continue);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nItem {\n" + body + "\n}\n", QUrl(u"file:///guard/Guard.qml"_s));
        std::unique_ptr<QObject> object(component.create());
        QVERIFY(object);
        // A picture's failure is told once its load has ended.
        for (const QObject *child : object->findChildren<QObject *>()) {
            if (child->property("source").isValid())
                QTRY_COMPARE(child->property("status").toInt(), 3); // Image.Error
        }
        // Delivers what is still queued, so a late warning counts against this row.
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestQmlWarnings)
#include "tst_qmlwarnings.moc"
