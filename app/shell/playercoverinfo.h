#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class AppModel;

// What the stand-in player cover shows of the pending play request.
class PlayerCoverInfo : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Empty while no player is requested.
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)

public:
    explicit PlayerCoverInfo(QObject *parent = nullptr);

    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;

    // Closes the player by clearing the request.
    Q_INVOKABLE void close();

Q_SIGNALS:
    void changed();

private:
    AppModel *m_model = nullptr;
};
