#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The horizontal size class of the window: compact below 600 points of width, else regular.
// Screens ask it with their window's width (`SizeClass.isCompact(Window.width)`).
class SizeClass : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    enum class Kind { Compact, Regular };
    Q_ENUM(Kind)

    static constexpr double compactBelow = 600;

    [[nodiscard]] static Kind of(double width);
    Q_INVOKABLE static bool isCompact(double width);
    // The class of a width, for QML.
    Q_INVOKABLE static SizeClass::Kind kindOf(double width) { return of(width); }
};
