/*
 * The mutex covers the generation counter and the changes that depend on it, while reads and new
 * files go straight to the disk cache without it. A caller takes the generation before its
 * download starts and hands that number back with the result.
 */
#include "guardedcache.h"

GuardedCache::GuardedCache(const DiskCache &cache)
    : m_cache(cache)
{
}

quint64 GuardedCache::generation() const
{
    QMutexLocker lock(&m_mutex);
    return m_generation;
}

QString GuardedCache::directory() const
{
    return m_cache.directory();
}

std::optional<QByteArray> GuardedCache::read(const QString &name, double maxAgeSecs) const
{
    return m_cache.read(name, maxAgeSecs);
}

std::unique_ptr<QFile> GuardedCache::open(const QString &name, double maxAgeSecs) const
{
    return m_cache.open(name, maxAgeSecs);
}

std::unique_ptr<QFile> GuardedCache::openAnyAge(const QString &name) const
{
    return m_cache.openAnyAge(name);
}

bool GuardedCache::write(const QString &name, const QByteArray &bytes, quint64 generation)
{
    // Held across the write so that a clear cannot slip in between the check and the file.
    QMutexLocker lock(&m_mutex);
    if (generation != m_generation)
        return false;
    m_cache.write(name, bytes);
    return true;
}

std::unique_ptr<QTemporaryFile> GuardedCache::newFile(const QString &name) const
{
    return m_cache.newFile(name);
}

bool GuardedCache::replace(const QString &name, const QString &path, quint64 generation)
{
    QMutexLocker lock(&m_mutex);
    // The comparison comes first, so a stale generation never reaches the move.
    return generation == m_generation && m_cache.replace(name, path);
}

void GuardedCache::clear()
{
    QMutexLocker lock(&m_mutex);
    // Raised under the lock: a writer holding 3 that waited here then finds 4 and drops its bytes.
    ++m_generation;
    m_cache.clear();
}
