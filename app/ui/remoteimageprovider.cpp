/*
 * Connects QML image sources to the ImageLoader. The QML singleton builds a source string from a
 * size and an address, the engine hands its id to the provider, and the provider parses it and
 * returns a response that asks the loader for the picture. The response and the loader's callback
 * share a locked state, so picture, cancellation and destruction may come in any order and from
 * different threads.
 */
#include "remoteimageprovider.h"

#include "imageloader.h"

#include <QMutex>
#include <QQmlEngine>
#include <QUrl>
#include <memory>

namespace
{

const QString providerName = QStringLiteral("nuvo");

// One request of the image engine. It lives until it emits `finished`, which happens once:
// when the picture arrives or when the engine cancels it, whichever comes first.
class Response : public QQuickImageResponse
{
public:
    Response(ImageLoader *loader, const QString &url, qreal maxPixel)
        : m_state(std::make_shared<State>())
    {
        m_state->response = this;
        // Queued so that image runs on the loader's thread whichever thread asked, and so that
        // nothing can finish inside this constructor. The lambda holds the shared state rather
        // than this, which may be gone by then.
        QMetaObject::invokeMethod(
            loader,
            [loader, url, maxPixel, state = m_state] {
                loader->image(url, maxPixel, loader, [state](const QImage &image) { finishOnce(state, image); });
            },
            Qt::QueuedConnection);
    }

    // An engine that goes away may drop a request that never finished: a late picture then
    // finds no response to finish.
    ~Response() override
    {
        // Waits for a finishOnce running on another thread, then clears the pointer so that later
        // ones return early.
        const QMutexLocker lock(&m_state->lock);
        m_state->done = true;
        m_state->response = nullptr;
    }

    QQuickTextureFactory *textureFactory() const override
    {
        const QMutexLocker lock(&m_state->lock);
        return QQuickTextureFactory::textureFactoryForImage(m_state->image);
    }

    QString errorString() const override
    {
        const QMutexLocker lock(&m_state->lock);
        return m_state->image.isNull() ? QStringLiteral("no picture") : QString();
    }

    void cancel() override { finishOnce(m_state, {}); }

private:
    struct State {
        // Recursive because a slot connected directly to finished may call textureFactory or
        // errorString, or delete the response, while finishOnce still holds the lock.
        QRecursiveMutex lock;
        bool done = false;
        QImage image;
        Response *response = nullptr;
    };

    // Held across the signal, so the response cannot be destroyed while it is being finished.
    static void finishOnce(const std::shared_ptr<State> &state, const QImage &image)
    {
        const QMutexLocker lock(&state->lock);
        if (state->done || !state->response)
            return;
        state->done = true;
        state->image = image;
        Q_EMIT state->response->finished();
    }

    std::shared_ptr<State> m_state;
};

} // namespace

RemoteImageProvider::RemoteImageProvider(ImageLoader *loader)
    : m_loader(loader)
{
}

QQuickImageResponse *RemoteImageProvider::requestImageResponse(const QString &id, const QSize &)
{
    QString url;
    qreal maxPixel = 0;
    // An id that does not parse becomes an empty address, which the loader answers with a null
    // image, so the response still finishes and reports an error.
    if (!ImageLoaderQml::parse(id, &url, &maxPixel))
        url.clear();
    return new Response(m_loader, url, maxPixel);
}

ImageLoaderQml *ImageLoaderQml::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    // The engine takes ownership of the provider, and the check keeps an already installed one
    // from being replaced.
    if (!qmlEngine->imageProvider(providerName))
        qmlEngine->addImageProvider(providerName, new RemoteImageProvider(ImageLoader::shared()));
    return new ImageLoaderQml(qmlEngine);
}

ImageLoaderQml::ImageLoaderQml(QQmlEngine *engine)
    : QObject(engine)
{
}

QString ImageLoaderQml::id(const QString &url, qreal maxPixel)
{
    // The size comes first because digits hold no slash, so parse can split at the first one. "a
    // b" at 120.7 gives "120/a%20b".
    return QString::number(qint64(std::clamp<qreal>(maxPixel >= 0 ? maxPixel : 0, 0, 1e9))) + QLatin1Char('/')
        + QString::fromLatin1(QUrl::toPercentEncoding(url));
}

bool ImageLoaderQml::parse(const QString &id, QString *url, qreal *maxPixel)
{
    const qsizetype slash = id.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    // Both outputs are written even when the size is not a number, so they count only if true is
    // returned.
    bool ok = false;
    *maxPixel = id.left(slash).toLongLong(&ok);
    *url = QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8());
    return ok;
}

QString ImageLoaderQml::source(const QString &url, qreal maxPixel) const
{
    if (url.isEmpty())
        return {};
    return QStringLiteral("image://") + providerName + QLatin1Char('/') + id(url, maxPixel);
}

bool ImageLoaderQml::isCached(const QString &url, qreal maxPixel) const
{
    return !url.isEmpty() && !ImageLoader::shared()->cached(url, maxPixel).isNull();
}
