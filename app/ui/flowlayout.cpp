/*
 * Lays out child items through Qt Quick's polish step. Changes to the children, the spacing or the
 * width only request a polish, so several of them in one frame lead to one `updatePolish`. That
 * method measures the visible children, has FlowArrange compute the rows, then applies the
 * positions and its own implicit size.
 */
#include "flowlayout.h"

#include "flowarrange.h"

#include <limits>

FlowLayout::FlowLayout(QQuickItem *parent)
    : QQuickItem(parent)
{
}

void FlowLayout::setSpacing(qreal spacing)
{
    if (qFuzzyCompare(m_spacing, spacing))
        return;
    m_spacing = spacing;
    polish();
    Q_EMIT spacingChanged();
}

void FlowLayout::itemChange(ItemChange change, const ItemChangeData &data)
{
    if (change == ItemChildAddedChange)
        watch(data.item);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
        polish();
    QQuickItem::itemChange(change, data);
}

void FlowLayout::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // Height has no part in the wrapping, so a change of height alone needs no new layout.
    if (newGeometry.width() != oldGeometry.width())
        polish();
}

void FlowLayout::watch(QQuickItem *child)
{
    // A child's own size and visibility changes do not pass through this item's `itemChange` as
    // additions or removals do, hence these connections.
    connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
    connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
}

void FlowLayout::updatePolish()
{
    QList<QQuickItem *> items;
    QList<QSizeF> sizes;
    for (QQuickItem *child : childItems()) {
        // A hidden child takes neither room nor spacing.
        if (!child->isVisible())
            continue;
        items.append(child);
        sizes.append({ child->implicitWidth(), child->implicitHeight() });
    }
    // Without an explicit width, `width()` follows the implicit width set below, so using it would
    // make the layout depend on its own last result.
    const qreal maxWidth = widthValid() ? width() : std::numeric_limits<qreal>::infinity();
    const auto rows = FlowArrange::arrange(sizes, maxWidth, m_spacing);
    const auto points = FlowArrange::positions(rows, m_spacing);
    for (int i = 0; i < items.size(); ++i) {
        items[i]->setPosition(points.at(i));
        items[i]->setSize(sizes.at(i));
    }
    const QSizeF size = FlowArrange::size(rows, m_spacing);
    setImplicitSize(size.width(), size.height());
}
