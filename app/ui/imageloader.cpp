/*
 * Answers picture requests from the quickest source at hand: built-in assets, the memory cache,
 * bytes awaiting their disk write, the disk cache, then the network. The request table and the
 * network manager are used on the loader's thread, while decoding and disk writes run on two
 * thread pools that post their results back with queued calls. A miss goes from image through
 * start, and through fetch if no file is stored, and ends in finish, which fills the memory cache
 * and calls the waiters. The memory cache and the unwritten bytes each have their own lock because
 * several threads reach them.
 */
#include "imageloader.h"

#include "http/httpclient.h"
#include "io/atomicwrite.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace
{

constexpr qreal minimumPixel = 64;

// Whole pixels of a size, kept in a sane range whatever the caller passed.
qint64 wholePixels(qreal maxPixel)
{
    // Written as a negation so that a NaN, which fails every comparison, becomes 0 along with
    // negative sizes.
    if (!(maxPixel >= 0))
        return 0;
    // The cap comes before the cast, since converting an infinite or huge floating-point value to
    // an integer is undefined.
    return static_cast<qint64>(std::min<qreal>(maxPixel, 1e9));
}

bool fetchable(const QUrl &url)
{
    // QUrl lower-cases the scheme when parsing, so "HTTP" passes the comparison too.
    const QString scheme = url.scheme();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

// Removes the oldest files until the folder holds at most `limit` bytes; returns what it holds.
qint64 trim(const QString &dir, qint64 limit)
{
    QList<QFileInfo> files;
    qint64 total = 0;
    QDirIterator it(dir, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        files.append(it.fileInfo());
        total += files.last().size();
    }
    if (total <= limit)
        return total;
    // Age is the modification time, which reading does not change, so files go in the order they
    // were written, not by last use.
    std::sort(files.begin(), files.end(),
        [](const QFileInfo &a, const QFileInfo &b) { return a.lastModified() < b.lastModified(); });
    for (const QFileInfo &file : files) {
        if (total <= limit)
            break;
        // A file that cannot be removed stays in the total, and the loop makes up for it with the
        // next oldest.
        if (QFile::remove(file.absoluteFilePath()))
            total -= file.size();
    }
    return total;
}

qint64 folderBytes(const QString &dir)
{
    qint64 total = 0;
    QDirIterator it(dir, QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

} // namespace

ImageLoader::ImageLoader(const QString &cacheDir, QObject *parent, qint64 diskLimit)
    : QObject(parent)
    , m_cacheDir(cacheDir)
    , m_network(new QNetworkAccessManager(this))
    , m_diskLimit(diskLimit)
{
    m_memory.setMaxCost(memoryLimit);
    // A single thread runs the store calls one after another, which is why m_diskBytes needs no
    // lock.
    m_disk.setMaxThreadCount(1);
    // Half the ideal thread count but at least two: 12 gives 6, and 2 still gives 2.
    m_decoders.setMaxThreadCount(std::max(2, QThread::idealThreadCount() / 2));
    // Redirects are followed, except from https down to http.
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

ImageLoader::~ImageLoader()
{
    // The decoders must drain first, because their jobs use this object's members and may still
    // queue disk writes. Waiting for the disk first could let a late write outlive the members it
    // uses.
    m_decoders.waitForDone();
    m_disk.waitForDone();
}

ImageLoader *ImageLoader::shared()
{
    static QPointer<ImageLoader> loader;
    // The application object owns the loader, and the QPointer turns null when that owner deletes
    // it, so no dangling pointer is returned.
    if (!loader) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        loader = new ImageLoader(base + QStringLiteral("/images"), QCoreApplication::instance());
    }
    return loader;
}

QString ImageLoader::key(const QString &url, qreal maxPixel)
{
    return url + QLatin1Char('#') + QString::number(wholePixels(maxPixel));
}

QImage ImageLoader::cached(const QString &url, qreal maxPixel) const
{
    // Looking up an object in a QCache also marks it as recently used, so even this read needs the
    // lock. The returned copy shares the pixels and stays valid if the entry is evicted later.
    const QMutexLocker lock(&m_memoryLock);
    const QImage *image = m_memory.object(key(url, maxPixel));
    return image ? *image : QImage();
}

QImage ImageLoader::asset(const QString &name)
{
    // Refusing a slash keeps the name from reaching outside the assets folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    for (const char *ext : { ".svg", ".png", ".jpg" }) {
        const QString path = QStringLiteral(":/nuvoro/assets/") + name + QLatin1String(ext);
        if (QFile::exists(path))
            return QImage(path);
    }
    return {};
}

QImage ImageLoader::downsample(const QByteArray &data, qreal maxPixel)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size read below is the one before turning, but a quarter turn only swaps the sides, so
    // the longer one stays the same.
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid())
        return {};
    const qreal limit = std::max<qreal>(wholePixels(maxPixel), minimumPixel);
    const int longer = std::max(size.width(), size.height());
    // A 1000×1500 picture asked at 300 gets the factor 0.2 and decodes to 200×300. The lower bound
    // of 1 matters for thin pictures: 4000×3 at 300 would otherwise round to a height of 0.
    if (longer > limit) {
        const qreal factor = limit / longer;
        reader.setScaledSize(
            QSize(std::max(1, qRound(size.width() * factor)), std::max(1, qRound(size.height() * factor))));
    }
    QImage image = reader.read();
    if (image.isNull())
        image = QImage::fromData(data); // no scaled decoding: the whole picture
    return image;
}

QString ImageLoader::cacheFile(const QString &url) const
{
    // The hash gives a fixed-length name with no characters a file system refuses. The size is not
    // part of it, so one stored file serves every thumbnail size.
    const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_cacheDir + QLatin1Char('/') + QString::fromLatin1(hash);
}

void ImageLoader::image(const QString &url, qreal maxPixel, QObject *context, Done done)
{
    if (url.startsWith(QLatin1String("asset:"))) {
        const QImage picture = asset(url.mid(6));
        // Posted although the picture is at hand, so a caller sees the same order of events on a
        // hit as on a miss.
        QMetaObject::invokeMethod(
            this,
            [context = QPointer<QObject>(context), done, picture] {
                if (context)
                    done(picture);
            },
            Qt::QueuedConnection);
        return;
    }
    const QString k = key(url, maxPixel);
    if (const QImage hit = cached(url, maxPixel); !hit.isNull()) {
        QMetaObject::invokeMethod(
            this,
            [context = QPointer<QObject>(context), done, hit] {
                if (context)
                    done(hit);
            },
            Qt::QueuedConnection);
        return;
    }
    // Must be read before the next line, whose operator[] creates the entry; afterwards the key
    // would always be found and no download would start.
    const bool running = m_inFlight.contains(k);
    m_inFlight[k].waiters.append({ context, std::move(done) });
    if (!running)
        start(k, url, maxPixel);
}

void ImageLoader::start(const QString &key, const QString &url, qreal maxPixel)
{
    const QUrl address(url);
    if (!fetchable(address)) {
        // Posted because image is still on the stack here, and calling finish directly would run
        // the waiters before it returns.
        QMetaObject::invokeMethod(
            this, [this, key] { finish(key, {}); }, Qt::QueuedConnection);
        return;
    }
    // A file already downloaded answers, whatever its age.
    const QString file = cacheFile(url);
    m_decoders.start([this, key, url, file, maxPixel] {
        QByteArray data;
        {
            const QMutexLocker lock(&m_unwrittenLock);
            data = m_unwritten.value(file);
        }
        // No entry gives a null array, and only then is the disk tried.
        if (data.isNull()) {
            QFile stored(file);
            if (!stored.open(QIODevice::ReadOnly)) {
                // The network manager belongs to the loader's thread, so the worker posts the
                // fetch back instead of calling it.
                QMetaObject::invokeMethod(
                    this, [this, key, url, maxPixel] { fetch(key, url, maxPixel); }, Qt::QueuedConnection);
                return;
            }
            data = stored.readAll();
        }
        const QImage image = downsample(data, maxPixel);
        QMetaObject::invokeMethod(
            this, [this, key, image] { finish(key, image); }, Qt::QueuedConnection);
    });
}

void ImageLoader::fetch(const QString &key, const QString &url, qreal maxPixel)
{
    QNetworkRequest request { QUrl(url) };
    request.setRawHeader("User-Agent", HTTPClient::userAgent());
    request.setTransferTimeout(timeoutMs);
    // Qt's own network cache is bypassed, as the disk cache was already tried in start.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key, url, maxPixel] {
        // Deletion is deferred because the reply is still emitting its signal.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
            finish(key, {});
            return;
        }
        const QByteArray data = reply->readAll();
        const QString file = cacheFile(url);
        m_decoders.start([this, key, data, file, maxPixel] {
            const QImage image = downsample(data, maxPixel);
            // Only a file that reads as a picture is kept on disk.
            if (!image.isNull()) {
                {
                    // The bytes are entered before the write is queued and removed only after
                    // store returns, so a request in between finds them in memory or on disk. If
                    // the write fails they are dropped, and a later size downloads again.
                    const QMutexLocker lock(&m_unwrittenLock);
                    m_unwritten.insert(file, data);
                }
                m_disk.start([this, file, data] {
                    store(file, data);
                    const QMutexLocker lock(&m_unwrittenLock);
                    m_unwritten.remove(file);
                });
            }
            QMetaObject::invokeMethod(
                this, [this, key, image] { finish(key, image); }, Qt::QueuedConnection);
        });
    });
}

void ImageLoader::store(const QString &file, const QByteArray &data)
{
    if (!QDir().mkpath(m_cacheDir))
        return;
    QFile::setPermissions(m_cacheDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Counted before the new file is written; counting afterwards would include it, and the
    // addition below would count it twice.
    if (m_diskBytes < 0)
        m_diskBytes = folderBytes(m_cacheDir);
    if (!writeAtomically(file, data, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return;
    m_diskBytes += data.size();
    if (m_diskBytes > m_diskLimit)
        m_diskBytes = trim(m_cacheDir, m_diskLimit);
}

void ImageLoader::finish(const QString &key, const QImage &image)
{
    // Only the download that owns the entry removes it.
    const Download download = m_inFlight.take(key);
    if (!image.isNull()) {
        const QMutexLocker lock(&m_memoryLock);
        // Four bytes per pixel: a 300×450 thumbnail costs 540000, so about 233 of them fit.
        // Widening before the multiplication avoids an int overflow.
        const qsizetype cost = qsizetype(image.width()) * image.height() * 4;
        // The cache owns the new object and may delete it at once if it costs more than the whole
        // limit, so the waiters get the parameter instead. Failures are not stored, so a later
        // request tries again.
        m_memory.insert(key, new QImage(image), std::max<qsizetype>(1, cost));
    }
    for (const Waiter &waiter : download.waiters) {
        if (waiter.context)
            waiter.done(image);
    }
}
