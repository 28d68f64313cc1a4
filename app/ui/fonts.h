#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The app's text faces (Sora, Manrope) and its symbol font, bundled in the resources.
namespace Fonts
{
// Registers every bundled face with the font database. Call once before the first window
// (main.cpp and tests); later calls do nothing. False when a face could not be loaded (its
// requests then fall back to the system font at the stated weight).
bool registerAll();

// A face by its published name ("Sora-Bold", "Sora-SemiBold", "Manrope-Bold",
// "Manrope-SemiBold", "Manrope-Medium", "Manrope-Regular") at a size in logical pixels.
[[nodiscard]] QFont face(const QString &name, qreal pixelSize, qreal letterSpacing = 0);

// The family of the symbol font; empty when it is not registered.
[[nodiscard]] QString symbolFamily();
} // namespace Fonts

// QML face of `Fonts`: `font: Fonts.face("Manrope-Bold", 11)`.
class FontsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Fonts)
    QML_SINGLETON
    Q_PROPERTY(QString symbolFamily READ symbolFamily CONSTANT)

public:
    using QObject::QObject;
    Q_INVOKABLE [[nodiscard]] QFont face(const QString &name, qreal pixelSize, qreal letterSpacing = 0) const
    {
        return Fonts::face(name, pixelSize, letterSpacing);
    }
    [[nodiscard]] QString symbolFamily() const { return Fonts::symbolFamily(); }
};
