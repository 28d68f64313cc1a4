#pragma once

#include "library/librarydata.h"

#include <QMutex>
#include <QString>
#include <QThreadPool>

// Writes library snapshots to one file, one at a time and in the order they were handed over,
// so an older snapshot never lands after a newer one. Each write replaces the file whole.
class LibraryWriter
{
public:
    // keepExistingAside: the file there could not be read; it is moved beside under a new name
    // before the first write replaces it, so the user can still recover it.
    LibraryWriter(QString path, bool keepExistingAside);
    ~LibraryWriter();
    LibraryWriter(const LibraryWriter &) = delete;
    LibraryWriter &operator=(const LibraryWriter &) = delete;

    // Written on a background thread after every snapshot handed over before it.
    void enqueue(LibraryData snapshot);
    // Waits for the queued writes, then writes on the calling thread.
    void writeNow(const LibraryData &data);
    // Blocks until every queued write has ended.
    void wait();

private:
    void write(const LibraryData &data);
    [[nodiscard]] bool moveUnreadableAside();

    const QString m_path;
    QMutex m_mutex;
    bool m_keepAside = false;
    QThreadPool m_pool;
};
