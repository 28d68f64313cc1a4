#pragma once

class QQmlApplicationEngine;
class QQuickWindow;

// Puts the app's one window on screen: the look set before any QML is built, then the root
// view loaded, placed where it was last time and shown.
namespace ShellWindow
{
// The controls' style and the app's fonts; before the first QML engine exists.
void prepare();
// Loads the root view into `engine`; null when it cannot be loaded.
QQuickWindow *load(QQmlApplicationEngine &engine);
} // namespace ShellWindow
