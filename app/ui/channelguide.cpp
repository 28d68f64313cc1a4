/*
 * Caches what a channel's row displays and keeps it current from the app model's signals. Setting
 * a model, or the first channel, attaches those signals; a programme change for this channel is
 * read at once, while the other guide updates are gathered into one queued `refresh`. Both
 * `refresh` and `readFavorite` compare fresh values with the cached ones before they signal.
 * Without a channel or a model they fall back to empty values.
 */
#include "channelguide.h"

#include "appmodel.h"
#include "format.h"
#include "kitrules.h"
#include "text/tr.h"

ChannelGuide::ChannelGuide(QObject *parent)
    : QObject(parent)
{
}

AppModel *ChannelGuide::model() const
{
    // Looked up on first use, so a model set beforehand is kept. The QPointer turns null if the
    // model is destroyed, and the next call looks it up again.
    if (!m_model)
        m_model = AppModel::instance();
    return m_model;
}

void ChannelGuide::setModel(AppModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    attach();
    Q_EMIT modelChanged();
}

void ChannelGuide::setChannel(const QVariant &channel)
{
    const LiveChannel value = channel.value<LiveChannel>();
    // Without the `m_hasChannel` test, a first channel equal to a default LiveChannel would be
    // taken for no change.
    if (m_hasChannel && value == m_channel)
        return;
    m_channel = value;
    m_hasChannel = channel.canConvert<LiveChannel>();
    // The connections outlast a change of channel, because their lambda compares with `m_channel`
    // when it runs.
    if (m_connections.isEmpty())
        attach();
    Q_EMIT channelChanged();
    readFavorite();
    refresh();
}

void ChannelGuide::attach()
{
    // The old connections go first; otherwise a replaced model would go on triggering refreshes.
    for (const QMetaObject::Connection &connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    AppModel *app = model();
    if (!app)
        return;
    m_connections.append(connect(app, &AppModel::programmesChanged, this, [this](const QString &id) {
        if (m_hasChannel && id == m_channel.id)
            refresh();
        else
            refreshSoon();
    }));
    m_connections.append(connect(app, &AppModel::libraryChanged, this, [this] {
        readFavorite();
        refreshSoon();
    }));
    for (auto published :
        { &AppModel::guideChanged, &AppModel::liveChanged, &AppModel::settingsChanged, &AppModel::playerChanged })
        m_connections.append(connect(app, published, this, &ChannelGuide::refreshSoon));
    readFavorite();
    refresh();
}

void ChannelGuide::refreshSoon()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(this, &ChannelGuide::refresh, Qt::QueuedConnection);
}

QDateTime ChannelGuide::now() const
{
    if (m_clock)
        return m_clock();
    return model() ? model()->guide()->now() : QDateTime::currentDateTimeUtc();
}

QString ChannelGuide::numberText() const
{
    return KitRules::numberTag(m_channel.num);
}

void ChannelGuide::request()
{
    if (m_hasChannel && model())
        model()->requestProgrammes(m_channel);
}

void ChannelGuide::readFavorite()
{
    const bool favorite = m_hasChannel && model() && model()->library()->data().isFavorite(m_channel.id);
    if (favorite == m_favorite)
        return;
    m_favorite = favorite;
    Q_EMIT favoriteChanged();
}

void ChannelGuide::refresh()
{
    // Cleared on direct calls too, so later changes can queue another refresh even while an
    // earlier one is waiting.
    m_refreshPending = false;
    AppModel::NowNext guide;
    if (m_hasChannel && model())
        guide = model()->nowNext(m_channel);
    const bool hasNow = guide.now.has_value();
    QString nowHour = hasNow ? Format::hour(guide.now->start) : QString();
    QString nowTitle = hasNow ? guide.now->title : QString();
    const double nowProgress = hasNow ? KitRules::programmeProgress(guide.now->start, guide.now->stop, now()) : 0;
    QString nextText = !hasNow && guide.next ? Tr::pick(QStringLiteral("À "), QStringLiteral("At "))
            + Format::hour(guide.next->start) + QStringLiteral(" · ") + guide.next->title
                                             : QString();
    // Progress is compared exactly, so the slightest advance counts as a change.
    if (hasNow == m_hasNow && nowHour == m_nowHour && nowTitle == m_nowTitle && nowProgress == m_nowProgress
        && nextText == m_nextText)
        return;
    // All values are stored before the signal, so its receivers read a consistent set.
    m_hasNow = hasNow;
    m_nowHour = std::move(nowHour);
    m_nowTitle = std::move(nowTitle);
    m_nowProgress = nowProgress;
    m_nextText = std::move(nextText);
    Q_EMIT guideChanged();
}
