#pragma once

#include "m3u.h"
#include "m3ucatalog.h"
#include "m3uentry.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <variant>
#include <vector>

// The two halves of building a playlist's catalogue: the per-entry work, which needs nothing of
// the other entries and runs on the thread pool, and placing the prepared entries in playlist order.
namespace M3UBuild
{

// An episode as far as it can be built before the series it joins is known.
struct PreparedEpisode {
    Episode episode;
    QString group;
    std::optional<M3U::EpisodeMarker> marker;
    std::optional<QString> logo;
    // The series it joins (its group and show, folded), made where the entry was prepared; made
    // when placed where it is null.
    QString seriesKey;
    // How many episodes of that series follow in a row from this one (itself included), where
    // known: the series' list grows once for them.
    qint32 run = 1;
};

// One entry with its per-entry work done (id and its hash, kind, cleaned name), ready to be placed.
// The id and group live in the item only: placing entries then touches no reference count.
struct Prepared {
    size_t idHash = 0;
    std::variant<LiveChannel, Movie, PreparedEpisode> item;

    [[nodiscard]] QStringView id() const;
};

// lastExt: the extension of the entry prepared before on the same thread, shared when the same.
[[nodiscard]] Prepared prepare(const M3UEntry &entry, QString &lastExt);

// "Episode 3", in the interface's language.
[[nodiscard]] QString episodeTitle(int number);

// Counts the runs of episodes of one series among entries prepared by one Preparer.
void markRuns(std::vector<Prepared> &entries);

// Prepares the entries of one piece, one after the other, the episodes with their series' key:
// folding a show's name is work for the pool, done once per run of its episodes.
class Preparer
{
public:
    [[nodiscard]] Prepared prepare(const M3UEntry &entry);

private:
    QString m_lastExt;
    QString m_lastGroup;
    QString m_lastShow;
    QString m_lastKey;
};

// The ids seen so far, hashed where the entries were prepared: placing entries in order then costs
// one probe each. A slot keeps where the id's characters are, which the catalogue's items hold.
class IdSet
{
public:
    explicit IdSet(qsizetype expected);
    // False when the id was there already. The id's text must outlive the set.
    bool insert(size_t hash, QStringView id);
    void prefetch(size_t hash) const { __builtin_prefetch(m_slots.data() + (slotHash(hash) & m_mask)); }

private:
    struct Slot {
        const QChar *text = nullptr;
        quint32 size = 0;
        // Zero marks a free slot; a hash of zero is stored as one.
        quint32 hash = 0;
    };
    void rehash(size_t size);
    static quint32 slotHash(size_t hash)
    {
        const auto folded = quint32(hash ^ (hash >> 32));
        return folded != 0 ? folded : 1;
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
};

// Group names in order of first appearance.
class GroupList
{
public:
    void add(const QString &group);
    [[nodiscard]] QList<Category> categories() const;

private:
    QSet<QString> m_seen;
    QStringList m_order;
    // Groups seen, by where their text is: entries share their group's string, so most entries are
    // found here without hashing. A slot holds its string, so that place cannot hold other text.
    std::array<QString, 256> m_known;
};

// Places prepared entries in playlist order: the first entry of an id wins, groups keep their
// order of first appearance, episodes join their series.
class Builder
{
public:
    // expectedEntries: room made at once for the ids (the set grows past it).
    explicit Builder(qsizetype expectedEntries);
    void add(Prepared &&entry);
    // Asks for the memory that placing an entry with that id's hash will read.
    void prefetch(size_t idHash) const { m_ids.prefetch(idHash); }
    [[nodiscard]] M3UCatalog finish(std::optional<QString> epgURL);

private:
    struct SeriesBuild {
        QString key;
        QString group;
        QString show;
        std::optional<QString> logo;
        QList<Episode> episodes;
    };

    void addEpisode(const QString &group, PreparedEpisode &&prepared);
    [[nodiscard]] SeriesBuild &seriesFor(
        const QString &group, const std::optional<QString> &logo, const QString &show, QString &&key);
    [[nodiscard]] qsizetype seriesIndex(
        const QString &group, const std::optional<QString> &logo, const QString &show, QString &&key);
    [[nodiscard]] static Series makeSeries(SeriesBuild &build);

    IdSet m_ids;
    GroupList m_liveGroups, m_movieGroups, m_seriesGroups;
    QList<LiveChannel> m_live;
    QList<Movie> m_movies;
    QList<SeriesBuild> m_series;
    QHash<QString, qsizetype> m_seriesIndex;
    QString m_lastShow;
    // The key string the last episode came with: a run of episodes prepared together shares it.
    QString m_lastKey;
    qsizetype m_lastSeries = -1;
};

} // namespace M3UBuild
