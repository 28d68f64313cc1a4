#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// Draws QML to a picture the way the app draws it: a real window (run under Xvfb with OpenGL so
// shader effects and shadows show), the app's fonts registered and its modules importable.
namespace QmlRender
{
struct Options {
    QSize size { 390, 844 };
    // Extra time after every picture has loaded, for fades and animations to settle.
    int settleMs = 400;
    // Longest wait for pictures still loading.
    int loadTimeoutMs = 10000;
    QStringList importPaths;
};

// The imports a named component needs: the kit and the other modules.
[[nodiscard]] QString standardImports();

// Loads the QML document at `url` (its root an Item or a Window) and returns what it shows;
// an empty image with `error` set when it does not load.
[[nodiscard]] QImage renderUrl(const QUrl &url, const Options &options, QString *error = nullptr);
// The same for QML source text (imports included).
[[nodiscard]] QImage renderSource(const QByteArray &source, const Options &options, QString *error = nullptr);
// QML of one component on the app background, centred: `type` such as "PosterCard" and
// `properties` as QML property lines ("title: \"Dune\"; width: 116").
[[nodiscard]] QByteArray componentPage(const QString &type, const QString &properties);
// Every Text under `item` that is shown, in tree order; none for no item.
[[nodiscard]] QStringList shownTexts(QQuickItem *item);
// Waits until nothing is still being made in the background and `frames` frames have been drawn
// since: every layout, delegate and deferred call asked for before the call is done and shown.
// False when that takes longer than `timeoutMs`.
[[nodiscard]] bool waitUntilDrawn(QQuickWindow *window, int frames = 1, int timeoutMs = 5000);
} // namespace QmlRender
