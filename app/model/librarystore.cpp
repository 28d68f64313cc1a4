/*
 * Holds the library in memory, publishes what each edit changed and hands snapshots to a
 * background writer. Edits work on a copy of the data and pass it to assign, which compares it
 * with the current data, swaps it in, restarts the save timer and emits the signals. When the
 * timer fires, the writer gets the data as it is then; saveNow skips the delay.
 */
#include "librarystore.h"

#include <QFile>
#include <QSet>
#include <cmath>

namespace
{

struct ReadResult {
    LibraryData data;
    bool unreadable = false;
};

// A missing file is simply an empty library. One that cannot be opened or parsed is flagged, so
// that the writer moves it aside instead of overwriting it.
ReadResult readLibrary(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        return { {}, true };
    auto data = LibraryData::fromJson(file.readAll());
    if (!data)
        return { {}, true };
    return { std::move(*data), false };
}

// Gives the ids found in only one of the lists: a, b against b, c gives a and c, in no fixed
// order. A mere reordering gives none.
QStringList changedFavorites(const QList<ContentRef> &before, const QList<ContentRef> &after)
{
    if (before == after)
        return {};
    QSet<QString> old;
    for (const ContentRef &ref : before)
        old.insert(ref.id);
    QSet<QString> now;
    for (const ContentRef &ref : after)
        now.insert(ref.id);
    QStringList ids;
    for (const QString &id : old) {
        if (!now.contains(id))
            ids.append(id);
    }
    for (const QString &id : now) {
        if (!old.contains(id))
            ids.append(id);
    }
    return ids;
}

QStringList changedPositions(
    const QHash<QString, PlaybackPosition> &before, const QHash<QString, PlaybackPosition> &after)
{
    if (before == after)
        return {};
    QStringList ids;
    // This pass finds removed and altered positions, the next one only new ids, so no id is listed
    // twice.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const auto found = after.constFind(it.key());
        if (found == after.cend() || !(*found == it.value()))
            ids.append(it.key());
    }
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            ids.append(it.key());
    }
    return ids;
}

QStringList changedWatched(const QStringList &before, const QStringList &after)
{
    if (before == after)
        return {};
    const QSet<QString> old(before.cbegin(), before.cend());
    const QSet<QString> now(after.cbegin(), after.cend());
    QStringList ids;
    for (const QString &id : old) {
        if (!now.contains(id))
            ids.append(id);
    }
    for (const QString &id : now) {
        if (!old.contains(id))
            ids.append(id);
    }
    return ids;
}

} // namespace

LibraryStore::LibraryStore(const QString &file, QObject *parent)
    : QObject(parent)
    , m_file(file)
{
    ReadResult read = readLibrary(file);
    m_data = std::move(read.data);
    m_writer = std::make_unique<LibraryWriter>(file, read.unreadable);
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setTimerType(Qt::PreciseTimer);
    m_saveTimer.setInterval(saveDelayMs);
    // m_data is read when the timer fires, so a burst of edits queues one snapshot, the latest.
    connect(&m_saveTimer, &QTimer::timeout, this, [this] { m_writer->enqueue(m_data); });
}

// A change still waiting for its delayed save is written before the store goes away.
LibraryStore::~LibraryStore()
{
    if (m_saveTimer.isActive())
        saveNow();
}

void LibraryStore::addHistory(const ContentRef &ref)
{
    LibraryData next = m_data;
    next.addHistory(ref);
    assign(std::move(next));
}

bool LibraryStore::toggleFavorite(const ContentRef &ref)
{
    LibraryData next = m_data;
    const bool added = next.toggleFavorite(ref);
    assign(std::move(next));
    return added;
}

void LibraryStore::removeHistory(const QString &id)
{
    LibraryData next = m_data;
    next.history.removeIf([&](const ContentRef &r) { return r.id == id; });
    // The resume position goes with the history entry; a watched mark stays.
    next.positions.remove(id);
    assign(std::move(next));
}

void LibraryStore::setWatched(const QString &id, bool watched)
{
    LibraryData next = m_data;
    if (watched)
        next.markWatched(id);
    else
        next.watched.removeAll(id);
    assign(std::move(next));
}

// At 5760 s of 6000 s the ratio is 0.96, so the position is dropped and the item marked watched.
// With a duration of 0 the ratio is skipped and the position can still be kept. Below resumeFrom,
// an earlier position stays as it was.
bool LibraryStore::savePosition(const ContentRef &ref, double position, double duration)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    LibraryData next = m_data;
    bool watched = false;
    if (ref.kind != ContentKind::Live && std::isfinite(position) && std::isfinite(duration)) {
        if (duration > 0 && position / duration >= watchedRatio) {
            next.positions.remove(ref.id);
            next.markWatched(ref.id);
            watched = true;
        } else if (position >= LibraryData::resumeFrom) {
            // A negative duration is stored as 0.
            next.setPosition(ref.id, PlaybackPosition { position, duration >= 0 ? duration : 0, now });
        }
    }
    assign(std::move(next));
    return watched;
}

void LibraryStore::clearAll()
{
    // Going through assign makes the signals name every id that loses its state.
    assign(LibraryData {});
}

void LibraryStore::saveNow()
{
    // Without the stop, a pending timer would write the same data again.
    m_saveTimer.stop();
    m_writer->writeNow(m_data);
}

// The differences are taken before m_data is replaced, and signals go out after, so a slot calling
// data() sees the new state. dataChanged and the save follow even when nothing differs.
void LibraryStore::assign(LibraryData data)
{
    const QStringList favorites = changedFavorites(m_data.favorites, data.favorites);
    const bool history = m_data.history != data.history;
    const QStringList positions = changedPositions(m_data.positions, data.positions);
    const QStringList watched = changedWatched(m_data.watched, data.watched);
    m_data = std::move(data);
    scheduleSave();
    Q_EMIT dataChanged();
    if (!favorites.isEmpty())
        Q_EMIT favoritesChanged(favorites);
    if (history)
        Q_EMIT historyChanged();
    if (!positions.isEmpty())
        Q_EMIT positionsChanged(positions);
    if (!watched.isEmpty())
        Q_EMIT watchedChanged(watched);
}

void LibraryStore::scheduleSave()
{
    // Starting a running timer restarts it: edits at 0, 400 and 800 ms give one save at 1400 ms.
    m_saveTimer.start();
}
