#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The language screen's suggestion: the device's first French or English preference ("en" when
// it has neither). That option is outlined and has the focus first; nothing is chosen until the
// user picks one.
class LanguageChoice : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString suggested READ suggested CONSTANT)

public:
    explicit LanguageChoice(QObject *parent = nullptr);

    [[nodiscard]] QString suggested() const { return m_suggested; }

private:
    QString m_suggested;
};
