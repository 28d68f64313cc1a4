#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// Symbols are named as the screens name them ("play.fill", "star.fill"...) and drawn as text in
// the bundled icon font through its ligatures, so they take the text colour.
namespace Symbols
{
// The ligature that draws `name`; empty for a name without a symbol (drawn as nothing, never as
// letters).
[[nodiscard]] QString ligature(const QString &name);
// Whether `name` is drawn as its ligature crossed by a slash.
[[nodiscard]] bool slashed(const QString &name);
// Every mapped name, for the check that each one shapes to a single glyph.
[[nodiscard]] QStringList names();
} // namespace Symbols

class SymbolsQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Symbols)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE [[nodiscard]] QString ligature(const QString &name) const { return Symbols::ligature(name); }
    Q_INVOKABLE [[nodiscard]] bool slashed(const QString &name) const { return Symbols::slashed(name); }
};
