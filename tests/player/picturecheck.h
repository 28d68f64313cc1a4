#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringList>

// Reads which colour of the generated test picture (red, green, blue, yellow stripes) a grabbed
// window shows at points given as fractions of its size.
namespace PictureCheck
{

inline QString hueAt(const QImage &image, QPointF relative)
{
    const QColor c
        = image.pixelColor(int(relative.x() * (image.width() - 1)), int(relative.y() * (image.height() - 1)));
    const auto high = [](int v) { return v > 160; };
    const auto low = [](int v) { return v < 90; };
    if (c.red() < 50 && c.green() < 50 && c.blue() < 50)
        return QStringLiteral("black");
    if (high(c.red()) && low(c.green()) && low(c.blue()))
        return QStringLiteral("red");
    if (low(c.red()) && high(c.green()) && low(c.blue()))
        return QStringLiteral("green");
    if (low(c.red()) && low(c.green()) && high(c.blue()))
        return QStringLiteral("blue");
    if (high(c.red()) && high(c.green()) && low(c.blue()))
        return QStringLiteral("yellow");
    return c.name();
}

// Where the picture lies on a black ground: the first and last lit pixels of the row and of the
// column through the given point (fractions of the image's size).
inline QRect litBounds(const QImage &image, QPointF through = { 0.3, 0.5 })
{
    const int x0 = int(through.x() * (image.width() - 1));
    const int y0 = int(through.y() * (image.height() - 1));
    const auto lit = [&](int x, int y) {
        return hueAt(image, { double(x) / (image.width() - 1), double(y) / (image.height() - 1) })
            != QStringLiteral("black");
    };
    int left = 0, right = image.width() - 1, top = 0, bottom = image.height() - 1;
    while (left < right && !lit(left, y0))
        ++left;
    while (right > left && !lit(right, y0))
        --right;
    while (top < bottom && !lit(x0, top))
        ++top;
    while (bottom > top && !lit(x0, bottom))
        --bottom;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Above the middle near the top, then near the left and right edges at mid-height.
inline QStringList probe(const QImage &image)
{
    return { hueAt(image, { 0.4, 0.05 }), hueAt(image, { 0.1, 0.5 }), hueAt(image, { 0.9, 0.5 }) };
}

} // namespace PictureCheck
