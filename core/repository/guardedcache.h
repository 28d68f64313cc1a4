#pragma once

#include "source/diskcache.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <optional>

// A source's disk cache shared between the repository and its jobs on the thread pool.
// Every clear starts a new generation, and a write made for an older generation is dropped: a
// download that was under way when the cache was cleared (a refresh, a sign-out) never puts its
// reply back into the folder the user just emptied.
class GuardedCache
{
public:
    explicit GuardedCache(const DiskCache &cache);

    [[nodiscard]] quint64 generation() const;
    [[nodiscard]] QString directory() const;

    [[nodiscard]] std::optional<QByteArray> read(const QString &name, double maxAgeSecs) const;
    [[nodiscard]] std::unique_ptr<QFile> open(const QString &name, double maxAgeSecs) const;
    [[nodiscard]] std::unique_ptr<QFile> openAnyAge(const QString &name) const;
    // False when the cache was cleared since `generation`; nothing is written then.
    bool write(const QString &name, const QByteArray &bytes, quint64 generation);
    [[nodiscard]] std::unique_ptr<QTemporaryFile> newFile(const QString &name) const;
    // Moves a file of `newFile` in place of `name`; false (and nothing moved) when the cache was
    // cleared since `generation` or the move failed.
    bool replace(const QString &name, const QString &path, quint64 generation);
    void clear();

private:
    const DiskCache m_cache;
    mutable QMutex m_mutex;
    quint64 m_generation = 0;
};
