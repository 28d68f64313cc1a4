/*
 * Makes a category from its raw name, which also decides the adult flag.
 */
#include "category.h"

#include "text/texttools.h"

Category Category::make(const QString &id, const QString &rawName)
{
    return Category { id, TextTools::stripPrefixes(rawName), rawName, TextTools::isAdult(rawName) };
}
