#pragma once

#include "catalog/livechannel.h"
#include "catalog/programme.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class Repository;

// The guide of the interface: the programmes of each channel asked for, loaded once per channel
// through the current repository. A row asks for its channel's guide when it appears; the cache
// answers by row (`programmesChanged(id)`) and says when it was emptied (`guideChanged`), so lists
// update rows and never reset.
class GuideCache : public QObject
{
    Q_OBJECT

public:
    struct NowNext {
        std::optional<Programme> now;
        std::optional<Programme> next;
    };

    explicit GuideCache(QObject *parent = nullptr);

    [[nodiscard]] const QHash<QString, QList<Programme>> &programmes() const { return m_programmes; }
    [[nodiscard]] const QSet<QString> &requested() const { return m_requested; }

    // Makes sure the channel's guide is, or is being, loaded through `repo`; the answer always
    // comes after the caller has returned.
    void request(const std::shared_ptr<Repository> &repo, const LiveChannel &channel);
    // Empties the cache; a guide asked for before is dropped when it arrives, and its channel is
    // asked for again when it next appears.
    void clear();
    [[nodiscard]] NowNext nowNext(const LiveChannel &channel) const;
    // The programme on air at `now` and the one after it; the next not yet started during a gap.
    [[nodiscard]] static NowNext nowNext(const QList<Programme> &list, const QDateTime &now);

    [[nodiscard]] QDateTime now() const { return m_clock(); }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

Q_SIGNALS:
    void programmesChanged(const QString &channelId);
    void guideChanged();

private:
    QCoro::Task<> fetch(std::shared_ptr<Repository> repo, LiveChannel channel, quint64 epoch);
    void store(const QString &channelId, const QList<Programme> &list);

    QHash<QString, QList<Programme>> m_programmes;
    QSet<QString> m_requested;
    // Bumped whenever the cache is emptied; a guide fetched before is dropped.
    quint64 m_epoch = 0;
    std::function<QDateTime()> m_clock;
};
