// The catalogue queries, the guide cache and the play requests of the app model.
#include "appmodel.h"

#include "catalog/ids.h"
#include "repository/repository.h"
#include "text/tr.h"

QList<Category> AppModel::visible(const QList<Category> &categories) const
{
    if (!m_settings->hideAdult())
        return categories;
    QList<Category> out;
    for (const Category &c : categories) {
        if (!c.isAdult)
            out.append(c);
    }
    return out;
}

QList<LiveChannel> AppModel::visibleChannels(const std::optional<QString> &categoryId) const
{
    if (!m_live)
        return {};
    QSet<QString> hidden;
    if (m_settings->hideAdult()) {
        for (const Category &c : m_live->categories) {
            if (c.isAdult)
                hidden.insert(c.id);
        }
    }
    QList<LiveChannel> out;
    for (const LiveChannel &ch : m_live->channels) {
        if ((!categoryId || ch.categoryId == *categoryId) && !hidden.contains(ch.categoryId))
            out.append(ch);
    }
    return out;
}

std::optional<QString> AppModel::categoryName(const QString &id) const
{
    if (!m_live)
        return std::nullopt;
    if (const auto category = m_live->category(id))
        return category->name;
    return std::nullopt;
}

std::optional<LiveChannel> AppModel::channel(const QString &id) const
{
    const auto it = m_channelIndex.constFind(id);
    if (!m_live || it == m_channelIndex.cend())
        return std::nullopt;
    return m_live->channels.at(*it);
}

QList<LiveChannel> AppModel::channelsOf(const QList<ContentRef> &refs) const
{
    QList<LiveChannel> out;
    for (const ContentRef &ref : refs) {
        if (auto ch = channel(ref.id))
            out.append(std::move(*ch));
    }
    return out;
}

QList<LiveChannel> AppModel::favoriteChannels() const
{
    return channelsOf(m_library->data().favoritesOf(ContentKind::Live));
}

QList<LiveChannel> AppModel::recentChannels() const
{
    return channelsOf(m_library->data().recentLive(12));
}

QString AppModel::liveExtension() const
{
    const QString format = m_settings->liveFormat();
    if (format != QStringLiteral("auto"))
        return format;
    return m_account ? m_account->liveExtension() : QStringLiteral("ts");
}

void AppModel::requestProgrammes(const LiveChannel &channel)
{
    m_guide->request(m_repo, channel);
}

std::optional<QUrl> AppModel::url(const ContentRef &ref) const
{
    if (!m_source)
        return std::nullopt;
    if (ref.url) {
        const QUrl parsed(*ref.url, QUrl::StrictMode);
        if (!parsed.isValid() || parsed.isEmpty())
            return std::nullopt;
        return parsed;
    }
    return xtreamURL(ref);
}

std::optional<QUrl> AppModel::xtreamURL(const ContentRef &ref) const
{
    const XtreamAccount *account = m_source->xtreamAccount();
    const std::optional<QString> n = Ids::numericPart(ref.id);
    if (!account || !n)
        return std::nullopt;
    switch (ref.kind) {
    case ContentKind::Live:
        return account->liveURL(*n, liveExtension());
    case ContentKind::Movie:
        return account->movieURL(*n, ref.ext.value_or(QStringLiteral("mp4")));
    case ContentKind::Episode:
        return account->episodeURL(*n, ref.ext.value_or(QStringLiteral("mkv")));
    case ContentKind::Series:
    case ContentKind::Other:
        break;
    }
    return std::nullopt;
}

std::optional<double> AppModel::resumeAt(const QString &id) const
{
    if (const auto position = m_library->data().resume(id))
        return position->position;
    return std::nullopt;
}

std::optional<PlayItem> AppModel::playItem(const LiveChannel &channel) const
{
    const std::optional<QString> group = categoryName(channel.categoryId);
    const ContentRef ref = channel.ref(group);
    const std::optional<QUrl> address = url(ref);
    if (!address)
        return std::nullopt;
    const std::optional<Programme> onAir = nowNext(channel).now;
    return PlayItem { .ref = ref,
        .url = *address,
        .title = channel.name,
        .subtitle = onAir ? std::optional(onAir->title) : group,
        .artwork = channel.logo,
        .isLive = true,
        .userAgent = channel.userAgent,
        .startAt = std::nullopt };
}

namespace
{

QString addressNotFound()
{
    return T(QStringLiteral("Adresse de lecture introuvable"), QStringLiteral("Playback address not found"));
}

} // namespace

void AppModel::publish(const ContentRef &ref, PlayItem item, QList<LiveChannel> channels,
    std::optional<qsizetype> channelIndex, QList<Episode> episodes, std::optional<Series> series)
{
    m_library->addHistory(ref);
    setPlayer(PlayerRequest { .id = QUuid::createUuid(),
        .item = std::move(item),
        .channels = std::move(channels),
        .channelIndex = channelIndex,
        .episodes = std::move(episodes),
        .series = std::move(series) });
}

void AppModel::play(const LiveChannel &channel, const QList<LiveChannel> &list)
{
    std::optional<PlayItem> item = playItem(channel);
    if (!item) {
        showToast(addressNotFound());
        return;
    }
    std::optional<qsizetype> index;
    for (qsizetype i = 0; i < list.size() && !index; ++i) {
        if (list.at(i).id == channel.id)
            index = i;
    }
    const ContentRef ref = item->ref;
    publish(ref, std::move(*item), list, index, {}, std::nullopt);
}

void AppModel::play(const Movie &movie, const std::optional<QString> &group, bool fromStart)
{
    const ContentRef ref = movie.ref(group);
    const std::optional<QUrl> address = url(ref);
    if (!address) {
        showToast(addressNotFound());
        return;
    }
    PlayItem item { .ref = ref,
        .url = *address,
        .title = movie.name,
        .subtitle = movie.year ? std::optional(QString::number(*movie.year)) : std::nullopt,
        .artwork = movie.poster,
        .isLive = false,
        .userAgent = std::nullopt,
        .startAt = fromStart ? std::nullopt : resumeAt(ref.id) };
    publish(ref, std::move(item), {}, std::nullopt, {}, std::nullopt);
}

void AppModel::play(const Episode &episode, const Series &series, const QList<Episode> &episodes,
    const std::optional<QString> &cover, bool fromStart)
{
    const ContentRef ref = episode.ref(series.seriesId, series.name, cover ? cover : series.cover);
    const std::optional<QUrl> address = url(ref);
    if (!address) {
        showToast(addressNotFound());
        return;
    }
    std::optional<QString> artwork = episode.image;
    if (!artwork)
        artwork = cover ? cover : series.cover;
    PlayItem item { .ref = ref,
        .url = *address,
        .title = series.name,
        .subtitle = Episode::refName(episode.season, episode.number, episode.title),
        .artwork = artwork,
        .isLive = false,
        .userAgent = std::nullopt,
        .startAt = fromStart ? std::nullopt : resumeAt(ref.id) };
    publish(ref, std::move(item), {}, std::nullopt, episodes, series);
}

void AppModel::play(const ContentRef &ref)
{
    if (ref.kind == ContentKind::Live) {
        if (const std::optional<LiveChannel> ch = channel(ref.id)) {
            QList<LiveChannel> list = visibleChannels(ch->categoryId);
            if (list.isEmpty())
                list = { *ch };
            play(*ch, list);
            return;
        }
    }
    const std::optional<QUrl> address = url(ref);
    if (!address) {
        showToast(T(
            QStringLiteral("Ce contenu n'est plus disponible"), QStringLiteral("This content is no longer available")));
        return;
    }
    const bool episode = ref.kind == ContentKind::Episode;
    PlayItem item { .ref = ref,
        .url = *address,
        .title = episode ? ref.seriesName.value_or(ref.name) : ref.name,
        .subtitle = episode ? std::optional(ref.name) : ref.group,
        .artwork = ref.image,
        .isLive = ref.kind == ContentKind::Live,
        .userAgent = ref.userAgent,
        .startAt = resumeAt(ref.id) };
    publish(ref, std::move(item), {}, std::nullopt, {}, std::nullopt);
}

void AppModel::toggleFavorite(const ContentRef &ref)
{
    const bool added = m_library->toggleFavorite(ref);
    showToast(added ? T(QStringLiteral("Ajouté aux favoris"), QStringLiteral("Added to favorites"))
                    : T(QStringLiteral("Retiré des favoris"), QStringLiteral("Removed from favorites")));
}
