/*
 * Makes a bare movie or series from a reference, whose name serves as both raw and shown name.
 */
#include "ids.h"
#include "movie.h"
#include "series.h"
#include "text/texttools.h"

Movie Movie::fromRef(const ContentRef &ref)
{
    Movie m;
    m.id = ref.id;
    m.rawName = ref.name;
    m.name = ref.name;
    return m;
}

Series Series::fromRef(const ContentRef &ref)
{
    Series s;
    s.id = ref.id;
    s.rawName = ref.name;
    s.name = ref.name;
    return s;
}
