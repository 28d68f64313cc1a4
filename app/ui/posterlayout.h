#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Sizes of the poster grids by the screen's size class, and the grid's column arithmetic.
namespace PosterLayout
{
[[nodiscard]] constexpr qreal minWidth(bool compact)
{
    return compact ? 96 : 112;
}
[[nodiscard]] constexpr qreal cardWidth(bool compact)
{
    return compact ? 98 : 116;
}
constexpr qreal sidePadding = 20;
constexpr qreal columnSpacing = 14;
constexpr qreal rowSpacing = 18;
// Columns of at least `minWidth` that fit a grid `width` wide (its side paddings included);
// at least one.
[[nodiscard]] int columns(qreal width, qreal minWidth);
// The width each column gets: the room shared out, at most 1.35 × `minWidth`.
[[nodiscard]] qreal columnWidth(qreal width, qreal minWidth);
} // namespace PosterLayout

class PosterLayoutQml : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PosterLayout)
    QML_SINGLETON

public:
    using QObject::QObject;
    Q_INVOKABLE [[nodiscard]] qreal minWidth(bool compact) const { return PosterLayout::minWidth(compact); }
    Q_INVOKABLE [[nodiscard]] qreal cardWidth(bool compact) const { return PosterLayout::cardWidth(compact); }
    Q_INVOKABLE [[nodiscard]] int columns(qreal width, qreal minWidth) const
    {
        return PosterLayout::columns(width, minWidth);
    }
    Q_INVOKABLE [[nodiscard]] qreal columnWidth(qreal width, qreal minWidth) const
    {
        return PosterLayout::columnWidth(width, minWidth);
    }
};
