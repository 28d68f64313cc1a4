/*
 * Maps each ContentKind to its stored text and back through one table, so both directions agree.
 */
#include "contentkind.h"

#include <array>

namespace
{
struct KindName {
    ContentKind kind;
    const char16_t *name;
};
constexpr std::array<KindName, 5> kKinds { {
    { ContentKind::Live, u"live" },
    { ContentKind::Movie, u"movie" },
    { ContentKind::Episode, u"episode" },
    { ContentKind::Series, u"series" },
    { ContentKind::Other, u"other" },
} };
} // namespace

namespace ContentKinds
{

QString toString(ContentKind kind)
{
    for (const auto &k : kKinds) {
        if (k.kind == kind)
            return QString::fromUtf16(k.name);
    }
    // Reached only by a value without a row in the table.
    return QStringLiteral("other");
}

// The match is exact and case-sensitive: "live" is found, "Live" is not.
std::optional<ContentKind> fromString(QStringView text)
{
    for (const auto &k : kKinds) {
        if (text == QStringView(k.name))
            return k.kind;
    }
    return std::nullopt;
}

} // namespace ContentKinds
