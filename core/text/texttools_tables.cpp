/*
 * Holds the fixed word tables behind the name rules and answers lookups in them. The tables own
 * their strings; each lookup function builds, on its first call, an index of views over one table,
 * so a token can be searched without making a string of it. Pointers handed out lead into the
 * tables, which must therefore stay unchanged after that. A token that is not ASCII gets a second
 * try in composed form.
 */
#include "texttools.h"
#include "texttools_p.h"
#include "unicodetext.h"

#include <unicode/normalizer2.h>

namespace
{

using namespace Qt::StringLiterals;

QHash<QString, QString> tagTable(std::initializer_list<std::pair<QStringList, QString>> rows)
{
    QHash<QString, QString> table;
    for (const auto &[tokens, badge] : rows) {
        // Each token of a row becomes a key of its own with the same badge; a token listed in two
        // rows would take the badge of the later one.
        for (const QString &token : tokens)
            table.insert(token, badge);
    }
    return table;
}

// Views of the keys of a table built once; the keys' text outlives the views.
template <typename Table> QHash<QStringView, const QString *> viewsOf(const Table &table)
{
    QHash<QStringView, const QString *> views;
    for (auto it = table.cbegin(); it != table.cend(); ++it) {
        // A set has no values, so the entry points to the key itself and only its presence
        // matters. For a hash it points to the badge.
        if constexpr (std::is_same_v<Table, QSet<QString>>)
            views.insert(QStringView(*it), &*it);
        else
            views.insert(QStringView(it.key()), &it.value());
    }
    return views;
}

// Canonically equivalent tokens are the same token («SÉRIES» typed with a combining accent).
QString composed(QStringView s)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return s.toString();
    const icu::UnicodeString in(false, reinterpret_cast<const UChar *>(s.utf16()), int32_t(s.size()));
    const icu::UnicodeString out = nfc->normalize(in, status);
    return U_FAILURE(status) ? s.toString() : QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

const QString *find(const QHash<QStringView, const QString *> &views, QStringView key)
{
    auto it = views.constFind(key);
    if (it == views.cend() && !UnicodeText::isAscii(key))
        it = views.constFind(composed(key));
    return it == views.cend() ? nullptr : it.value();
}

} // namespace

namespace TextTools
{

const QSet<QString> &prefixCodes()
{
    // Entries must be upper case and composed, because callers upper-case the token and find
    // composes it. An entry of more than 8 characters would match inside brackets but not before a
    // separator, where afterLeadingCode refuses longer heads.
    static const QSet<QString> table {
        u"FR"_s,
        u"FRA"_s,
        u"FRANCE"_s,
        u"BE"_s,
        u"BEL"_s,
        u"CH"_s,
        u"SUI"_s,
        u"CA"_s,
        u"QC"_s,
        u"LU"_s,
        u"MC"_s,
        u"UK"_s,
        u"GB"_s,
        u"US"_s,
        u"USA"_s,
        u"EN"_s,
        u"ENG"_s,
        u"DE"_s,
        u"GER"_s,
        u"ES"_s,
        u"ESP"_s,
        u"IT"_s,
        u"ITA"_s,
        u"PT"_s,
        u"NL"_s,
        u"AR"_s,
        u"ARA"_s,
        u"TR"_s,
        u"AF"_s,
        u"AFR"_s,
        u"MA"_s,
        u"DZ"_s,
        u"TN"_s,
        u"PL"_s,
        u"RO"_s,
        u"RU"_s,
        u"IN"_s,
        u"VIP"_s,
        u"VOD"_s,
        u"TV"_s,
        u"LIVE"_s,
        u"FILM"_s,
        u"FILMS"_s,
        u"SERIE"_s,
        u"SERIES"_s,
        u"S\u00C9RIES"_s,
        u"MULTI"_s,
        u"NF"_s,
        u"AMZ"_s,
        u"DSNP"_s,
    };
    return table;
}

const QHash<QString, QString> &qualityTags()
{
    // The last row maps to an empty badge, which is still a non-null pointer: "TF1 BACKUP" loses
    // the word and gains no badge. Leaving the row out would keep the word in the name.
    static const QHash<QString, QString> table = tagTable({
        { { u"UHD"_s, u"4K"_s, u"2160P"_s, u"4K+"_s }, u"4K"_s },
        { { u"FHD"_s, u"FULLHD"_s, u"1080P"_s, u"1080"_s }, u"FHD"_s },
        { { u"HD"_s, u"720P"_s, u"HD+"_s, u"HQ"_s }, u"HD"_s },
        { { u"SD"_s, u"LQ"_s }, u"SD"_s },
        { { u"HEVC"_s, u"H265"_s, u"H.265"_s, u"X265"_s }, u"HEVC"_s },
        { { u"HDR"_s, u"HDR10"_s, u"DV"_s }, u"HDR"_s },
        { { u"50FPS"_s }, u"50 i/s"_s },
        { { u"60FPS"_s }, u"60 i/s"_s },
        { { u"RAW"_s }, u"RAW"_s },
        { { u"BACKUP"_s, u"ALT"_s }, QString() },
    });
    return table;
}

const QHash<QString, QString> &languageTags()
{
    // Only cleanTitle consults these, so a channel name keeps such words. MULTI is also a prefix
    // code: in "MULTI - Dune" it is stripped without a badge, in "Dune MULTI" it becomes one.
    static const QHash<QString, QString> table = tagTable({
        { { u"MULTI"_s }, u"MULTI"_s },
        { { u"VOSTFR"_s, u"VOST"_s, u"SUBFRENCH"_s }, u"VOSTFR"_s },
        { { u"VF"_s, u"VFF"_s, u"TRUEFRENCH"_s, u"FRENCH"_s }, u"VF"_s },
        { { u"VFQ"_s }, u"VFQ"_s },
        { { u"VO"_s }, u"VO"_s },
    });
    return table;
}

const QList<Superscript> &superscripts()
{
    // Marks that contain another mark must come before it. The HD mark is part of the UHD and HDR
    // marks; tried first, it would turn HDR into HD and leave a stray U+1D3F in the name.
    static const QList<Superscript> table {
        { u"\u1D41\u1D34\u1D30"_s, u"UHD"_s },
        { u"\u1DA0\u1D34\u1D30"_s, u"FHD"_s },
        { u"\u1D34\u1D30\u1D3F"_s, u"HDR"_s },
        { u"\u1D34\u1D30"_s, u"HD"_s },
        { u"\u02E2\u1D30"_s, u"SD"_s },
        { u"\u2074\u1D37"_s, u"4K"_s },
        { u"\u1D34\u1D31\u2C7D\u1D9C"_s, u"HEVC"_s },
        { u"\u1D3F\u1D2C\u1D42"_s, u"RAW"_s },
        { u"\u00B3\u2078\u2074\u2070\u1D3E"_s, u"4K"_s },
        { u"\u00B9\u2070\u2078\u2070\u1D3E"_s, u"FHD"_s },
        { u"\u2077\u00B2\u2070\u1D3E"_s, u"HD"_s },
        { u"\u2076\u2070\u1DA0\u1D56\u02E2"_s, u"60FPS"_s },
        { u"\u2075\u2070\u1DA0\u1D56\u02E2"_s, u"50FPS"_s },
    };
    return table;
}

const QStringList &qualityOrder()
{
    // normalizeBadges stops at the first entry it finds, so the order decides which quality
    // survives. The texts must equal the badges of the tag table, not its tokens.
    static const QStringList table { u"4K"_s, u"FHD"_s, u"HD"_s, u"SD"_s };
    return table;
}

const QSet<QString> &smallWords()
{
    // Being listed here lowers a word only after the first position; in front it gets a capital,
    // as in "La Chaine".
    static const QSet<QString> table {
        u"ET"_s,
        u"DE"_s,
        u"DU"_s,
        u"DES"_s,
        u"LA"_s,
        u"LE"_s,
        u"LES"_s,
        u"EN"_s,
        u"\u00C0"_s,
        u"A"_s,
        u"AU"_s,
        u"AUX"_s,
        u"&"_s,
    };
    return table;
}

const QString &adultRegex()
{
    // Word boundaries decide how far each part reaches: "\badult" also matches "adults", while
    // "\bsex\b" leaves "Essex" alone. "+18" has no boundary in front, since one there would demand
    // a letter or digit before the plus.
    static const QString pattern
        = uR"((\badult|\bxxx\b|\bporn|\bsex\b|\bx-rated|18\+|\bnsfw\b|hentai|\bxx\b|\+18\b))"_s;
    return pattern;
}

} // namespace TextTools

namespace TextTools::detail
{

const QString *qualityBadge(QStringView upperToken)
{
    // Built on the first call and kept, so later calls cost one hash lookup, or two for a
    // non-ASCII token that misses.
    static const auto views = viewsOf(qualityTags());
    return find(views, upperToken);
}

const QString *languageBadge(QStringView upperToken)
{
    static const auto views = viewsOf(languageTags());
    return find(views, upperToken);
}

bool isPrefixCode(QStringView upperToken)
{
    static const auto views = viewsOf(prefixCodes());
    return find(views, upperToken) != nullptr;
}

bool isSmallWord(QStringView upperToken)
{
    static const auto views = viewsOf(smallWords());
    return find(views, upperToken) != nullptr;
}

} // namespace TextTools::detail
