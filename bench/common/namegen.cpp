/*
 * Makes up channel and film names by joining a random prefix, one to four words and a random
 * suffix. Each choice is a plain modulo of mt19937, whose sequence the C++ standard fixes, so a
 * seed gives the same names with any standard library. Names may repeat.
 */
#include "namegen.h"

#include <random>

using namespace Qt::StringLiterals;

namespace
{

// The repeated empty strings are weights: 3 of 12 entries leave a name without a prefix, and 2 of
// 16 suffixes are empty.
const QStringList prefixes { QString(), QString(), QString(), u"FR: "_s, u"|UK| "_s, u"[VIP] "_s, u"AR | "_s,
    u"[FR] [VOD] "_s, u"SÉRIES - "_s, u"┃DE┃ "_s, u"MULTI: "_s, u"US ▎ "_s };
const QStringList words { u"canal"_s, u"sport"_s, u"news"_s, u"cinéma"_s, u"le"_s, u"monde"_s, u"de"_s, u"l'info"_s,
    u"planète"_s, u"kids"_s, u"action"_s, u"la"_s, u"nuit"_s, u"des"_s, u"étoiles"_s, u"Star"_s, u"Wars"_s, u"Space"_s,
    u"1999"_s, u"TF1"_s, u"M6"_s, u"BBC"_s, u"ONE"_s, u"Zoé"_s, u"Ørsted"_s };
const QStringList suffixes { QString(), QString(), u" HD"_s, u" FHD"_s, u" 4K HEVC"_s, u" ᴴᴰ"_s, u" ⁴ᴷ ⁶⁰ᶠᵖˢ"_s,
    u" (2019)"_s, u" - 2021"_s, u" [FHD] VOSTFR"_s, u" (BACKUP)"_s, u" (VF) (HD) 2020"_s, u" SD HD FHD"_s,
    u" [2008] - 2010"_s, u" 1080p MULTI"_s, u" (Director's cut)"_s };

} // namespace

namespace NameGen
{

QStringList providerNames(int count, unsigned seed)
{
    std::mt19937 random(seed);
    const auto pick = [&random](const QStringList &list) { return list[random() % list.size()]; };
    QStringList names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString name = pick(prefixes);
        const int wordCount = 1 + int(random() % 4);
        for (int w = 0; w < wordCount; ++w) {
            if (w > 0)
                name += u' ';
            name += pick(words);
        }
        // Capitals are applied before the suffix is added, so "(Director's cut)" keeps its small
        // letters even after a capitalized name.
        if (random() % 4 == 0)
            name = name.toUpper();
        name += pick(suffixes);
        names.append(name);
    }
    return names;
}

} // namespace NameGen
