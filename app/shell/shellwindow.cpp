#include "shellwindow.h"

#include "appmodel.h"
#include "common/memorypolicy.h"
#include "fonts.h"
#include "windowplacement.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>

namespace
{
// Long enough for the closed player's screen to be deleted, its pictures' textures freed by the
// render thread and libVLC's threads to end.
constexpr int releaseDelayMs = 3000;

// A player leaves tens of megabytes free in the arenas of the render and decoder threads, which
// glibc keeps resident (the process grew by about 7 MB with each opening and closing).
void releaseAfterPlayer(QQuickWindow *window)
{
    AppModel *model = AppModel::instance();
    QObject::connect(model, &AppModel::playerChanged, window, [model, window] {
        if (model->playerId().isEmpty())
            // Off the GUI thread: trimming walks every arena, tens of milliseconds after long use.
            QTimer::singleShot(
                releaseDelayMs, window, [] { QThreadPool::globalInstance()->start(&MemoryPolicy::releaseFree); });
    });
}
} // namespace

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
    releaseAfterPlayer(window);
    window->show();
    return window;
}

} // namespace ShellWindow
