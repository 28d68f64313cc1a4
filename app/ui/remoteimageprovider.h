#pragma once

#include <QObject>
#include <QQuickAsyncImageProvider>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ImageLoader;
class QJSEngine;
class QQmlEngine;

// Serves "image://nuvo/<size>/<percent-encoded address>" from an ImageLoader.
class RemoteImageProvider : public QQuickAsyncImageProvider
{
public:
    explicit RemoteImageProvider(ImageLoader *loader);
    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

private:
    ImageLoader *m_loader;
};

// QML face of the image loader. Made with the engine, it installs the provider there, so
// `ImageLoader.source(...)` works in any engine that imports the kit.
class ImageLoaderQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ImageLoader)
    QML_SINGLETON

public:
    static ImageLoaderQml *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // The image source of an address at a size in pixels; empty for no address.
    Q_INVOKABLE [[nodiscard]] QString source(const QString &url, qreal maxPixel) const;
    // True when the memory cache already holds the picture (shown without a fade).
    Q_INVOKABLE [[nodiscard]] bool isCached(const QString &url, qreal maxPixel) const;
    // The provider's id for an address and size, and back.
    [[nodiscard]] static QString id(const QString &url, qreal maxPixel);
    [[nodiscard]] static bool parse(const QString &id, QString *url, qreal *maxPixel);

private:
    // Not default-constructible, so QML makes it through `create` (which installs the provider).
    explicit ImageLoaderQml(QQmlEngine *engine);
};
