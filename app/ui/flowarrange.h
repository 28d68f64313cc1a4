#pragma once

#include <QList>
#include <QPointF>
#include <QSizeF>

// Row breaking of the flow layout: children left to right, wrapped when the next one would make
// the row wider than the offered width by more than half a point.
namespace FlowArrange
{
struct Row {
    QList<int> indices;
    QList<QSizeF> sizes;
    qreal width = 0;
    qreal height = 0;
};

// `maxWidth` may be infinite (no width offered).
[[nodiscard]] QList<Row> arrange(const QList<QSizeF> &sizes, qreal maxWidth, qreal spacing);
// The size the container wants for these rows.
[[nodiscard]] QSizeF size(const QList<Row> &rows, qreal spacing);
// Top-left corner of each child, in child order, inside bounds starting at (0, 0).
[[nodiscard]] QList<QPointF> positions(const QList<Row> &rows, qreal spacing);
} // namespace FlowArrange
