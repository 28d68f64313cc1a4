#include "m3u.h"
#include "m3ulines.h"
#include "m3upieces.h"
#include "m3utext.h"

#include "common/parallel.h"

#include "catalog/hash.h"
#include "catalog/ids.h"
#include "text/texttools.h"
#include "text/tr.h"

#include <QSet>

#include <algorithm>
#include <bit>
#include <variant>
#include <vector>

using namespace M3UText;

namespace
{

// Group names in order of first appearance.
class GroupList
{
public:
    void add(const QString &group)
    {
        // Entries of a group usually follow each other and share its string (which the items keep
        // alive): the same text at the same place is the same group.
        if (!m_last.isNull() && group.constData() == m_last.constData() && group.size() == m_last.size())
            return;
        m_last = group;
        if (!m_seen.contains(group)) {
            m_seen.insert(group);
            m_order.append(group);
        }
    }

    [[nodiscard]] QList<Category> categories() const
    {
        QList<Category> out;
        out.reserve(m_order.size());
        for (const QString &g : m_order)
            out.append(Category::make(g, g));
        return out;
    }

private:
    QSet<QString> m_seen;
    QStringList m_order;
    QStringView m_last;
};

// An episode as far as it can be built before the series it joins is known.
struct PreparedEpisode {
    Episode episode;
    QString group;
    std::optional<M3U::EpisodeMarker> marker;
    std::optional<QString> logo;
};

// One entry with its per-entry work done (id and its hash, kind, cleaned name), ready to be placed.
// The id and group live in the item only: placing entries then touches no reference count.
struct Prepared {
    size_t idHash = 0;
    std::variant<LiveChannel, Movie, PreparedEpisode> item;

    [[nodiscard]] QStringView id() const
    {
        if (const auto *c = std::get_if<LiveChannel>(&item))
            return c->id;
        if (const auto *m = std::get_if<Movie>(&item))
            return m->id;
        return std::get<PreparedEpisode>(item).episode.id;
    }
};

// The ids seen so far, hashed where the entries were prepared: placing entries in order then costs
// one probe each.
class IdSet
{
public:
    explicit IdSet(qsizetype expected) { rehash(std::bit_ceil(size_t(std::max<qsizetype>(expected, 8)) * 2)); }

    // False when the id was there already. The id's text must outlive the set (the catalogue's
    // items hold it).
    bool insert(size_t hash, QStringView id)
    {
        if (2 * (m_count + 1) > m_slots.size())
            rehash(m_slots.size() * 2);
        for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            Slot &slot = m_slots[i];
            if (!slot.used) {
                slot = Slot { hash, id, true };
                ++m_count;
                return true;
            }
            if (slot.hash == hash && slot.id == id)
                return false;
        }
    }

private:
    struct Slot {
        size_t hash = 0;
        QStringView id;
        bool used = false;
    };

    void rehash(size_t size)
    {
        std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
        m_mask = size - 1;
        for (Slot &slot : old) {
            if (!slot.used)
                continue;
            size_t i = slot.hash & m_mask;
            while (m_slots[i].used)
                i = (i + 1) & m_mask;
            m_slots[i] = std::move(slot);
        }
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
};

struct SeriesBuild {
    QString key;
    QString group;
    QString show;
    std::optional<QString> logo;
    QList<Episode> episodes;
};

// Places prepared entries in playlist order: the first entry of an id wins, groups keep their
// order of first appearance, episodes join their series.
class Builder
{
public:
    explicit Builder(qsizetype expectedEntries)
        : m_ids(expectedEntries)
    {
    }
    void add(Prepared &&entry);
    [[nodiscard]] M3UCatalog finish(std::optional<QString> epgURL);

private:
    void addEpisode(const QString &group, PreparedEpisode &&prepared);
    [[nodiscard]] SeriesBuild &seriesFor(const QString &group, const std::optional<QString> &logo, const QString &show);
    [[nodiscard]] qsizetype seriesIndex(const QString &group, const std::optional<QString> &logo, const QString &show);
    [[nodiscard]] static Series makeSeries(SeriesBuild &build);

    IdSet m_ids;
    GroupList m_liveGroups, m_movieGroups, m_seriesGroups;
    QList<LiveChannel> m_live;
    QList<Movie> m_movies;
    QList<SeriesBuild> m_series;
    QHash<QString, qsizetype> m_seriesIndex;
    // The same key as written, so that folding runs once per distinct show text.
    QHash<QString, qsizetype> m_rawSeriesIndex;
    QString m_lastShow;
    qsizetype m_lastSeries = -1;
};

// The extension rule, sharing the string of the previous item when it is the same.
const QString &extensionOf(const M3UEntry &entry, const QString &fallback, QString &last)
{
    const std::optional<QStringView> ext = extensionView(entry.url);
    if (!ext)
        return fallback;
    if (*ext != last)
        last = ext->toString();
    return last;
}

LiveChannel liveChannel(const M3UEntry &entry, QString &&id)
{
    TextTools::CleanChannel clean = TextTools::cleanChannel(entry.name);
    LiveChannel c;
    c.id = std::move(id);
    c.name = std::move(clean.name);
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
    m.streamId = Ids::numericPart(id);
    m.id = std::move(id);
    m.name = std::move(clean.name);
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
    e.episodeId = Ids::numericPart(id).value_or(id);
    e.id = std::move(id);
    static const QString episodeDefault = QStringLiteral("mkv");
    e.ext = extensionOf(entry, episodeDefault, lastExt);
    e.image = entry.logo;
    e.url = entry.url;
    p.marker = std::move(marker);
    p.logo = entry.logo;
    p.group = entry.group;
    return p;
}

// The per-entry work, which needs nothing of the other entries.
Prepared prepare(const M3UEntry &entry, QString &lastExt)
{
    QString id = Ids::fromURL(entry.url);
    Prepared p;
    p.idHash = qHash(id);
    switch (addressKind(entry.url)) {
    case AddressKind::Series:
        p.item = episode(entry, std::move(id), M3U::episodeMarker(entry.name), lastExt);
        break;
    case AddressKind::Movie:
        p.item = movie(entry, std::move(id), lastExt);
        break;
    case AddressKind::VideoFile:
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

void Builder::add(Prepared &&entry)
{
    if (!m_ids.insert(entry.idHash, entry.id()))
        return;
    if (auto *live = std::get_if<LiveChannel>(&entry.item)) {
        m_liveGroups.add(live->categoryId);
        m_live.append(std::move(*live));
    } else if (auto *m = std::get_if<Movie>(&entry.item)) {
        m_movieGroups.add(m->categoryId);
        m_movies.append(std::move(*m));
    } else {
        auto &episode = std::get<PreparedEpisode>(entry.item);
        addEpisode(episode.group, std::move(episode));
    }
}

SeriesBuild &Builder::seriesFor(const QString &group, const std::optional<QString> &logo, const QString &show)
{
    // Episodes of a show usually follow each other.
    if (m_lastSeries >= 0 && m_lastShow == show && m_series[m_lastSeries].group == group)
        return m_series[m_lastSeries];
    m_lastShow = show;
    m_lastSeries = seriesIndex(group, logo, show);
    return m_series[m_lastSeries];
}

qsizetype Builder::seriesIndex(const QString &group, const std::optional<QString> &logo, const QString &show)
{
    const QString rawKey = group + QChar(0x1F) + show;
    const auto known = m_rawSeriesIndex.constFind(rawKey);
    if (known != m_rawSeriesIndex.cend())
        return *known;
    QString key = group + QChar(0x1F) + TextTools::fold(show);
    qsizetype index = m_seriesIndex.value(key, -1);
    if (index < 0) {
        index = m_series.size();
        m_seriesGroups.add(group);
        m_seriesIndex.insert(key, index);
        m_series.append(SeriesBuild { std::move(key), group, show, logo, {} });
    }
    m_rawSeriesIndex.insert(rawKey, index);
    return index;
}

void Builder::addEpisode(const QString &group, PreparedEpisode &&prepared)
{
    const std::optional<M3U::EpisodeMarker> &marker = prepared.marker;
    SeriesBuild &series = seriesFor(group, prepared.logo, marker ? marker->show : group);
    Episode e = std::move(prepared.episode);
    e.season = marker ? marker->season : 1;
    e.number = marker ? marker->episode : int(series.episodes.size()) + 1;
    e.title = marker && marker->title
        ? *marker->title
        : Tr::pick(QStringLiteral("Épisode "), QStringLiteral("Episode ")) + QString::number(e.number);
    series.episodes.append(std::move(e));
}

Series Builder::makeSeries(SeriesBuild &build)
{
    const QString hash = Hash::fnv1a64Hex(build.key);
    const TextTools::CleanTitle clean = TextTools::cleanTitle(build.show);
    Series s;
    s.id = QStringLiteral("m3us:") + hash;
    s.seriesId = hash;
    s.name = clean.name;
    s.rawName = build.show;
    s.year = clean.year;
    s.cover = build.logo;
    s.categoryId = build.group;
    s.episodes = std::move(build.episodes);
    return s;
}

M3UCatalog Builder::finish(std::optional<QString> epgURL)
{
    M3UCatalog out;
    out.epgURL = std::move(epgURL);
    out.liveCategories = m_liveGroups.categories();
    out.live = std::move(m_live);
    out.vodCategories = m_movieGroups.categories();
    out.movies = std::move(m_movies);
    out.seriesCategories = m_seriesGroups.categories();
    // Series names are cleaned in parallel chunks too.
    constexpr qsizetype perChunk = 512;
    const qsizetype count = m_series.size();
    out.series.resize(count);
    Series *const slots = out.series.data();
    SeriesBuild *const builds = m_series.data();
    Parallel::forEachChunk((count + perChunk - 1) / perChunk, [&](qsizetype chunk) {
        const qsizetype end = std::min(count, (chunk + 1) * perChunk);
        for (qsizetype i = chunk * perChunk; i < end; ++i)
            slots[i] = makeSeries(builds[i]);
    });
    m_series = {};
    return out;
}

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
        out.reserve(size_t(piece.text.size() / 200 + 1));
        QString lastExt;
        guides[size_t(k)] = M3ULines::read(
            piece.text, [&](M3UEntry &&entry) { out.push_back(prepare(entry, lastExt)); }, piece.first);
    });
    // An entry takes two lines of a couple of hundred characters: room for the ids at once spares
    // rehashing a set of a hundred thousand.
    Builder builder(characters / 200);
    std::optional<QString> guide;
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
    return catalog(utf8, 2 * defaultPieceChars);
}

M3UCatalog catalog(const QByteArray &utf8, qsizetype pieceBytes)
{
    return build(M3UPieces::decodeAndSplit(utf8, pieceBytes));
}

SeriesDetails details(const Series &series)
{
    SeriesDetails d;
    if (series.episodes) {
        for (const Episode &e : *series.episodes)
            d.seasons[e.season].append(e);
    }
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
