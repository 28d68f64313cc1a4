#pragma once

#include <QMetaType>
#include <QString>
#include <QtQmlIntegration>

// An audio or subtitle track as the options menu lists it.
struct MediaTrack {
    Q_GADGET
    QML_VALUE_TYPE(mediaTrack)
    Q_PROPERTY(int id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)

public:
    qint32 id = -1; // the player's track index; negative for the entry that switches the track off
    QString name;

    bool operator==(const MediaTrack &) const = default;
};
