#include "m3u.h"
#include "m3ulines.h"
#include "m3utext.h"

#include "catalog/hash.h"
#include "catalog/ids.h"
#include "text/texttools.h"
#include "text/tr.h"

#include <QSet>

#include <algorithm>

using namespace M3UText;

namespace
{

// Group names in order of first appearance.
class GroupList
{
public:
    void add(const QString &group)
    {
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
};

struct SeriesBuild {
    QString key;
    QString group;
    QString show;
    std::optional<QString> logo;
    QList<Episode> episodes;
};

class Builder
{
public:
    explicit Builder(qsizetype expectedEntries) { m_ids.reserve(expectedEntries); }
    void add(const M3UEntry &entry);
    [[nodiscard]] M3UCatalog finish(std::optional<QString> epgURL);

private:
    void addLive(const M3UEntry &entry, const QString &id);
    void addMovie(const M3UEntry &entry, const QString &id);
    void addEpisode(const M3UEntry &entry, const QString &id, const std::optional<M3U::EpisodeMarker> &marker);
    [[nodiscard]] SeriesBuild &seriesFor(const M3UEntry &entry, const QString &show);
    [[nodiscard]] qsizetype seriesIndex(const M3UEntry &entry, const QString &show);
    [[nodiscard]] static Series makeSeries(SeriesBuild &build);

    QSet<QString> m_ids;
    GroupList m_liveGroups, m_movieGroups, m_seriesGroups;
    QList<LiveChannel> m_live;
    QList<Movie> m_movies;
    QList<SeriesBuild> m_series;
    QHash<QString, qsizetype> m_seriesIndex;
    // The same key as written, so that folding runs once per distinct show text.
    QHash<QString, qsizetype> m_rawSeriesIndex;
    QString m_lastShow;
    qsizetype m_lastSeries = -1;
    // Extensions repeat from item to item; the last one is reused rather than allocated again.
    QString m_lastExt;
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

void Builder::add(const M3UEntry &entry)
{
    QString id = Ids::fromURL(entry.url);
    if (m_ids.contains(id))
        return;
    m_ids.insert(id);
    switch (addressKind(entry.url)) {
    case AddressKind::Series:
        addEpisode(entry, id, M3U::episodeMarker(entry.name));
        break;
    case AddressKind::Movie:
        addMovie(entry, id);
        break;
    case AddressKind::VideoFile:
        if (auto marker = M3U::episodeMarker(entry.name))
            addEpisode(entry, id, marker);
        else
            addMovie(entry, id);
        break;
    case AddressKind::Other:
        addLive(entry, id);
        break;
    }
}

void Builder::addLive(const M3UEntry &entry, const QString &id)
{
    m_liveGroups.add(entry.group);
    TextTools::CleanChannel clean = TextTools::cleanChannel(entry.name);
    LiveChannel c;
    c.id = id;
    c.name = std::move(clean.name);
    c.rawName = entry.name;
    c.badges = std::move(clean.badges);
    c.logo = entry.logo;
    c.categoryId = entry.group;
    c.tvgId = entry.tvgId;
    c.num = entry.num;
    c.url = entry.url;
    c.userAgent = entry.userAgent;
    m_live.append(std::move(c));
}

void Builder::addMovie(const M3UEntry &entry, const QString &id)
{
    m_movieGroups.add(entry.group);
    TextTools::CleanTitle clean = TextTools::cleanTitle(entry.name);
    Movie m;
    m.id = id;
    m.streamId = Ids::numericPart(id);
    m.name = std::move(clean.name);
    m.rawName = entry.name;
    m.year = clean.year;
    m.badges = std::move(clean.badges);
    m.poster = entry.logo;
    static const QString movieDefault = QStringLiteral("mp4");
    m.ext = extensionOf(entry, movieDefault, m_lastExt);
    m.categoryId = entry.group;
    m.url = entry.url;
    m_movies.append(std::move(m));
}

SeriesBuild &Builder::seriesFor(const M3UEntry &entry, const QString &show)
{
    // Episodes of a show usually follow each other.
    if (m_lastSeries >= 0 && m_lastShow == show && m_series[m_lastSeries].group == entry.group)
        return m_series[m_lastSeries];
    m_lastShow = show;
    m_lastSeries = seriesIndex(entry, show);
    return m_series[m_lastSeries];
}

qsizetype Builder::seriesIndex(const M3UEntry &entry, const QString &show)
{
    const QString rawKey = entry.group + QChar(0x1F) + show;
    const auto known = m_rawSeriesIndex.constFind(rawKey);
    if (known != m_rawSeriesIndex.cend())
        return *known;
    QString key = entry.group + QChar(0x1F) + TextTools::fold(show);
    qsizetype index = m_seriesIndex.value(key, -1);
    if (index < 0) {
        index = m_series.size();
        m_seriesGroups.add(entry.group);
        m_seriesIndex.insert(key, index);
        m_series.append(SeriesBuild { std::move(key), entry.group, show, entry.logo, {} });
    }
    m_rawSeriesIndex.insert(rawKey, index);
    return index;
}

void Builder::addEpisode(const M3UEntry &entry, const QString &id, const std::optional<M3U::EpisodeMarker> &marker)
{
    SeriesBuild &series = seriesFor(entry, marker ? marker->show : entry.group);
    Episode e;
    e.id = id;
    e.episodeId = Ids::numericPart(id).value_or(id);
    e.season = marker ? marker->season : 1;
    e.number = marker ? marker->episode : int(series.episodes.size()) + 1;
    e.title = marker && marker->title
        ? *marker->title
        : T(QStringLiteral("Épisode "), QStringLiteral("Episode ")) + QString::number(e.number);
    static const QString episodeDefault = QStringLiteral("mkv");
    e.ext = extensionOf(entry, episodeDefault, m_lastExt);
    e.image = entry.logo;
    e.url = entry.url;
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
    out.series.reserve(m_series.size());
    for (SeriesBuild &build : m_series)
        out.series.append(makeSeries(build));
    return out;
}

} // namespace

namespace M3U
{

M3UCatalog catalog(QStringView text)
{
    // An entry takes two lines of a couple of hundred characters: room for the ids at once spares
    // rehashing a set of a hundred thousand.
    Builder builder(text.size() / 200);
    std::optional<QString> epgURL = M3ULines::read(text, [&builder](M3UEntry &&entry) { builder.add(entry); });
    return builder.finish(std::move(epgURL));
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
