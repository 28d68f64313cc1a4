/*
 * Keeps favorites, history, resume points and watched ids as plain values, and turns them to and
 * from JSON. The lists and the position map are tied together by item id alone. history runs from
 * newest to oldest and gives recentLive and continueWatching their order; watched runs from oldest
 * to newest, so each list is cut at its old end. resume decides whether a saved position counts,
 * and both continueWatching and nextEpisode rely on it. fromJson takes what toJson writes, whole
 * or not at all.
 */
#include "librarydata.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

bool LibraryData::toggleFavorite(const ContentRef &ref)
{
    for (qsizetype i = 0; i < favorites.size(); ++i) {
        // Only the id is compared, so a ref whose other fields have changed still removes the
        // stored one. Returning straight after removeAt keeps the index from being used on the
        // shifted list.
        if (favorites[i].id == ref.id) {
            favorites.removeAt(i);
            return false;
        }
    }
    favorites.append(ref);
    return true;
}

bool LibraryData::isFavorite(const QString &id) const
{
    return std::any_of(favorites.cbegin(), favorites.cend(), [&](const ContentRef &r) { return r.id == id; });
}

QList<ContentRef> LibraryData::favoritesOf(ContentKind kind) const
{
    QList<ContentRef> out;
    for (const ContentRef &r : favorites) {
        if (r.kind == kind)
            out.append(r);
    }
    return out;
}

void LibraryData::addHistory(const ContentRef &ref)
{
    // A series holds one place in the history: adding its episode 5 drops episode 4 along with any
    // older entry for episode 5. An episode without a seriesId replaces only itself.
    const bool episodeOfSeries = ref.kind == ContentKind::Episode && ref.seriesId.has_value();
    history.removeIf([&](const ContentRef &r) {
        if (r.id == ref.id)
            return true;
        return episodeOfSeries && r.kind == ContentKind::Episode && r.seriesId && *r.seriesId == *ref.seriesId;
    });
    history.prepend(ref);
    // The newest entry is at the front, so cutting the tail drops the oldest: the 61st entry
    // pushes out the first.
    if (history.size() > historyLimit)
        history.resize(historyLimit);
    // Kept apart from the history, so the last live channel is still known after its entry has
    // been cut off.
    if (ref.kind == ContentKind::Live)
        lastLiveId = ref.id;
}

QList<ContentRef> LibraryData::recentLive(int limit) const
{
    QList<ContentRef> out;
    for (const ContentRef &r : history) {
        // Tested before appending, so a limit of zero or less gives an empty list.
        if (out.size() >= limit)
            break;
        if (r.kind == ContentKind::Live)
            out.append(r);
    }
    return out;
}

void LibraryData::markWatched(const QString &id)
{
    if (watched.contains(id))
        return;
    watched.append(id);
    // Without a saved position, resume no longer offers the finished item, and it leaves
    // continueWatching as well.
    positions.remove(id);
    // New ids are appended, so the surplus at the front is the oldest: with 5001 ids, one is
    // removed.
    if (watched.size() > watchedLimit)
        watched.remove(0, watched.size() - watchedLimit);
}

bool LibraryData::setPosition(const QString &id, const PlaybackPosition &position)
{
    if (!std::isfinite(position.position) || !std::isfinite(position.duration))
        return false;
    positions.insert(id, position);
    return true;
}

std::optional<PlaybackPosition> LibraryData::resume(const QString &id) const
{
    const auto it = positions.constFind(id);
    // The negated comparison also turns away a NaN position, for which every comparison is false.
    // A position of 14.9 gives nothing, 15.0 is returned.
    if (it == positions.cend() || !(it->position >= resumeFrom))
        return std::nullopt;
    return *it;
}

QList<ContentRef> LibraryData::continueWatching(int limit) const
{
    QList<ContentRef> out;
    // Goes through the history, not the positions, so a saved position whose item has dropped out
    // of the history is not listed.
    for (const ContentRef &r : history) {
        if (out.size() >= limit)
            break;
        if (r.kind != ContentKind::Live && resume(r.id))
            out.append(r);
    }
    return out;
}

// Tries three answers in turn: the resumable episode played last, then the one after the last
// watched, then the first. The episodes must be in viewing order, since "after" means the next
// index.
std::optional<LibraryData::NextEpisode> LibraryData::nextEpisode(const QList<Episode> &episodes) const
{
    if (episodes.isEmpty())
        return std::nullopt;
    std::optional<NextEpisode> best;
    for (const Episode &e : episodes) {
        const auto pos = resume(e.id);
        // Each best is built with a position, so best->resume can be read here. On equal times the
        // earlier episode in the list stays.
        if (pos && (!best || pos->updated > best->resume->updated))
            best = NextEpisode { e, pos };
    }
    if (best)
        return best;
    // Searched from the end, so gaps are ignored: with episodes 1 and 3 of 5 watched, the answer
    // is 4, not 2. When the last episode is watched there is no next one.
    for (qsizetype i = episodes.size() - 1; i >= 0; --i) {
        if (watched.contains(episodes[i].id)) {
            if (i + 1 < episodes.size())
                return NextEpisode { episodes[i + 1], std::nullopt };
            return std::nullopt;
        }
    }
    return NextEpisode { episodes.first(), std::nullopt };
}

namespace
{

QJsonArray refsToJson(const QList<ContentRef> &refs)
{
    QJsonArray a;
    for (const ContentRef &r : refs)
        a.append(r.toJson());
    return a;
}

// A missing key reads as undefined, which is not an array, so it fails like a damaged one. One bad
// ref fails the whole list.
std::optional<QList<ContentRef>> refsFromJson(const QJsonValue &v)
{
    if (!v.isArray())
        return std::nullopt;
    QList<ContentRef> out;
    for (const QJsonValue e : v.toArray()) {
        auto r = ContentRef::fromJson(e);
        if (!r)
            return std::nullopt;
        out.append(std::move(*r));
    }
    return out;
}

double toSeconds(const QDateTime &t)
{
    return static_cast<double>(t.toMSecsSinceEpoch()) / 1000.0;
}

std::optional<PlaybackPosition> positionFromJson(const QJsonValue &v)
{
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    const QJsonValue p = o.value(QStringLiteral("position"));
    const QJsonValue d = o.value(QStringLiteral("duration"));
    const QJsonValue u = o.value(QStringLiteral("updated"));
    if (!p.isDouble() || !d.isDouble() || !u.isDouble())
        return std::nullopt;
    PlaybackPosition pos;
    pos.position = p.toDouble();
    pos.duration = d.toDouble();
    // Rounded, not cut: seconds times 1000 can land just below a whole number, and a plain cast
    // would then lose a millisecond on the way through the file.
    pos.updated = QDateTime::fromMSecsSinceEpoch(std::llround(u.toDouble() * 1000.0), Qt::UTC);
    return pos;
}

} // namespace

QByteArray LibraryData::toJson() const
{
    QJsonObject positionsObject;
    for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
        // positions is a public member and can be filled without setPosition, so the check is
        // repeated before writing.
        if (!std::isfinite(it->position) || !std::isfinite(it->duration))
            continue;
        positionsObject.insert(it.key(),
            QJsonObject { { QStringLiteral("position"), it->position }, { QStringLiteral("duration"), it->duration },
                { QStringLiteral("updated"), toSeconds(it->updated) } });
    }
    QJsonObject root;
    root.insert(QStringLiteral("favorites"), refsToJson(favorites));
    root.insert(QStringLiteral("history"), refsToJson(history));
    root.insert(QStringLiteral("positions"), positionsObject);
    root.insert(QStringLiteral("watched"), QJsonArray::fromStringList(watched));
    if (lastLiveId)
        root.insert(QStringLiteral("lastLiveId"), *lastLiveId);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<LibraryData> LibraryData::fromJson(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject root = doc.object();
    LibraryData lib;
    // Nothing is trimmed to the limits on reading; a longer list stays until addHistory or
    // markWatched next adds to it.
    auto favorites = refsFromJson(root.value(QStringLiteral("favorites")));
    auto history = refsFromJson(root.value(QStringLiteral("history")));
    if (!favorites || !history)
        return std::nullopt;
    lib.favorites = std::move(*favorites);
    lib.history = std::move(*history);

    const QJsonValue positions = root.value(QStringLiteral("positions"));
    if (!positions.isObject())
        return std::nullopt;
    const QJsonObject po = positions.toObject();
    for (auto it = po.begin(); it != po.end(); ++it) {
        const auto pos = positionFromJson(it.value());
        if (!pos)
            return std::nullopt;
        lib.positions.insert(it.key(), *pos);
    }

    const QJsonValue watched = root.value(QStringLiteral("watched"));
    if (!watched.isArray())
        return std::nullopt;
    for (const QJsonValue w : watched.toArray()) {
        if (!w.isString())
            return std::nullopt;
        lib.watched.append(w.toString());
    }

    // The one optional key, since toJson leaves it out when unset. Missing and null both mean no
    // channel; another type fails the read.
    const QJsonValue last = root.value(QStringLiteral("lastLiveId"));
    if (last.isString())
        lib.lastLiveId = last.toString();
    else if (!last.isUndefined() && !last.isNull())
        return std::nullopt;
    return lib;
}

namespace LibraryFile
{

QString folder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // mkpath also succeeds when the folder exists. Only this base is created; the subfolder added
    // below is left to the caller.
    if (base.isEmpty() || !QDir().mkpath(base))
        base = QDir::tempPath();
    return base + QStringLiteral("/Nuvoro");
}

QString defaultPath()
{
    return folder() + QStringLiteral("/library.json");
}

} // namespace LibraryFile
