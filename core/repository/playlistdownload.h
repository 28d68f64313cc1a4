#pragma once

#include "m3u/m3ucatalog.h"

#include <QFileDevice>
#include <QIODevice>
#include <memory>

// A playlist read while it downloads. The body goes to its file through `device()`; as it grows,
// a job on the thread pool reads what has been written so far and parses it, so that the
// catalogue is nearly done when the last byte arrives, and only a few pieces of it are ever in
// memory. A body that starts as gzip is only written, and read whole from the file at the end.
class PlaylistDownload
{
public:
    // `file` is open for writing and has a name to read it by.
    explicit PlaylistDownload(std::shared_ptr<QFileDevice> file);
    ~PlaylistDownload();
    PlaylistDownload(const PlaylistDownload &) = delete;
    PlaylistDownload &operator=(const PlaylistDownload &) = delete;

    // Where the body is written (from any one thread at a time, in order).
    [[nodiscard]] QIODevice *device();
    // Once every byte is written: the catalogue of the whole file (empty for a gzip file that does
    // not inflate to its end). Blocks until the parsing under way has caught up: call it on the pool.
    [[nodiscard]] M3UCatalog finish();
    // The download failed: parsing stops and nothing of it is kept.
    void abandon();

    struct Shared;

private:
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<QIODevice> m_device;
};
