#include "librarystore.h"

#include <QFile>
#include <cmath>

namespace
{

struct ReadResult {
    LibraryData data;
    bool unreadable = false;
};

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
            next.setPosition(ref.id, PlaybackPosition { position, duration >= 0 ? duration : 0, now });
        }
    }
    assign(std::move(next));
    return watched;
}

void LibraryStore::clearAll()
{
    assign(LibraryData {});
}

void LibraryStore::saveNow()
{
    m_saveTimer.stop();
    m_writer->writeNow(m_data);
}

void LibraryStore::assign(LibraryData data)
{
    m_data = std::move(data);
    Q_EMIT dataChanged();
    scheduleSave();
}

void LibraryStore::scheduleSave()
{
    m_saveTimer.start();
}
