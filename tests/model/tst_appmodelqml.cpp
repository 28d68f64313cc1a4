#include "appmodeltesting.h"
#include "qmlwarnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Nuvoro_ModelPlugin)

using namespace AppModelTesting;
using namespace Qt::Literals::StringLiterals;

// What QML sees of the app model: its asynchronous operations as tasks with `then`, and the
// language as a property bindings follow.
class TestAppModelQml : public QObject
{
    Q_OBJECT

    Environment m_env;

    static std::unique_ptr<QObject> make(QQmlEngine &engine, const QByteArray &body)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQml\nimport Nuvoro.Model\nQtObject {\n" + body + "\n}", QUrl());
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning() << component.errors();
        return object;
    }

private Q_SLOTS:
    void initTestCase() { QmlWarnings::watch(); }
    void init() { m_env.reset(); }
    void cleanup() { delete AppModel::instance(); }

    void connectSourceGivesItsOutcome_data()
    {
        QTest::addColumn<QString>("source"); // "demo", "refused" (an account the panel refuses), else not a source
        QTest::addColumn<QString>("outcome");
        QTest::addRow("demo") << u"demo"_s << QString();
        QTest::addRow("refused account") << u"refused"_s << u"refused"_s;
        QTest::addRow("not a source") << u"text"_s << u"bad address"_s;
    }
    void connectSourceGivesItsOutcome()
    {
        QFETCH(QString, source);
        QFETCH(QString, outcome);
        // The texts in the language the test set up.
        if (outcome == u"refused"_s)
            outcome = NuvoError::authRefused().description();
        else if (outcome == u"bad address"_s)
            outcome = NuvoError::badAddress().description();
        XtreamServer refusing(accountReply("0"));
        const QVariant given = source == u"demo"_s ? QVariant::fromValue(Source::demo())
            : source == u"refused"_s               ? QVariant::fromValue(refusing.source())
                                                   : QVariant(source);
        QQmlEngine engine;
        QCoro::waitFor(AppModel::instance()->start());
        const auto object = make(engine,
            "property var source\nproperty var outcome\n"
            "function go() { AppModel.connectSource(source).then(function (text) { outcome = text }) }");
        QVERIFY(object);
        object->setProperty("source", given);
        QMetaObject::invokeMethod(object.get(), "go");
        QTRY_VERIFY(object->property("outcome").isValid());
        QCOMPARE(object->property("outcome").toString(), outcome);
        QCOMPARE(
            AppModel::instance()->phase(), outcome.isEmpty() ? AppModel::Phase::Ready : AppModel::Phase::NeedsSetup);
    }

    void operationsWithoutOutcome()
    {
        QQmlEngine engine;
        const auto object = make(engine,
            "property int ended: 0\n"
            "function go() { AppModel.launch().then(function () { ended++;"
            " AppModel.reloadLive(true).then(function () { ended++ });"
            " AppModel.refreshLists().then(function () { ended++ });"
            " AppModel.updateAccount().then(function () { ended++ }) }) }");
        QVERIFY(object);
        QMetaObject::invokeMethod(object.get(), "go");
        QTRY_COMPARE(object->property("ended").toInt(), 4);
        QCOMPARE(AppModel::instance()->phase(), AppModel::Phase::NeedsSetup);
    }

    void languageIsBound()
    {
        QQmlEngine engine;
        const auto object
            = make(engine, "property string shown: AppModel.language === \"fr\" ? \"Bonjour\" : \"Hello\"");
        QVERIFY(object);
        QCOMPARE(object->property("shown").toString(), u"Hello"_s);
        AppModel::instance()->changeLanguage(u"fr"_s);
        QCOMPARE(object->property("shown").toString(), u"Bonjour"_s);
    }
};

QTEST_GUILESS_MAIN(TestAppModelQml)
#include "tst_appmodelqml.moc"
