#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// Which detail screen a catalogue value pushed on a tab's stack opens.
class DetailRoute : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // "movie" for a Movie, "series" for a Series, else "".
    Q_INVOKABLE [[nodiscard]] static QString kindOf(const QVariant &item);
};
