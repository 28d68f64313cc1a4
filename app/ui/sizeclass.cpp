#include "sizeclass.h"

SizeClass::Kind SizeClass::of(double width)
{
    // A width that is not a number has no size to speak of: the roomy layout.
    return width < compactBelow ? Kind::Compact : Kind::Regular;
}

bool SizeClass::isCompact(double width)
{
    return of(width) == Kind::Compact;
}
