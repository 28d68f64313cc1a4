#include "guidecache.h"

#include "common/disposal.h"
#include "repository/repository.h"

#include <QPointer>
#include <chrono>
#include <qcoro/qcorotimer.h>

GuideCache::GuideCache(QObject *parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
}

void GuideCache::request(const std::shared_ptr<Repository> &repo, const LiveChannel &channel)
{
    const auto cached = m_programmes.constFind(channel.id);
    if (cached != m_programmes.cend() && !cached->isEmpty() && cached->last().stop > now())
        return;
    if (!repo || m_requested.contains(channel.id))
        return;
    m_requested.insert(channel.id);
    fetch(repo, channel, m_epoch);
}

QCoro::Task<> GuideCache::fetch(std::shared_ptr<Repository> repo, LiveChannel channel, quint64 epoch)
{
    QPointer self(this);
    // The answer always comes after the caller has returned, even when the repository has it
    // at hand, so a row asking while it is being built is never changed under its feet.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    const QList<Programme> list = co_await repo->programmes(channel);
    // A list fetched before the cache was emptied (refresh, change of source) is dropped.
    if (!self || epoch != m_epoch)
        co_return;
    m_requested.remove(channel.id);
    store(channel.id, list);
}

void GuideCache::store(const QString &channelId, const QList<Programme> &list)
{
    const auto it = m_programmes.constFind(channelId);
    if (it != m_programmes.cend() && *it == list)
        return;
    m_programmes.insert(channelId, list);
    Q_EMIT programmesChanged(channelId);
    Q_EMIT guideChanged();
}

void GuideCache::clear()
{
    ++m_epoch;
    m_requested.clear();
    if (m_programmes.isEmpty())
        return;
    Disposal::later(std::exchange(m_programmes, {}));
    Q_EMIT guideChanged();
}

GuideCache::NowNext GuideCache::nowNext(const LiveChannel &channel) const
{
    return nowNext(m_programmes.value(channel.id), now());
}

GuideCache::NowNext GuideCache::nowNext(const QList<Programme> &list, const QDateTime &now)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        const Programme &p = list.at(i);
        if (!(now < p.stop))
            continue;
        if (p.start <= now)
            return { p, i + 1 < list.size() ? std::optional(list.at(i + 1)) : std::nullopt };
        return { std::nullopt, p };
    }
    return {};
}
