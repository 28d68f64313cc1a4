/*
 * Saves the window's geometry under one settings key and works out where to reopen it. `restore`
 * passes the saved frame and the screen's available area to `fit`, which does the arithmetic
 * without touching the window. Without a screen the area is invalid, and `fit` then skips the
 * steps that need one.
 */
#include "windowplacement.h"

#include <QScreen>
#include <QSettings>
#include <QWindow>
#include <algorithm>

namespace
{

const QString key = QStringLiteral("window/geometry");

int clampInto(int start, int length, int areaStart, int areaLength)
{
    // The max keeps the upper bound from dropping below the lower one, which std::clamp requires.
    // A start of 1500 with length 1180 in an area from 0 to 1920 becomes 740.
    return std::clamp(start, areaStart, areaStart + std::max(0, areaLength - length));
}

} // namespace

namespace WindowPlacement
{

QRect fit(const std::optional<QRect> &remembered, const QRect &available)
{
    const bool usable = remembered && remembered->isValid();
    QSize size = usable ? remembered->size() : firstSize;
    if (available.isValid())
        size = size.boundedTo(available.size());
    // Applied after the area's limit, so the minimum wins: a height of 820 in a 500 high area
    // becomes 500, then 600.
    size = size.expandedTo(minimumSize);
    if (!usable) {
        QRect centred({}, size);
        centred.moveCenter(available.center());
        return available.isValid() ? centred : QRect({}, size);
    }
    if (!available.isValid())
        return { remembered->topLeft(), size };
    return { clampInto(remembered->x(), size.width(), available.x(), available.width()),
        clampInto(remembered->y(), size.height(), available.y(), available.height()), size.width(), size.height() };
}

std::optional<QRect> remembered()
{
    const QVariant value = QSettings().value(key);
    if (value.typeId() != QMetaType::QRect)
        return std::nullopt;
    return value.toRect();
}

void restore(QWindow *window)
{
    const QRect available = window->screen() ? window->screen()->availableGeometry() : QRect();
    window->setMinimumSize(minimumSize);
    window->setGeometry(fit(remembered(), available));
}

void remember(const QWindow *window)
{
    QSettings().setValue(key, window->geometry());
}

} // namespace WindowPlacement
