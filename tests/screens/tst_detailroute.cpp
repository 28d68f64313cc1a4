/*
 * Checks which values have a detail screen and that opening one pushes the right page. Both tests
 * share the rows of kindOf_data(): a movie and a series have a kind, while a channel, a text and
 * an empty value give an empty string. open() builds a small StackView in QML, calls open on its
 * DetailDestinations and compares the result with the kind.
 */
#include "demo/demo.h"
#include "detailroute.h"
#include "qmlwarnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Refers to the plugin by name so that a static build links it in; otherwise the import in the QML
// below could fail.
Q_IMPORT_QML_PLUGIN(Nuvoro_ScreensPlugin)

using namespace Qt::Literals::StringLiterals;

class TestDetailRoute : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QmlWarnings::watch(); }
    void kindOf_data()
    {
        QTest::addColumn<QVariant>("item");
        QTest::addColumn<QString>("kind");
        QTest::addRow("movie") << QVariant::fromValue(Demo::movies().first()) << u"movie"_s;
        QTest::addRow("series") << QVariant::fromValue(Demo::series().first()) << u"series"_s;
        QTest::addRow("channel") << QVariant::fromValue(Demo::channels().first()) << QString();
        QTest::addRow("text") << QVariant(u"vod:1"_s) << QString();
        QTest::addRow("nothing") << QVariant() << QString();
    }
    void kindOf()
    {
        QFETCH(QVariant, item);
        QFETCH(QString, kind);
        QCOMPARE(DetailRoute::kindOf(item), kind);
    }

    // A card's value pushed through the destinations opens its detail screen with that value.
    void open_data() { kindOf_data(); }
    void open()
    {
        QFETCH(QVariant, item);
        QFETCH(QString, kind);
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport QtQuick.Controls\nimport Nuvoro.Screens\n"
                          "StackView { width: 400; height: 400; property DetailDestinations details: "
                          "DetailDestinations {} }",
            QUrl());
        std::unique_ptr<QObject> stack(component.create());
        QVERIFY2(stack, qPrintable(component.errorString()));
        auto *details = stack->property("details").value<QObject *>();
        QVariant opened;
        // The QML function takes and returns untyped values, so each argument and the result must
        // be passed as QVariant for the call to match.
        QVERIFY(QMetaObject::invokeMethod(details, "open", Q_RETURN_ARG(QVariant, opened),
            Q_ARG(QVariant, QVariant::fromValue(stack.get())), Q_ARG(QVariant, item)));
        QCOMPARE(opened.toBool(), !kind.isEmpty());
        // The StackView starts empty, so a refused value must leave its depth at 0.
        QCOMPARE(stack->property("depth").toInt(), kind.isEmpty() ? 0 : 1);
        if (kind.isEmpty())
            return;
        auto *page = stack->property("currentItem").value<QQuickItem *>();
        QVERIFY(page);
        // The kind doubles as the name of the page's property: a movie page holds the value in
        // "movie", a series page in "series".
        QCOMPARE(page->property(kind.toUtf8()), item);
    }
};

QTEST_MAIN(TestDetailRoute)
#include "tst_detailroute.moc"
