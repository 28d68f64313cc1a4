#pragma once

#include "catalog/episode.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class AppModel;

// The episodes of one season as rows; the rows' texts follow the library (a saved position or a
// watched mark redraws them without rebuilding the list).
class EpisodeListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the series detail screen's controller")

public:
    enum Role {
        EpisodeRole = Qt::UserRole + 1,
        IdRole,
        CodeRole,
        TitleRole,
        ImageRole,
        WatchedRole,
        DurationRole,
        DetailRole,
        ProgressRole,
        HasResumeRole,
        DetailIsPlotRole,
    };

    explicit EpisodeListModel(AppModel *app, QObject *parent = nullptr);

    void setEpisodes(const QList<Episode> &episodes, const std::optional<QString> &fallbackImage);
    [[nodiscard]] const QList<Episode> &episodes() const { return m_episodes; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    QPointer<AppModel> m_app;
    QList<Episode> m_episodes;
    std::optional<QString> m_fallbackImage;
};
