/*
 * Rebuilds movies and series from stored refs, cleaning the name again; fields a ref does not
 * carry, such as the rating, stay empty.
 */
#include "ids.h"
#include "movie.h"
#include "series.h"
#include "text/texttools.h"

Movie Movie::fromRef(const ContentRef &ref)
{
    TextTools::CleanTitle title = TextTools::cleanTitle(ref.name);
    Movie m;
    m.id = ref.id;
    m.streamId = Ids::numericPart(ref.id);
    // Movie::ref stores the cleaned name, so the provider's raw text does not come back through
    // it.
    m.rawName = ref.name;
    m.name = std::move(title.name);
    m.year = title.year;
    m.badges = std::move(title.badges);
    m.poster = ref.image;
    m.ext = ref.ext.value_or(QStringLiteral("mp4"));
    m.categoryId = ref.group.value_or(QString());
    m.url = ref.url;
    return m;
}

Series Series::fromRef(const ContentRef &ref)
{
    TextTools::CleanTitle title = TextTools::cleanTitle(ref.name);
    Series s;
    s.id = ref.id;
    // The stored series id wins, then the id's digits ("x:42" gives "42"), then the whole id.
    s.seriesId = ref.seriesId.value_or(Ids::numericPart(ref.id).value_or(ref.id));
    s.rawName = ref.name;
    s.name = std::move(title.name);
    s.year = title.year;
    s.cover = ref.image;
    s.categoryId = ref.group.value_or(QString());
    return s;
}
