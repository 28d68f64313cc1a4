/*
 * Sets the process up in a fixed order, then loads the window and runs the event loop; a window
 * that fails to load ends the program with code 1.
 */
#include "common/memorypolicy.h"
#include "lang.h"
#include "lifecyclesaves.h"
#include "quitonsignal.h"
#include "shellwindow.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

// Statically linked QML plugins must be imported by name, or the engine can't find their modules.
Q_IMPORT_QML_PLUGIN(Nuvoro_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_ScreensPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_ModelPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_PlayerPlugin)
Q_IMPORT_QML_PLUGIN(Nuvoro_UIPlugin)

int main(int argc, char *argv[])
{
    MemoryPolicy::apply();
    QGuiApplication app(argc, argv);
    // QSettings and QStandardPaths build their default locations from these names, so they are set
    // early.
    QGuiApplication::setOrganizationName(QStringLiteral("Nuvoro"));
    QGuiApplication::setApplicationName(QStringLiteral("Nuvoro"));

    // The language comes first: every text built from here on, the app model's included, reads it.
    Lang::use(Lang::chosen().value_or(Lang::device()));
    ShellWindow::prepare();

    new LifecycleSaves(&app);
    QuitOnSignal::install(&app);
    QQmlApplicationEngine engine;
    if (!ShellWindow::load(engine))
        return 1;
    return QGuiApplication::exec();
}
