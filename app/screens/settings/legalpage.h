#pragma once

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The legal page's title and blocks ({title, body}) for QML, in the language it is given.
class LegalPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool english READ english WRITE setEnglish NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QVariantList blocks READ blocks NOTIFY changed)

public:
    using QObject::QObject;

    [[nodiscard]] bool english() const { return m_english; }
    void setEnglish(bool english);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QVariantList blocks() const;

Q_SIGNALS:
    void changed();

private:
    bool m_english = false;
};
