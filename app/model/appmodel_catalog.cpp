// The catalogue queries, the guide cache and the play requests of the app model.
#include "appmodel.h"

#include "playitems.h"
#include "repository/repository.h"
#include "text/tr.h"

QList<Category> AppModel::visible(const QList<Category> &categories) const
{
    // With the setting off, the list is returned as it came, sharing its data instead of copying
    // the elements.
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
    // Filled from the catalogue's own categories, so a channel whose category is not listed there
    // counts as visible.
    QSet<QString> hidden;
    if (m_settings->hideAdult()) {
        for (const Category &c : m_live->categories) {
            if (c.isAdult)
                hidden.insert(c.id);
        }
    }
    QList<LiveChannel> out;
    for (const LiveChannel &ch : m_live->channels) {
        // Without a category id the first test passes for each channel. Asking for a hidden
        // category by its id gives an empty list, which `play` for a stored reference has to
        // handle.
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
    // `setLive` builds the index from the same list it stores, so a position found here is in
    // range. With duplicate ids it leads to the first channel.
    const auto it = m_channelIndex.constFind(id);
    if (!m_live || it == m_channelIndex.cend())
        return std::nullopt;
    return m_live->channels.at(*it);
}

// Each id goes through the index, so the cost grows with the references and not with the size of
// the catalogue.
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
    // A fixed format wins over the account. With `auto`, the account decides, and without an
    // account the answer is `ts`.
    const QString format = m_settings->liveFormat();
    if (format != QStringLiteral("auto"))
        return format;
    return m_account ? m_account->liveExtension() : QStringLiteral("ts");
}

void AppModel::requestProgrammes(const LiveChannel &channel)
{
    // `m_repo` is null while no source is in use, and it is passed on as it is.
    m_guide->request(m_repo, channel);
}

std::optional<QUrl> AppModel::url(const ContentRef &ref) const
{
    // Passes on the source in use, which may be absent, and the current extension. The result can
    // be empty, so callers test it before using the address.
    return PlayItems::url(ref, m_source, liveExtension());
}

std::optional<double> AppModel::resumeAt(const QString &id) const
{
    if (const auto position = m_library->data().resume(id))
        return position->position;
    return std::nullopt;
}

std::optional<PlayItem> AppModel::playItem(const LiveChannel &channel) const
{
    const ContentRef ref = channel.ref(categoryName(channel.categoryId));
    const std::optional<QUrl> address = url(ref);
    if (!address)
        return std::nullopt;
    // The title is taken once, when the item is made; the item does not follow the guide
    // afterwards.
    const std::optional<Programme> onAir = nowNext(channel).now;
    return PlayItems::channel(channel, ref, *address, onAir ? std::optional(onAir->title) : std::nullopt);
}

namespace
{

QString addressNotFound()
{
    return Tr::pick(QStringLiteral("Adresse de lecture introuvable"), QStringLiteral("Playback address not found"));
}

} // namespace

// The `play` functions end here once they have an address, so a failed lookup adds nothing to the
// history and leaves the current player alone. The new id makes replaying the same content a new
// request.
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
        showToast(addressNotFound(), ToastKind::Failure);
        return;
    }
    std::optional<qsizetype> index;
    // Stops at the first match: for ids 7, 9, 4 and channel 9 the index is 1. It stays empty when
    // the channel is not in the list.
    for (qsizetype i = 0; i < list.size() && !index; ++i) {
        if (list.at(i).id == channel.id)
            index = i;
    }
    // Copied before the item is moved. Passing `item->ref` itself would give `publish` a reference
    // into an object already moved from.
    const ContentRef ref = item->ref;
    publish(ref, std::move(*item), list, index, {}, std::nullopt);
}

void AppModel::play(const Movie &movie, const std::optional<QString> &group, bool fromStart)
{
    const ContentRef ref = movie.ref(group);
    const std::optional<QUrl> address = url(ref);
    if (!address) {
        showToast(addressNotFound(), ToastKind::Failure);
        return;
    }
    // `fromStart` leaves the stored position unread for this request; it does not erase it from
    // the library.
    PlayItem item = PlayItems::movie(movie, ref, *address, fromStart ? std::nullopt : resumeAt(ref.id));
    publish(ref, std::move(item), {}, std::nullopt, {}, std::nullopt);
}

void AppModel::play(const Episode &episode, const Series &series, const QList<Episode> &episodes,
    const std::optional<QString> &cover, bool fromStart)
{
    // The reference falls back to the cover of the series when none is given, while the item below
    // receives `cover` as passed.
    const ContentRef ref = episode.ref(series.seriesId, series.name, cover ? cover : series.cover);
    const std::optional<QUrl> address = url(ref);
    if (!address) {
        showToast(addressNotFound(), ToastKind::Failure);
        return;
    }
    PlayItem item
        = PlayItems::episode(episode, series, cover, ref, *address, fromStart ? std::nullopt : resumeAt(ref.id));
    publish(ref, std::move(item), {}, std::nullopt, episodes, series);
}

void AppModel::play(const ContentRef &ref)
{
    // A live reference found in the catalogue is played with the visible channels of its category.
    // One that is no longer there goes on below and is played alone, if it still has an address.
    if (ref.kind == ContentKind::Live) {
        if (const std::optional<LiveChannel> ch = channel(ref.id)) {
            QList<LiveChannel> list = visibleChannels(ch->categoryId);
            // The list is empty when the channel's category is hidden. The channel then becomes
            // its own list, with index 0.
            if (list.isEmpty())
                list = { *ch };
            play(*ch, list);
            return;
        }
    }
    const std::optional<QUrl> address = url(ref);
    if (!address) {
        showToast(Tr::pick(QStringLiteral("Ce contenu n'est plus disponible"),
                      QStringLiteral("This content is no longer available")),
            ToastKind::Failure);
        return;
    }
    // There is no `fromStart` here: a stored position is used whenever the library has one.
    PlayItem item = PlayItems::stored(ref, *address, resumeAt(ref.id));
    publish(ref, std::move(item), {}, std::nullopt, {}, std::nullopt);
}

void AppModel::toggleFavorite(const ContentRef &ref)
{
    // The store returns the state after the toggle, which chooses the message.
    const bool added = m_library->toggleFavorite(ref);
    showToast(added ? Tr::pick(QStringLiteral("Ajouté aux favoris"), QStringLiteral("Added to favorites"))
                    : Tr::pick(QStringLiteral("Retiré des favoris"), QStringLiteral("Removed from favorites")));
}
