#include "channelguide.h"

#include "appmodel.h"
#include "format.h"
#include "kitrules.h"
#include "text/tr.h"

ChannelGuide::ChannelGuide(QObject *parent)
    : QObject(parent)
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
}

AppModel *ChannelGuide::model() const
{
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
    if (m_hasChannel && value == m_channel)
        return;
    m_channel = value;
    m_hasChannel = channel.canConvert<LiveChannel>();
    if (!m_programmes)
        attach();
    Q_EMIT channelChanged();
    readFavorite();
    refresh();
}

void ChannelGuide::attach()
{
    disconnect(m_programmes);
    disconnect(m_library);
    AppModel *app = model();
    if (!app)
        return;
    m_programmes = connect(app, &AppModel::programmesChanged, this, [this](const QString &id) {
        if (m_hasChannel && id == m_channel.id)
            refresh();
    });
    m_library = connect(app, &AppModel::libraryChanged, this, &ChannelGuide::readFavorite);
    readFavorite();
    refresh();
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
    AppModel::NowNext guide;
    if (m_hasChannel && model())
        guide = model()->nowNext(m_channel);
    m_hasNow = guide.now.has_value();
    m_nowHour = m_hasNow ? Format::hour(guide.now->start) : QString();
    m_nowTitle = m_hasNow ? guide.now->title : QString();
    m_nowProgress = m_hasNow ? KitRules::programmeProgress(guide.now->start, guide.now->stop, m_clock()) : 0;
    m_nextText = !m_hasNow && guide.next ? Tr::pick(QStringLiteral("À "), QStringLiteral("At "))
            + Format::hour(guide.next->start) + QStringLiteral(" · ") + guide.next->title
                                         : QString();
    Q_EMIT guideChanged();
}
