/*
 * Draws the engine's latest picture over a black rectangle in the Qt Quick scene. A new frame, a
 * change of picture mode or a resize only asks for an update; updatePaintNode() later fetches the
 * picture and place() works out which part of it goes where. Size changes pass through
 * layoutChanged(), which also gives the engine the size its crop and aspect settings are derived
 * from.
 */
#include "videosurface.h"

#include "videoframes.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGTexture>

VideoSurface::VideoSurface(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void VideoSurface::setEngine(VideoEngine *engine)
{
    if (m_engine == engine)
        return;
    // Both senders must be disconnected, since the frames object has its own connection to this
    // item.
    if (m_engine) {
        m_engine->frames()->disconnect(this);
        m_engine->disconnect(this);
    }
    m_engine = engine;
    if (m_engine) {
        // Frames are announced on the decoder's thread; the item is only touched here.
        connect(m_engine->frames(), &VideoFrames::frameReady, this, &QQuickItem::update, Qt::QueuedConnection);
        connect(m_engine, &VideoEngine::aspectChanged, this, &QQuickItem::update);
        // The QPointer is null by then, so the next paint leaves only the black ground.
        connect(m_engine, &QObject::destroyed, this, &QQuickItem::update);
        // An invalid size differs from any real one, so layoutChanged() sends the size to the new
        // engine even though the item was not resized.
        m_lastSize = QSizeF();
        layoutChanged();
    }
    Q_EMIT engineChanged();
    update();
}

void VideoSurface::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    layoutChanged();
}

void VideoSurface::layoutChanged()
{
    const QSizeF current = size();
    if (current == m_lastSize)
        return;
    m_lastSize = current;
    if (m_engine) {
        // The size must be stored first, because applyAspect() computes its geometry from it.
        m_engine->setViewSize(current);
        m_engine->applyAspect();
    }
    update();
}

// For a 640x360 picture in an 800x800 item, Fit gives an 800x450 target at (0, 175). Fill takes
// the 360x360 source at (140, 0) and covers the item. An empty size on either side gives an empty
// target.
VideoSurface::Placement VideoSurface::place(VideoEngine::AspectMode mode, QSizeF picture, QSizeF item)
{
    const QRectF whole(QPointF(0, 0), picture);
    const QRectF bounds(QPointF(0, 0), item);
    if (picture.isEmpty() || item.isEmpty())
        return { whole, QRectF() };
    switch (mode) {
    case VideoEngine::AspectMode::Fit: {
        const QSizeF shown = picture.scaled(item, Qt::KeepAspectRatio);
        const QPointF corner((item.width() - shown.width()) / 2, (item.height() - shown.height()) / 2);
        return { whole, QRectF(corner, shown) };
    }
    case VideoEngine::AspectMode::Fill: {
        const QSizeF cropped = item.scaled(picture, Qt::KeepAspectRatio);
        const QPointF corner((picture.width() - cropped.width()) / 2, (picture.height() - cropped.height()) / 2);
        return { QRectF(corner, cropped), bounds };
    }
    case VideoEngine::AspectMode::Stretch:
        break;
    }
    return { whole, bounds };
}

// Runs on the render thread while the GUI thread waits, which is why it may read the item's
// members. The background is the root node and the picture its only child, absent when there is
// nothing to show.
QSGNode *VideoSurface::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *background = static_cast<QSGRectangleNode *>(oldNode);
    if (background == nullptr) {
        background = window()->createRectangleNode();
        background->setColor(Qt::black);
    }
    background->setRect(boundingRect());

    const QImage frame = m_engine ? m_engine->frames()->latest() : QImage();
    auto *picture = static_cast<QSGImageNode *>(background->firstChild());
    // The cache key identifies the image's content, so the texture is kept when only the size or
    // the mode changed.
    if (picture != nullptr && (frame.isNull() || frame.cacheKey() != m_shownImageKey)) {
        // A node owning its texture deletes it with itself; a new picture gets a new node.
        background->removeChildNode(picture);
        delete picture;
        picture = nullptr;
    }
    m_shownImageKey = frame.isNull() ? 0 : frame.cacheKey();
    if (frame.isNull())
        return background;
    if (picture == nullptr) {
        picture = window()->createImageNode();
        picture->setTexture(window()->createTextureFromImage(frame));
        picture->setOwnsTexture(true);
        picture->setFiltering(QSGTexture::Linear);
        background->appendChildNode(picture);
    }
    // Placed at the picture's shown size; the source rectangle then goes back to its pixels.
    const QSizeF pixels = frame.size();
    // A non-null frame implies an engine, so no further check is needed here.
    QSizeF shown = m_engine->frames()->shownSize();
    if (shown.isEmpty())
        shown = pixels;
    const Placement placement = place(m_engine->aspect(), shown, size());
    // With 640x386 pixels shown at 640x360, sy is about 1.072, and a source height of 360 goes
    // back to 386 pixel lines.
    const qreal sx = pixels.width() / shown.width();
    const qreal sy = pixels.height() / shown.height();
    const QRectF &source = placement.source;
    picture->setSourceRect(QRectF(source.x() * sx, source.y() * sy, source.width() * sx, source.height() * sy));
    picture->setRect(placement.target);
    return background;
}
