#include "qmlwarnings.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QTest>
#include <QThread>
#include <atomic>

using namespace Qt::Literals::StringLiterals;

namespace
{

std::atomic<QtMessageHandler> previous = nullptr;

// Messages from QML that may pass.
constexpr QLatin1StringView allowed[] = {
    // Qt's own notice that a picture did not load; tests serve missing and broken pictures on
    // purpose and assert what is shown instead.
    "QML Image: "_L1,
    "QML QQuickImage*: "_L1, // the same notice where the item is known only by its C++ type
};

// What the engine says about the QML it runs carries no category of its own, so it is known by
// the document and line it names or by its wording.
bool fromQml(const QMessageLogContext &context, const QString &message)
{
    const QByteArrayView category(context.category ? context.category : "");
    if (category == "qml" || category == "js" || category.startsWith("qt.qml"))
        return true;
    static const QRegularExpression located(uR"(\.qml:\d+(:\d+)?:? )"_s);
    if (located.match(message).hasMatch() || QByteArrayView(context.file ? context.file : "").endsWith(".qml"))
        return true;
    constexpr QLatin1StringView wordings[] = {
        "TypeError"_L1,
        "ReferenceError"_L1,
        "is not a function"_L1,
        "Unable to assign"_L1,
        "Binding loop"_L1,
        "Component is not ready"_L1,
        "failed to load component"_L1,
        "is not a type"_L1,
        "is not defined"_L1,
    };
    for (QLatin1StringView wording : wordings) {
        if (message.contains(wording))
            return true;
    }
    return false;
}

bool isAllowed(const QString &message)
{
    for (QLatin1StringView text : allowed) {
        if (message.contains(text))
            return true;
    }
    return false;
}

void fail(const QMessageLogContext &context, const QString &message)
{
    const QByteArray text = "QML warning: " + message.toUtf8();
    const QByteArray file = context.file ? QByteArray(context.file) : QByteArrayLiteral("(qml)");
    const int line = context.line;
    auto report = [text, file, line] {
        if (QTest::currentTestFunction())
            QTest::qFail(text.constData(), file.constData(), line);
    };
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    if (QThread::currentThread() == app->thread())
        report();
    else
        QMetaObject::invokeMethod(app, report, Qt::QueuedConnection);
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (QtMessageHandler next = previous.load())
        next(type, context, message);
    if ((type == QtWarningMsg || type == QtCriticalMsg) && fromQml(context, message) && !isAllowed(message))
        fail(context, message);
}

} // namespace

void QmlWarnings::watch()
{
    const QtMessageHandler before = qInstallMessageHandler(handler);
    if (before != handler)
        previous = before;
}
