/*
 * Binds a small QML object to the AppModel singleton and checks that its text is worked out again
 * when C++ changes the language. Each test function leaves no singleton behind.
 */
#include "appmodeltesting.h"
#include "qmlwarnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>

// Pulls in the statically linked module, so that the import in the test's QML can be resolved.
Q_IMPORT_QML_PLUGIN(Nuvoro_ModelPlugin)

using namespace AppModelTesting;
using namespace Qt::Literals::StringLiterals;

// What QML sees of the app model: the language as a property bindings follow.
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
    // Runs once the test function's own engine is gone, so none of its bindings still refers to
    // the model deleted here.
    void cleanup() { delete AppModel::instance(); }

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
