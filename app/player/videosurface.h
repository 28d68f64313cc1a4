#pragma once

#include "videoengine.h"

#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>

// Shows the engine's picture on a black ground in the engine's picture mode, and tells the
// engine its size whenever that changes.
class VideoSurface : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(VideoEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)

public:
    explicit VideoSurface(QQuickItem *parent = nullptr);

    [[nodiscard]] VideoEngine *engine() const { return m_engine; }
    void setEngine(VideoEngine *engine);

    struct Placement {
        QRectF source; // part of the picture shown, in picture pixels
        QRectF target; // where it goes, in item coordinates
    };
    // Fit keeps the picture's ratio inside the item, fill covers the item and crops the
    // picture to the item's ratio, stretch covers the item with the whole picture.
    [[nodiscard]] static Placement place(VideoEngine::AspectMode mode, QSizeF picture, QSizeF item);

Q_SIGNALS:
    void engineChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

private:
    void layoutChanged();

    QPointer<VideoEngine> m_engine;
    QSizeF m_lastSize;
    qint64 m_shownImageKey = 0;
};
