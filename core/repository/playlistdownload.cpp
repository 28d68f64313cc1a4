#include "playlistdownload.h"

#include "common/gzip.h"
#include "m3u/m3ustream.h"
#include "playlistfile.h"

#include <QFile>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <utility>

namespace
{

constexpr qint64 readBytes = 1024 * 1024;
// New bytes worth a trip to the pool.
constexpr qint64 feedStep = 256 * 1024;

} // namespace

struct PlaylistDownload::Shared {
    std::shared_ptr<QFileDevice> file;
    // A handle of its own, opened at once: a clear of the cache may remove the file's name.
    QFile reader;
    std::unique_ptr<M3UStream> stream = std::make_unique<M3UStream>();
    QByteArray buffer;
    std::mutex mutex;
    std::condition_variable idle;
    qint64 written = 0;
    qint64 fed = 0;
    // A job is queued, or a thread feeds the stream (one at a time).
    bool scheduled = false;
    bool feeding = false;
    // finish or abandon was called; abandon also stops the feeding.
    bool closed = false;
    bool stopped = false;
    // The file is read whole at the end instead (gzip, or a read that failed).
    bool whole = false;

    // Feeds what has been written; returns with the lock held and `feeding` false. `last`: no
    // more bytes come.
    void feed(std::unique_lock<std::mutex> &lock, bool last)
    {
        for (;;) {
            const qint64 available = written - fed;
            // gzip is told by the first three bytes.
            if (stopped || whole || available == 0 || (fed == 0 && available < 3 && !last))
                break;
            lock.unlock();
            if (buffer.isEmpty())
                buffer.resize(readBytes);
            const qint64 n = reader.read(buffer.data(), std::min<qint64>(available, buffer.size()));
            const QByteArrayView bytes(buffer.constData(), std::max<qint64>(n, 0));
            const bool gzip = fed == 0 && Gzip::isGzip(bytes);
            // Handed over whole, as the cached file's reader does: no copy of the bytes.
            if (n > 0 && !gzip) {
                buffer.truncate(n);
                stream->push(std::exchange(buffer, QByteArray()));
            }
            lock.lock();
            whole = n <= 0 || gzip;
            fed += std::max<qint64>(n, 0);
        }
        feeding = false;
        idle.notify_all();
    }

    static void run(const std::shared_ptr<Shared> &shared)
    {
        std::unique_lock lock(shared->mutex);
        shared->scheduled = false;
        if (shared->feeding || shared->closed)
            return;
        shared->feeding = true;
        shared->feed(lock, false);
    }
};

namespace
{

class Device final : public QIODevice
{
public:
    explicit Device(std::shared_ptr<PlaylistDownload::Shared> shared)
        : m_shared(std::move(shared))
    {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }

    qint64 writeData(const char *data, qint64 size) override
    {
        PlaylistDownload::Shared &s = *m_shared;
        // Flushed at once, so that the reader sees every byte counted.
        if (s.file->write(data, size) != size || !s.file->flush())
            return -1;
        {
            std::lock_guard lock(s.mutex);
            s.written += size;
            if (s.scheduled || s.feeding || s.closed || s.whole || s.written - s.fed < feedStep)
                return size;
            s.scheduled = true;
        }
        QThreadPool::globalInstance()->start([shared = m_shared] { PlaylistDownload::Shared::run(shared); });
        return size;
    }

private:
    std::shared_ptr<PlaylistDownload::Shared> m_shared;
};

} // namespace

PlaylistDownload::PlaylistDownload(std::shared_ptr<QFileDevice> file)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->file = std::move(file);
    m_shared->reader.setFileName(m_shared->file->fileName());
    m_shared->whole = !m_shared->reader.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_device = std::make_unique<Device>(m_shared);
}

PlaylistDownload::~PlaylistDownload()
{
    abandon();
}

QIODevice *PlaylistDownload::device()
{
    return m_device.get();
}

M3UCatalog PlaylistDownload::finish()
{
    Shared &s = *m_shared;
    std::unique_lock lock(s.mutex);
    s.closed = true;
    // A job queued but not started finds the stream closed; the one under way is waited for.
    s.idle.wait(lock, [&s] { return !s.feeding; });
    s.feeding = true;
    s.feed(lock, true);
    const bool whole = s.whole;
    lock.unlock();
    if (!whole)
        return s.stream->finish();
    s.stream.reset();
    if (s.reader.isOpen())
        return PlaylistFile::read(s.reader);
    QFile again(s.file->fileName());
    return again.open(QIODevice::ReadOnly) ? PlaylistFile::read(again) : M3UCatalog();
}

void PlaylistDownload::abandon()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->closed = true;
    m_shared->stopped = true;
}
