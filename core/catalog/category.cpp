/*
 * Builds a Category from a provider's raw name, keeping both the cleaned and the raw text.
 */
#include "category.h"

#include "text/texttools.h"
#include "text/texttools_p.h"
#include "text/unicodetext.h"

Category Category::make(const QString &id, const QString &rawName)
{
    QStringList ignoredBadges;
    const QString stripped = TextTools::stripPrefixes(TextTools::replaceSuperscripts(rawName, ignoredBadges));
    // This view points into stripped, which must outlive it.
    const QStringView n = UnicodeText::trimmed(
        stripped, [](char16_t c) { return TextTools::detail::isSeparator(c) || UnicodeText::isWhitespace(c); });
    Category category;
    category.id = id;
    // A name that cleaning empties falls back to the trimmed raw text.
    category.name
        = n.isEmpty() ? UnicodeText::trimmedWhitespace(rawName).toString() : TextTools::titleCaseIfShouting(n);
    category.rawName = rawName;
    // Judged on the raw name, since cleaning may drop the marker.
    category.isAdult = TextTools::isAdult(rawName);
    return category;
}
