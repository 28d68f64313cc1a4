/*
 * Turns prepared playlist entries into a finished catalogue. A Preparer gives neighbouring
 * episodes of a series one shared key string, and markRuns counts those neighbours by the string's
 * address. Builder then takes the entries in playlist order: IdSet drops repeated ids, GroupList
 * collects categories, and episodes gather per series under the key. finish comes last: it moves
 * the collected lists out and names the series in parallel.
 */
#include "m3ubuild.h"

#include "common/parallel.h"

#include "catalog/hash.h"
#include "text/texttools.h"
#include "text/tr.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace M3UBuild
{

namespace
{

// Folding the show lets spellings that fold alike meet in one series; the group is taken as it
// stands. The separator keeps group "ab" with show "c" apart from group "a" with show "bc".
QString seriesKey(const QString &group, QStringView show)
{
    return group + QChar(0x1F) + TextTools::fold(show);
}

} // namespace

QString episodeTitle(int number)
{
    return Tr::pick(QStringLiteral("Épisode "), QStringLiteral("Episode ")) + QString::number(number);
}

QStringView Prepared::id() const
{
    if (const auto *c = std::get_if<LiveChannel>(&item))
        return c->id;
    if (const auto *m = std::get_if<Movie>(&item))
        return m->id;
    return std::get<PreparedEpisode>(item).episode.id;
}

Prepared Preparer::prepare(const M3UEntry &entry)
{
    Prepared p = M3UBuild::prepare(entry, m_lastExt);
    if (auto *episode = std::get_if<PreparedEpisode>(&p.item)) {
        const QString &show = episode->marker ? episode->marker->show : episode->group;
        if (m_lastKey.isNull() || show != m_lastShow || episode->group != m_lastGroup) {
            m_lastGroup = episode->group;
            m_lastShow = show;
            m_lastKey = seriesKey(episode->group, show);
        }
        // Assigning shares the characters of m_lastKey; markRuns and Builder::seriesFor recognise
        // a run by that common address.
        episode->seriesKey = m_lastKey;
    }
    return p;
}

// Going backwards, an episode takes its count from the one after it: keys A A A B give runs 3 2 1
// 1. A channel or movie ends a run. Repeated ids are still counted, so run is a hint for reserving
// room.
void markRuns(std::vector<Prepared> &entries)
{
    // A Preparer gives a run's episodes the same key string.
    const QChar *key = nullptr;
    qint32 run = 0;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        auto *episode = std::get_if<PreparedEpisode>(&it->item);
        if (!episode) {
            key = nullptr;
            continue;
        }
        run = episode->seriesKey.constData() == key ? run + 1 : 1;
        key = episode->seriesKey.constData();
        episode->run = run;
    }
}

IdSet::IdSet(qsizetype expected)
{
    // A power of two lets a mask replace the modulo: 100 expected ids give 200, rounded up to 256
    // slots. Zero still gives 16.
    rehash(std::bit_ceil(size_t(std::max<qsizetype>(expected, 8)) * 2));
}

bool IdSet::insert(size_t hash, QStringView id)
{
    // At most half the slots are filled: 16 hold 8 ids and the ninth doubles them. The probing
    // loop below relies on meeting a free slot.
    if (2 * (m_count + 1) > m_slots.size())
        rehash(m_slots.size() * 2);
    const quint32 h = slotHash(hash);
    for (size_t i = h & m_mask;; i = (i + 1) & m_mask) {
        Slot &slot = m_slots[i];
        if (slot.hash == 0) {
            slot = Slot { id.data(), quint32(id.size()), h };
            ++m_count;
            return true;
        }
        if (slot.hash == h && slot.size == quint32(id.size())
            && (id.isEmpty() || std::memcmp(slot.text, id.data(), size_t(id.size()) * sizeof(QChar)) == 0))
            return false;
    }
}

void IdSet::rehash(size_t size)
{
    std::vector<Slot> old = std::exchange(m_slots, std::vector<Slot>(size));
    m_mask = size - 1;
    for (const Slot &slot : old) {
        if (slot.hash == 0)
            continue;
        size_t i = slot.hash & m_mask;
        while (m_slots[i].hash != 0)
            i = (i + 1) & m_mask;
        m_slots[i] = slot;
    }
}

void GroupList::add(const QString &group)
{
    // Strings of a piece lie close together: the place is mixed so that they rarely share a slot.
    const auto slot = size_t((quint64(quintptr(group.constData())) * 0x9E3779B97F4A7C15ULL) >> 56);
    QString &known = m_known[slot];
    if (!group.isNull() && known.constData() == group.constData() && known.size() == group.size())
        return;
    known = group;
    if (!m_seen.contains(group)) {
        m_seen.insert(group);
        m_order.append(group);
    }
}

QList<Category> GroupList::categories() const
{
    QList<Category> out;
    out.reserve(m_order.size());
    for (const QString &g : m_order)
        out.append(Category::make(g, g));
    return out;
}

Builder::Builder(qsizetype expectedEntries)
    : m_ids(expectedEntries)
{
}

void Builder::add(Prepared &&entry)
{
    // The set keeps a pointer to the id's characters. Moving a QString hands over its buffer, so
    // the pointer stays good when the item goes into its list below. A repeated id leaves before
    // its group is recorded.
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

Builder::SeriesBuild &Builder::seriesFor(
    const QString &group, const std::optional<QString> &logo, const QString &show, QString &&key)
{
    // Episodes of a show usually follow each other.
    if (m_lastSeries >= 0 && !key.isNull() && key.constData() == m_lastKey.constData())
        return m_series[m_lastSeries];
    // Runs from two pieces can carry equal keys at different addresses; taking over the new one
    // lets the rest of the run match by address again. m_lastKey also keeps that buffer alive, so
    // its address cannot pass to another key.
    if (m_lastSeries >= 0 && m_lastShow == show && m_series[m_lastSeries].group == group) {
        m_lastKey = std::move(key);
        return m_series[m_lastSeries];
    }
    m_lastShow = show;
    m_lastKey = key;
    m_lastSeries = seriesIndex(group, logo, show, std::move(key));
    return m_series[m_lastSeries];
}

qsizetype Builder::seriesIndex(
    const QString &group, const std::optional<QString> &logo, const QString &show, QString &&key)
{
    if (key.isNull())
        key = seriesKey(group, show);
    qsizetype index = m_seriesIndex.value(key, -1);
    // The first episode fixes the series' show spelling and logo; later ones just find the index.
    // The key goes into the hash before it is moved into the build.
    if (index < 0) {
        index = m_series.size();
        m_seriesGroups.add(group);
        m_seriesIndex.insert(key, index);
        m_series.append(SeriesBuild { std::move(key), group, show, logo, {} });
    }
    return index;
}

void Builder::addEpisode(const QString &group, PreparedEpisode &&prepared)
{
    const std::optional<M3U::EpisodeMarker> &marker = prepared.marker;
    SeriesBuild &series = seriesFor(group, prepared.logo, marker ? marker->show : group, std::move(prepared.seriesKey));
    QList<Episode> &episodes = series.episodes;
    // Room for the run, growing geometrically: a series spread over many runs is not copied once per run.
    if (prepared.run > 1 && episodes.capacity() < episodes.size() + prepared.run)
        episodes.reserve(std::max(episodes.size() + prepared.run, 2 * episodes.size()));
    Episode &e = episodes.emplace_back(std::move(prepared.episode));
    // With a marker the episode was named where it was prepared; without one its number is its place.
    if (!marker) {
        // The list already holds this episode, so numbering starts at 1; ids dropped in add leave
        // no gap.
        e.season = 1;
        e.number = int(episodes.size());
        e.title = episodeTitle(e.number);
    }
}

Series Builder::makeSeries(SeriesBuild &build)
{
    // The id comes from the key and not from the show as written, so it is the same whichever
    // spelling came first.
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
    // Sized before the threads start, so that every slot exists and chunks write to separate
    // ranges: 1000 series make (1000 + 511) / 512 = 2 chunks, the second covering 512 to 999.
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

} // namespace M3UBuild
