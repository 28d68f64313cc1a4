#pragma once

#include "catalog/livechannel.h"
#include "rowlistmodel.h"

#include <QPointer>
#include <QSet>
#include <optional>

class AppModel;

// A list of live channels (a group of the live catalogue, the favourites...) for a screen, with
// each channel's favourite mark and its programme on air and next. The screen's controller sets
// the channels; a guide arrival, a favourite toggled or a new list changes only the rows concerned.
// A row asks for its guide through `requestProgrammes` when it appears.
class ChannelListModel : public RowListModel
{
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role {
        ChannelRole = Qt::UserRole + 1, // the LiveChannel, for C++ invokables
        IdRole,
        NameRole,
        LogoRole, // empty without a logo
        NumberRole,
        BadgesRole,
        FavoriteRole,
        NowTitleRole, // empty without a programme on air
        NowStartRole,
        NowStopRole,
        NextTitleRole,
    };
    Q_ENUM(Role)

    // Over the app's one app model.
    explicit ChannelListModel(QObject *parent = nullptr);
    explicit ChannelListModel(AppModel *app, QObject *parent = nullptr);

    void setChannels(QList<LiveChannel> channels);
    [[nodiscard]] const QList<LiveChannel> &channels() const { return m_channels; }
    [[nodiscard]] std::optional<LiveChannel> channelAt(int row) const;
    // The first row of that channel, -1 when absent.
    Q_INVOKABLE int indexOf(const QString &id) const;
    Q_INVOKABLE void requestProgrammes(int row);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    void readFavorites();

    QPointer<AppModel> m_app;
    QList<LiveChannel> m_channels;
    QSet<QString> m_favorites;
};
