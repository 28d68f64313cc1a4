#include "shellwindow.h"

#include "fonts.h"
#include "windowplacement.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace ShellWindow
{

void prepare()
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    // A face that does not load falls back to the system font at the stated weight.
    Fonts::registerAll();
}

QQuickWindow *load(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Nuvoro/Shell/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!window)
        return nullptr;
    WindowPlacement::restore(window);
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, [window] { WindowPlacement::remember(window); });
    window->show();
    return window;
}

} // namespace ShellWindow
