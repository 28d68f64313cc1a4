#pragma once

#include "catalog/livechannel.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QtQmlIntegration>

class AppModel;

// The rows of the player's channel panel: the request's channels in order, the playing one marked,
// each with the programme on air once its guide is there. Rows change one by one.
class PlayerChannelModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the player")

public:
    enum Role { IdRole = Qt::UserRole + 1, NameRole, LogoRole, NumberRole, CurrentRole, OnAirRole };
    Q_ENUM(Role)

    explicit PlayerChannelModel(AppModel *app, QObject *parent = nullptr);

    void setChannels(const QList<LiveChannel> &channels);
    void setCurrentId(const QString &id);
    [[nodiscard]] const QList<LiveChannel> &list() const { return m_channels; }
    [[nodiscard]] int rowOf(const QString &id) const { return m_rows.value(id, -1); }

    // A row came on screen: its guide is wanted.
    Q_INVOKABLE void requestGuide(int row);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    void programmesArrived(const QString &channelId);
    void changed(int row, const QList<int> &roles);

    AppModel *m_app;
    QList<LiveChannel> m_channels;
    QHash<QString, int> m_rows; // first row of each id
    QString m_currentId;
};
