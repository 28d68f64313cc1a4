/*
 * Loads QML into a real window, waits for it to settle and grabs the picture. renderUrl() and
 * renderSource() differ only in where the component comes from; both prepare a fresh engine and
 * hand over to renderComponent(), which accepts an Item or a Window as root. The remaining
 * functions build QML source for a single component, or inspect and wait on a window the caller
 * already has.
 */
#include "qmlrender.h"

#include "fonts.h"
#include "qmlwarnings.h"

#include <QCoreApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <memory>

namespace
{

// True while any picture under `item` is still loading (Image and everything with its status).
bool loading(QQuickItem *item)
{
    // Both properties are required, because an unrelated item may have a status whose value 2
    // means something else.
    const QVariant status = item->property("status");
    const QVariant source = item->property("source");
    if (status.isValid() && source.isValid() && status.toInt() == 2) // Image.Loading
        return true;
    const QVariant pending = item->property("pendingLoad");
    if (pending.isValid() && pending.toBool())
        return true;
    const auto children = item->childItems();
    return std::any_of(children.begin(), children.end(), loading);
}

QImage renderComponent(QQmlEngine &engine, QQmlComponent &component, const QmlRender::Options &options, QString *error)
{
    // A component may load asynchronously, and create() gives null until it is ready. After a
    // timeout, the null check below ends the render.
    QTest::qWaitFor([&] { return !component.isLoading(); }, 5000);
    std::unique_ptr<QObject> object(component.create());
    if (!object) {
        if (error)
            *error = component.errorString();
        return {};
    }
    // Declared after object, so it is destroyed first. An Item root gets only a visual parent from
    // it and stays owned by object, so nothing is deleted twice.
    std::unique_ptr<QQuickWindow> ownWindow;
    auto *window = qobject_cast<QQuickWindow *>(object.get());
    if (!window) {
        auto *item = qobject_cast<QQuickItem *>(object.get());
        if (!item) {
            if (error)
                *error = QStringLiteral("the root object is neither an Item nor a Window");
            return {};
        }
        ownWindow = std::make_unique<QQuickWindow>();
        window = ownWindow.get();
        window->setColor(Qt::black);
        item->setParentItem(window->contentItem());
        item->setSize(options.size);
    }
    window->resize(options.size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        if (error)
            *error = QStringLiteral("the window was never shown");
        return {};
    }
    // Keyboard focus shows only in the active window.
    window->requestActivate();
    // The result is ignored: without activation the picture is still taken, just without visible
    // focus.
    QTest::qWaitForWindowActive(window, 2000);
    // Running out of time is no failure either; pictures still loading are grabbed as they stand.
    QTest::qWaitFor([&] { return !loading(window->contentItem()); }, options.loadTimeoutMs);
    // Fades and animations have no end to wait for; the caller chooses how long they get.
    QTest::qWait(options.settleMs);
    QImage image = window->grabWindow();
    Q_UNUSED(engine);
    return image;
}

void prepare(QQmlEngine &engine, const QmlRender::Options &options)
{
    // Installed before the component is created, so warnings raised while loading are caught too.
    QmlWarnings::watch();
    Fonts::registerAll();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    // addImportPath() puts the new path in front, so the caller's paths are searched before the
    // built-in one, the last of them first.
    for (const QString &path : options.importPaths)
        engine.addImportPath(path);
}

} // namespace

QString QmlRender::standardImports()
{
    return QStringLiteral("import QtQuick\nimport QtQuick.Controls.Basic\nimport Nuvoro.UI\nimport Nuvoro.Model\n"
                          "import Nuvoro.Player\nimport Nuvoro.Screens\n");
}

// The background is declared first and so is painted beneath the component. Both strings are
// inserted as they are, so they must be valid QML.
QByteArray QmlRender::componentPage(const QString &type, const QString &properties)
{
    return (standardImports() + QStringLiteral("Item {\n    AppBackground { anchors.fill: parent }\n    ") + type
        + QStringLiteral(" {\n        anchors.centerIn: parent\n        ") + properties
        + QStringLiteral("\n    }\n}\n"))
        .toUtf8();
}

QImage QmlRender::renderUrl(const QUrl &url, const Options &options, QString *error)
{
    // Declared before the component, so the engine outlives it and the objects made from it.
    QQmlEngine engine;
    prepare(engine, options);
    QQmlComponent component(&engine, url);
    return renderComponent(engine, component, options, error);
}

QImage QmlRender::renderSource(const QByteArray &source, const Options &options, QString *error)
{
    QQmlEngine engine;
    prepare(engine, options);
    QQmlComponent component(&engine);
    // The source has no location of its own; this URL is the base for relative references and the
    // document name in warnings.
    component.setData(source, QUrl(QStringLiteral("qrc:/nuvoro/render/Page.qml")));
    return renderComponent(engine, component, options, error);
}

// A hidden item cuts off its whole subtree. Opacity is not considered, so a fully transparent text
// is still listed.
QStringList QmlRender::shownTexts(QQuickItem *item)
{
    QStringList texts;
    if (!item || !item->isVisible())
        return texts;
    // Matched by class name, which also covers types derived from Text.
    if (item->inherits("QQuickText"))
        texts.append(item->property("text").toString());
    for (QQuickItem *c : item->childItems())
        texts += shownTexts(c);
    return texts;
}

bool QmlRender::waitUntilDrawn(QQuickWindow *window, int frames, int timeoutMs)
{
    const QQmlIncubationController *incubation = window->incubationController();
    if (!QTest::qWaitFor([&] { return !incubation || incubation->incubatingObjectCount() == 0; }, timeoutMs))
        return false;
    // Frames may be drawn on the render thread: counted on this one, by a receiver whose going
    // away drops the counts still queued.
    int drawn = 0;
    QObject counter;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &counter, [&] { ++drawn; }, Qt::QueuedConnection);
    // Each frame is awaited before the next is requested: for two frames, drawn must reach 1 and
    // then 2. Each of these waits gets the full timeoutMs.
    for (int i = 0; i < frames; ++i) {
        // An idle window draws nothing by itself, so a frame has to be requested.
        window->update();
        if (!QTest::qWaitFor([&] { return drawn > i; }, timeoutMs))
            return false;
    }
    return true;
}
