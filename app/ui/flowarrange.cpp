/*
 * Computes the flow layout as plain arithmetic, without any items. `arrange` groups the sizes into
 * rows, and both `size` and `positions` work from those rows, so they need the same spacing that
 * `arrange` was given.
 */
#include "flowarrange.h"

#include <algorithm>

QList<FlowArrange::Row> FlowArrange::arrange(const QList<QSizeF> &sizes, qreal maxWidth, qreal spacing)
{
    QList<Row> rows;
    Row current;
    qreal x = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        const QSizeF size = sizes.at(i);
        qreal gap = 0;
        // The first child of a row is taken whatever its width, so an oversized one gets its own
        // row and no row is empty.
        if (!current.indices.isEmpty()) {
            // A comparison with a value that is not a number is false: the child stays.
            if (maxWidth + 0.5 < x + spacing + size.width()) {
                // With widths 40, 40, 40, spacing 10 and maximum 100, x reaches 90; the third
                // child would need 140, so this row closes at 90.
                current.width = x;
                rows.append(current);
                current = Row();
                x = 0;
            } else {
                gap = spacing;
            }
        }
        current.height = std::max(current.height, size.height());
        current.indices.append(i);
        current.sizes.append(size);
        x += size.width() + gap;
    }
    if (!current.indices.isEmpty()) {
        current.width = x;
        rows.append(current);
    }
    return rows;
}

QSizeF FlowArrange::size(const QList<Row> &rows, qreal spacing)
{
    qreal width = 0;
    qreal height = 0;
    for (const Row &row : rows) {
        width = std::max(width, row.width);
        height += row.height;
    }
    // Gaps lie only between rows; the test keeps an empty list from giving a negative height.
    if (!rows.isEmpty())
        height += spacing * (rows.size() - 1);
    return { width, height };
}

QList<QPointF> FlowArrange::positions(const QList<Row> &rows, qreal spacing)
{
    QList<QPointF> result;
    qreal y = 0;
    for (const Row &row : rows) {
        qreal x = 0;
        for (const QSizeF &size : row.sizes) {
            // A child 20 high in a row 30 high sits 5 lower than the row's top.
            result.append({ x, y + (row.height - size.height()) * 0.5 });
            x += size.width() + spacing;
        }
        y += row.height + spacing;
    }
    return result;
}
