/*
 * Builds stream addresses and player items from catalogue entries, without keeping any state. A
 * caller first gets an address from url, which may find none, then passes it with the reference to
 * the builder for that kind of item; stored works from the reference alone when the catalogue
 * entry is not at hand.
 */
#include "playitems.h"

#include "catalog/ids.h"

namespace
{

// Needs both an Xtream account and a numeric part in the id. Series and Other have no stream of
// their own and give nullopt.
std::optional<QUrl> xtreamURL(const ContentRef &ref, const Source &source, const QString &liveExtension)
{
    const XtreamAccount *account = source.xtreamAccount();
    const std::optional<QString> n = Ids::numericPart(ref.id);
    if (!account || !n)
        return std::nullopt;
    switch (ref.kind) {
    case ContentKind::Live:
        return account->liveURL(*n, liveExtension);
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

} // namespace

namespace PlayItems
{

std::optional<QUrl> url(const ContentRef &ref, const std::optional<Source> &source, const QString &liveExtension)
{
    // Without a source even a reference carrying its own address gives nothing.
    if (!source)
        return std::nullopt;
    // An address of its own is final: if it does not parse strictly, the result is nullopt, with
    // no fallback to the account.
    if (ref.url) {
        const QUrl parsed(*ref.url, QUrl::StrictMode);
        if (!parsed.isValid() || parsed.isEmpty())
            return std::nullopt;
        return parsed;
    }
    return xtreamURL(ref, *source, liveExtension);
}

PlayItem channel(
    const LiveChannel &channel, const ContentRef &ref, const QUrl &address, const std::optional<QString> &onAir)
{
    // Without a programme on air the group becomes the subtitle, and that may be absent too.
    return PlayItem { .ref = ref,
        .url = address,
        .title = channel.name,
        .subtitle = onAir ? onAir : ref.group,
        .artwork = channel.logo,
        .isLive = true,
        .userAgent = channel.userAgent,
        .startAt = std::nullopt };
}

PlayItem movie(const Movie &movie, const ContentRef &ref, const QUrl &address, std::optional<double> startAt)
{
    return PlayItem { .ref = ref,
        .url = address,
        .title = movie.name,
        .subtitle = movie.year ? std::optional(QString::number(*movie.year)) : std::nullopt,
        .artwork = movie.poster,
        .isLive = false,
        .userAgent = std::nullopt,
        .startAt = startAt };
}

PlayItem episode(const Episode &episode, const Series &series, const std::optional<QString> &cover,
    const ContentRef &ref, const QUrl &address, std::optional<double> startAt)
{
    // The episode's image comes first, then the given cover, then the series' own; all three may
    // be absent.
    std::optional<QString> artwork = episode.image;
    if (!artwork)
        artwork = cover ? cover : series.cover;
    return PlayItem { .ref = ref,
        .url = address,
        .title = series.name,
        .subtitle = Episode::refName(episode.season, episode.number, episode.title),
        .artwork = artwork,
        .isLive = false,
        .userAgent = std::nullopt,
        .startAt = startAt };
}

PlayItem stored(const ContentRef &ref, const QUrl &address, std::optional<double> startAt)
{
    // For an episode ref.name is the subtitle under the series name; if no series name was kept,
    // ref.name fills both.
    const bool episode = ref.kind == ContentKind::Episode;
    return PlayItem { .ref = ref,
        .url = address,
        .title = episode ? ref.seriesName.value_or(ref.name) : ref.name,
        .subtitle = episode ? std::optional(ref.name) : ref.group,
        .artwork = ref.image,
        .isLive = ref.kind == ContentKind::Live,
        .userAgent = ref.userAgent,
        .startAt = startAt };
}

} // namespace PlayItems
