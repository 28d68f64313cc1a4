/*
 * Works out how many poster columns fit a width, then how wide each becomes.
 */
#include "posterlayout.h"

#include <algorithm>
#include <cmath>

int PosterLayout::columns(qreal width, qreal minWidth)
{
    const qreal room = width - 2 * sidePadding;
    if (!(minWidth > 0) || !(room > minWidth))
        return 1;
    // n columns have n − 1 gaps, hence the extra spacing: width 400 with minimum 112 gives 374 /
    // 126, so 2.
    return std::max(1, static_cast<int>(std::floor((room + columnSpacing) / (minWidth + columnSpacing))));
}

qreal PosterLayout::columnWidth(qreal width, qreal minWidth)
{
    const int n = columns(width, minWidth);
    const qreal room = width - 2 * sidePadding - columnSpacing * (n - 1);
    return std::clamp<qreal>(room / n, std::min<qreal>(minWidth, std::max<qreal>(room, 0)), minWidth * 1.35);
}
