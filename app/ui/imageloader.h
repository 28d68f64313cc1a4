#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Loads pictures by address for the whole app: downloads each once (one download per address
// and size, shared by every waiter), keeps the downloaded files in its own disk cache (answered
// whenever present, without revalidation; bounded to 400 MiB, oldest first), decodes them on a
// worker straight to a thumbnail of the size asked for, and keeps the thumbnails in a memory
// cache of 120 MiB of pixels. "asset:NAME" names one of the app's own pictures.
//
// Only http and https addresses are fetched: a playlist's "logo" must never read local files or
// other schemes; anything else gives no picture.
//
// Lives on the GUI thread; `cached` may be called from any thread.
class ImageLoader : public QObject
{
    Q_OBJECT

public:
    using Done = std::function<void(const QImage &)>;

    static constexpr qsizetype memoryLimit = 120 * 1024 * 1024;
    static constexpr qint64 defaultDiskLimit = 400LL * 1024 * 1024;
    static constexpr int timeoutMs = 20000;

    // `cacheDir` holds the downloaded files (made 0700 on first write), at most `diskLimit` bytes of them.
    explicit ImageLoader(const QString &cacheDir, QObject *parent = nullptr, qint64 diskLimit = defaultDiskLimit);
    ~ImageLoader() override;

    // The app's loader, caching under the app's cache location.
    [[nodiscard]] static ImageLoader *shared();

    // The memory cache's thumbnail for the address at that size, or a null image.
    [[nodiscard]] QImage cached(const QString &url, qreal maxPixel) const;
    // Calls `done` on this loader's thread with the picture decoded to at most `maxPixel` on its
    // longer side (never below 64), or a null image when it cannot be had. `done` is skipped when
    // `context` is gone by then. Never calls `done` before returning.
    void image(const QString &url, qreal maxPixel, QObject *context, Done done);

    // "address#size", the size truncated to whole pixels.
    [[nodiscard]] static QString key(const QString &url, qreal maxPixel);
    // Decodes at most `maxPixel` (at least 64) on the longer side, never upscaling, turned by the
    // file's orientation; the whole picture when no scaled decoding is possible.
    [[nodiscard]] static QImage downsample(const QByteArray &data, qreal maxPixel);
    // An app picture by name (its own resources), at its own size; null when there is none.
    [[nodiscard]] static QImage asset(const QString &name);

    [[nodiscard]] QString cacheDir() const { return m_cacheDir; }

private:
    struct Waiter {
        QPointer<QObject> context;
        Done done;
    };
    struct Download {
        QList<Waiter> waiters;
    };

    void start(const QString &key, const QString &url, qreal maxPixel);
    void fetch(const QString &key, const QString &url, qreal maxPixel);
    void finish(const QString &key, const QImage &image);
    // On the disk thread: keeps a downloaded file and trims the folder to its bound.
    void store(const QString &file, const QByteArray &data);
    [[nodiscard]] QString cacheFile(const QString &url) const;

    QString m_cacheDir;
    QNetworkAccessManager *m_network = nullptr;
    mutable QMutex m_memoryLock;
    QCache<QString, QImage> m_memory;
    QHash<QString, Download> m_inFlight;
    QThreadPool m_decoders;
    // Downloads decoded but not yet on disk, so another size asked meanwhile needs no second download.
    mutable QMutex m_unwrittenLock;
    QHash<QString, QByteArray> m_unwritten;
    QThreadPool m_disk; // one thread: file writes and trimming run in order
    qint64 m_diskLimit;
    qint64 m_diskBytes = -1; // bytes in the folder, known once counted; used on the disk thread only
};
