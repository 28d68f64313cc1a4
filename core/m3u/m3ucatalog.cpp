/*
 * Turns playlist text into a catalogue in two stages. Text in memory is split into pieces that are
 * read on the thread pool, where prepare makes an entry a channel, a movie or an episode; build
 * then places the prepared entries in order on one thread. Downloaded bytes go through M3UStream
 * instead. details works on a finished series and regroups its episodes by season.
 */
#include "m3u.h"
#include "m3ubuild.h"
#include "m3ulines.h"
#include "m3upieces.h"
#include "m3ustream.h"
#include "m3utext.h"

#include "common/parallel.h"

#include "catalog/ids.h"
#include "text/sharedtext.h"
#include "text/texttools.h"

#include <algorithm>
#include <vector>

using namespace M3UText;
using namespace M3UBuild;

namespace
{

// The extension rule, sharing the string of the previous item when it is the same.
const QString &extensionOf(const M3UEntry &entry, const QString &fallback, QString &last)
{
    const std::optional<QStringView> ext = extensionView(entry.url);
    if (!ext)
        return fallback;
    // Assigning a QString shares its characters, so a row of "mkv" items keeps one string. An
    // address without an extension leaves last as it was.
    if (*ext != last)
        last = ext->toString();
    return last;
}

LiveChannel liveChannel(const M3UEntry &entry, QString &&id)
{
    TextTools::CleanChannel clean = TextTools::cleanChannel(entry.name);
    LiveChannel c;
    c.id = std::move(id);
    c.name = SharedText::within(entry.name, std::move(clean.name));
    c.rawName = entry.name;
    c.badges = std::move(clean.badges);
    c.logo = entry.logo;
    c.categoryId = entry.group;
    c.tvgId = entry.tvgId;
    c.num = entry.num;
    c.url = entry.url;
    c.userAgent = entry.userAgent;
    return c;
}

Movie movie(const M3UEntry &entry, QString &&id, QString &lastExt)
{
    TextTools::CleanTitle clean = TextTools::cleanTitle(entry.name);
    Movie m;
    // Read before the id is moved away on the next line.
    m.streamId = Ids::numericPart(id);
    m.id = std::move(id);
    m.name = SharedText::within(entry.name, std::move(clean.name));
    m.rawName = entry.name;
    m.year = clean.year;
    m.badges = std::move(clean.badges);
    m.poster = entry.logo;
    static const QString movieDefault = QStringLiteral("mp4");
    m.ext = extensionOf(entry, movieDefault, lastExt);
    m.categoryId = entry.group;
    m.url = entry.url;
    return m;
}

PreparedEpisode episode(
    const M3UEntry &entry, QString &&id, std::optional<M3U::EpisodeMarker> &&marker, QString &lastExt)
{
    PreparedEpisode p;
    Episode &e = p.episode;
    // An id without a numeric part serves whole. This reads id, so it comes before the move.
    e.episodeId = Ids::numericPart(id).value_or(id);
    e.id = std::move(id);
    static const QString episodeDefault = QStringLiteral("mkv");
    e.ext = extensionOf(entry, episodeDefault, lastExt);
    e.image = entry.logo;
    e.url = entry.url;
    // Without a marker, season, number and title are left to Builder::addEpisode, which fills them
    // from the episode's place in its series.
    if (marker) {
        e.season = marker->season;
        e.number = marker->episode;
        e.title = marker->title ? *marker->title : episodeTitle(e.number);
    }
    p.marker = std::move(marker);
    p.logo = entry.logo;
    p.group = entry.group;
    return p;
}

} // namespace

// The per-entry work, which needs nothing of the other entries.
Prepared M3UBuild::prepare(const M3UEntry &entry, QString &lastExt)
{
    QString id = Ids::fromURL(entry.url);
    Prepared p;
    // Hashed before the id moves into the item. The id comes from the address, so a later entry
    // with the same address has the same id and is dropped by Builder::add.
    p.idHash = qHash(id);
    switch (addressKind(entry.url)) {
    case AddressKind::Series:
        // The address alone settles this case: a name without a marker still makes an episode,
        // with an empty marker.
        p.item = episode(entry, std::move(id), M3U::episodeMarker(entry.name), lastExt);
        break;
    case AddressKind::Movie:
        p.item = movie(entry, std::move(id), lastExt);
        break;
    case AddressKind::VideoFile:
        // Here the name decides: "Show S01E02" becomes an episode and a name without such a marker
        // a movie.
        if (auto marker = M3U::episodeMarker(entry.name))
            p.item = episode(entry, std::move(id), std::move(marker), lastExt);
        else
            p.item = movie(entry, std::move(id), lastExt);
        break;
    case AddressKind::Other:
        p.item = liveChannel(entry, std::move(id));
        break;
    }
    return p;
}

namespace
{

// Entries of the pieces prepared in parallel, then placed in playlist order.
M3UCatalog build(const M3UPieces::Pieces &pieces)
{
    const qsizetype count = qsizetype(pieces.pieces.size());
    std::vector<std::vector<Prepared>> prepared(static_cast<size_t>(count));
    std::vector<std::optional<QString>> guides(static_cast<size_t>(count));
    qsizetype characters = 0;
    for (const M3UPieces::Piece &piece : pieces.pieces)
        characters += piece.text.size();
    Parallel::forEachChunk(count, [&](qsizetype k) {
        const M3UPieces::Piece &piece = pieces.pieces[size_t(k)];
        std::vector<Prepared> &out = prepared[size_t(k)];
        // A guess at 200 characters an entry: a piece of 262144 characters reserves 1311 places.
        out.reserve(size_t(piece.text.size() / 200 + 1));
        // One Preparer per piece, since its remembered strings must not be shared between threads.
        Preparer preparer;
        guides[size_t(k)] = M3ULines::read(
            piece.text, [&](M3UEntry &&entry) { out.push_back(preparer.prepare(entry)); }, piece.first);
        markRuns(out);
    });
    // An entry takes two lines of a couple of hundred characters: room for the ids at once spares
    // rehashing a set of a hundred thousand.
    Builder builder(characters / 200);
    std::optional<QString> guide;
    // In order and on one thread: the first entry of an id wins, and of several guide addresses
    // the last one does.
    for (qsizetype k = 0; k < count; ++k) {
        for (Prepared &entry : prepared[size_t(k)])
            builder.add(std::move(entry));
        prepared[size_t(k)] = {};
        if (guides[size_t(k)])
            guide = std::move(guides[size_t(k)]);
    }
    return builder.finish(std::move(guide));
}

constexpr qsizetype defaultPieceChars = 256 * 1024;

} // namespace

namespace M3U
{

M3UCatalog catalog(QStringView text)
{
    return catalog(text, defaultPieceChars);
}

M3UCatalog catalog(QStringView text, qsizetype pieceChars)
{
    return build(M3UPieces::split(text, pieceChars));
}

M3UCatalog catalog(const QByteArray &utf8)
{
    return catalog(utf8, M3UStream::defaultPieceBytes);
}

M3UCatalog catalog(const QByteArray &utf8, qsizetype pieceBytes)
{
    M3UStream stream(pieceBytes, utf8.size());
    // Shared, not copied: the pieces are parsed where the bytes are.
    stream.push(QByteArray(utf8));
    return stream.finish();
}

SeriesDetails details(const Series &series)
{
    SeriesDetails d;
    // A series without an episode list gives no seasons.
    if (series.episodes) {
        for (const Episode &e : *series.episodes)
            d.seasons[e.season].append(e);
    }
    // Sorted once every episode is in its season; numbers 2, 1, 2 become 1, 2, 2 with the two 2s
    // in the order they had.
    for (auto &[season, episodes] : d.seasons) {
        std::stable_sort(
            episodes.begin(), episodes.end(), [](const Episode &a, const Episode &b) { return a.number < b.number; });
    }
    d.plot = series.plot;
    d.cover = series.cover;
    d.genre = series.genre;
    d.rating = series.rating;
    d.year = series.year;
    return d;
}

} // namespace M3U
