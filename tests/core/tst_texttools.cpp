/*
 * Pins down how raw channel, title and category names become display names, badges, years, adult
 * flags and folded search words. Most tests are tables: a _data slot fills rows and the slot of
 * the same name runs once for each of them. The rows for the small steps (prefixes, groups,
 * badges, casing) explain results seen in the tests of cleanChannel, cleanTitle and
 * Category::make, so a broken step tends to fail in several tables. Two further tests compare
 * results instead of listing them: the group scan against a simple reference, and parallel runs
 * against serial ones.
 */
#include "catalog/category.h"
#include "text/texttools.h"
#include "text/texttools_p.h"

#include <QtConcurrent>
#include <QtTest>

using namespace Qt::StringLiterals;

using OptionalYear = std::optional<int>;
// Lets the optional year serve as a test data column; an empty optional means that no year was
// found.
Q_DECLARE_METATYPE(OptionalYear)

class TestTextTools : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The sizes guard the tables against accidental edits: adding or removing an entry means
    // changing the number here as well.
    void tables()
    {
        const QString separators = u"|:-–—▎┃⎮│»•✦★⭐︱｜/"_s;
        int count = 0;
        // The counter is wider than char16_t because a 16-bit one would wrap from 0xFFFF to 0 and
        // the loop would not end. A count of 17, together with the 17 distinct characters checked
        // below, proves that the set holds these and no others.
        for (char32_t c = 0; c <= 0xFFFF; ++c)
            count += TextTools::detail::isSeparator(char16_t(c)) ? 1 : 0;
        QCOMPARE(count, 17);
        for (const QChar c : separators)
            QVERIFY2(TextTools::detail::isSeparator(c.unicode()), qPrintable(QString(c)));
        QCOMPARE(TextTools::prefixCodes().size(), 50);
        QVERIFY(TextTools::prefixCodes().contains(u"SÉRIES"_s));
        // The fallback "absent" tells a missing key from a present one with an empty value. The
        // empty value means that the tag is removed from a name without giving a badge.
        QCOMPARE(TextTools::qualityTags().value(u"BACKUP"_s, u"absent"_s), QString());
        QCOMPARE(TextTools::qualityTags().size(), 26);
        QCOMPARE(TextTools::languageTags().size(), 10);
        QCOMPARE(TextTools::superscripts().size(), 13);
        // Order matters here: ᵁᴴᴰ contains ᴴᴰ, so looking for the shorter mark first would leave a
        // stray ᵁ and report HD.
        QCOMPARE(TextTools::superscripts().first().badge, u"UHD"_s);
        QCOMPARE(TextTools::smallWords().size(), 13);
        QCOMPARE(TextTools::adultRegex().size(), 77);
    }

    void cleanChannel_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("badges");
        QTest::addRow("code and quality") << u"FR: TF1 HD"_s << u"TF1"_s << QStringList { u"HD"_s };
        QTest::addRow("pipe group, superscript") << u"|FR| TF1 ᴴᴰ"_s << u"TF1"_s << QStringList { u"HD"_s };
        QTest::addRow("longer mark first") << u"TF1 ᴴᴰᴿ"_s << u"TF1"_s << QStringList { u"HDR"_s };
        QTest::addRow("UHD mark as written") << u"ARTE ᵁᴴᴰ"_s << u"ARTE"_s << QStringList { u"UHD"_s };
        // The mark gives way to a space, which is why the plus sign ends up apart from TF1.
        QTest::addRow("mark inside the name") << u"TF1ᴴᴰ+"_s << u"TF1 +"_s << QStringList { u"HD"_s };
        QTest::addRow("bracketed backup, no badge")
            << u"UK: BBC ONE FHD (BACKUP)"_s << u"BBC ONE"_s << QStringList { u"FHD"_s };
        QTest::addRow("quality then codec") << u"AR | MBC 4K HEVC"_s << u"MBC"_s << QStringList { u"4K"_s, u"HEVC"_s };
        // Of the main qualities SD, HD and FHD only the best becomes a badge, though all three
        // leave the name. HEVC is a codec and stays beside it.
        QTest::addRow("best quality only") << u"M6 SD HD FHD HEVC"_s << u"M6"_s << QStringList { u"FHD"_s, u"HEVC"_s };
        QTest::addRow("superscript frame rate")
            << u"BEIN SPORTS 1 ⁴ᴷ ⁶⁰ᶠᵖˢ"_s << u"BEIN SPORTS 1"_s << QStringList { u"4K"_s, u"60FPS"_s };
        // The written form gives "60 i/s" while the superscript form above gives "60FPS"; the two
        // badge texts are not unified.
        QTest::addRow("written frame rate") << u"Canal+ 60FPS"_s << u"Canal+"_s << QStringList { u"60 i/s"_s };
        QTest::addRow("two groups") << u"[FR] [VIP] CANAL+ SPORT"_s << u"CANAL+ SPORT"_s << QStringList();
        // Stripping stops at the first head that is no known code, so SPORTS and its bar remain.
        QTest::addRow("second head no code") << u"FR | SPORTS | BEIN"_s << u"SPORTS | BEIN"_s << QStringList();
        // A name is not stripped down to nothing: a group on its own stays whole, and a code on
        // its own loses only its separator.
        QTest::addRow("group alone") << u"[FR]"_s << u"[FR]"_s << QStringList();
        QTest::addRow("code alone") << u"FR:"_s << u"FR"_s << QStringList();
        QTest::addRow("group not letters") << u"[X1] TF1"_s << u"[X1] TF1"_s << QStringList();
        QTest::addRow("head too long") << u"ABCDEFGHI: x"_s << u"ABCDEFGHI: x"_s << QStringList();
        // cleanTitle turns VOSTFR into a badge, but for channels it is an ordinary word of the
        // name.
        QTest::addRow("language is no channel badge") << u"TV5 VOSTFR"_s << u"TV5 VOSTFR"_s << QStringList();
        QTest::addRow("tag in brackets at the end") << u"RMC [HD] |ALT|"_s << u"RMC"_s << QStringList { u"HD"_s };
        // With every word taken as a tag the name would be empty, so the trimmed raw text comes
        // back. The badge found on the way is kept.
        QTest::addRow("only tags: raw name") << u"  HD FHD  "_s << u"HD FHD"_s << QStringList { u"FHD"_s };
        // Em space and ideographic space are trimmed at the ends, while no-break space and tab
        // separate words inside. A line break does neither, so in the next row TF1 and HD form one
        // word and no tag is seen.
        QTest::addRow("whitespace kinds") << u"\u2003FR:\u00A0TF1\tHD\u3000"_s << u"TF1"_s << QStringList { u"HD"_s };
        QTest::addRow("line break is no whitespace") << u"TF1\nHD"_s << u"TF1\nHD"_s << QStringList();
        QTest::addRow("empty") << QString() << QString() << QStringList();
        // HEVC and H265 map to the same badge, which appears once. HD comes first although it is
        // written last, because the main quality leads the list.
        QTest::addRow("duplicate badges once") << u"W9 HEVC H265 HD"_s << u"W9"_s << QStringList { u"HD"_s, u"HEVC"_s };
    }

    void cleanChannel()
    {
        QFETCH(QString, raw);
        QFETCH(QString, name);
        QFETCH(QStringList, badges);
        const TextTools::CleanChannel result = TextTools::cleanChannel(raw);
        QCOMPARE(result.name, name);
        QCOMPARE(result.badges, badges);
    }

    void cleanTitle_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("name");
        QTest::addColumn<OptionalYear>("year");
        QTest::addColumn<QStringList>("badges");
        const OptionalYear none;
        QTest::addRow("groups and language") << u"Movie Name (2019) [FHD] VOSTFR"_s << u"Movie Name"_s
                                             << OptionalYear(2019) << QStringList { u"FHD"_s, u"VOSTFR"_s };
        QTest::addRow("dash year") << u"Movie - 2019"_s << u"Movie"_s << OptionalYear(2019) << QStringList();
        QTest::addRow("en dash year") << u"Movie – 2019"_s << u"Movie"_s << OptionalYear(2019) << QStringList();
        // A bare number at the end may belong to the title, so only a dash in front makes it a
        // year.
        QTest::addRow("year without dash stays") << u"Movie 2019"_s << u"Movie 2019"_s << none << QStringList();
        // The year needs a word before its dash. Here there is none, so 2019 stays as the name and
        // only the leading dash is trimmed.
        QTest::addRow("two words only") << u"- 2019"_s << u"2019"_s << none << QStringList();
        QTest::addRow("number in the name")
            << u"Space 1999 - 2019"_s << u"Space 1999"_s << OptionalYear(2019) << QStringList();
        // A year in a group beats one after a dash, yet both leave the name.
        QTest::addRow("group year wins") << u"Film [2008] - 2010"_s << u"Film"_s << OptionalYear(2008) << QStringList();
        // Trailing years are taken from the end: 2002 is met first and wins, and 2001 is removed
        // without replacing it. Among groups, the next row, the leftmost wins instead.
        QTest::addRow("last trailing year wins")
            << u"Dune - 2001 - 2002"_s << u"Dune"_s << OptionalYear(2002) << QStringList();
        QTest::addRow("first group year wins")
            << u"Film (2001) (2002)"_s << u"Film"_s << OptionalYear(2001) << QStringList();
        QTest::addRow("year in front") << u"(2012) Film"_s << u"Film"_s << OptionalYear(2012) << QStringList();
        // The name falls back to the raw text, as nothing else is left, but the year is still
        // reported.
        QTest::addRow("year group alone") << u"[2019]"_s << u"[2019]"_s << OptionalYear(2019) << QStringList();
        QTest::addRow("last year of the range") << u"Dune - 2100"_s << u"Dune"_s << OptionalYear(2100) << QStringList();
        // Numbers outside the range are no years and stay in place with their brackets and dash:
        // 2100 is accepted above, 1899 and 2101 are not.
        QTest::addRow("out of range year")
            << u"Film (1899) - 2101"_s << u"Film (1899) - 2101"_s << none << QStringList();
        QTest::addRow("signed year") << u"Film (+999)"_s << u"Film (+999)"_s << none << QStringList();
        // Both groups vanish and the gap closes to one space. 2020 has no dash, so it stays.
        // Badges come out as HD, VF although VF is written first.
        QTest::addRow("groups before a number")
            << u"Film (VF) (HD) 2020"_s << u"Film 2020"_s << none << QStringList { u"HD"_s, u"VF"_s };
        QTest::addRow("other group kept")
            << u"Title (Director's cut) 1080p"_s << u"Title (Director's cut)"_s << none << QStringList { u"FHD"_s };
        // "Film" followed by a dash counts as a prefix code and is stripped, then 1080 goes as a
        // quality tag. Nothing remains, so the raw name returns together with the FHD badge.
        QTest::addRow("prefix code eats all")
            << u"Film - 1080"_s << u"Film - 1080"_s << none << QStringList { u"FHD"_s };
        QTest::addRow("backup group dropped") << u"Film (Backup)"_s << u"Film"_s << none << QStringList();
        QTest::addRow("unclosed group") << u"Film (2019"_s << u"Film (2019"_s << none << QStringList();
        // The square bracket closes at the first "]", giving the group "a (2019". That is no year,
        // so it is kept whole, and the round bracket inside is not looked at again.
        QTest::addRow("groups do not nest")
            << u"Film [a (2019] b)"_s << u"Film [a (2019] b)"_s << none << QStringList();
        // Separators at the end are passed over first; otherwise they would hide HD from the
        // search for trailing tags.
        QTest::addRow("trailing dash and bar") << u"Film HD | -"_s << u"Film"_s << none << QStringList { u"HD"_s };
        QTest::addRow("superscript and code")
            << u"VOD: Dune ⁴ᴷ (2021) MULTI"_s << u"Dune"_s << OptionalYear(2021) << QStringList { u"4K"_s, u"MULTI"_s };
        // Titles keep their capitals, unlike category names, which go through title casing.
        QTest::addRow("no title casing") << u"LE FILM DU JOUR"_s << u"LE FILM DU JOUR"_s << none << QStringList();
        QTest::addRow("lower-case tags") << u"Amélie vf 720p"_s << u"Amélie"_s << none
                                         << QStringList { u"HD"_s, u"VF"_s };
    }

    void cleanTitle()
    {
        QFETCH(QString, raw);
        QFETCH(QString, name);
        QFETCH(OptionalYear, year);
        QFETCH(QStringList, badges);
        const TextTools::CleanTitle result = TextTools::cleanTitle(raw);
        QCOMPARE(result.name, name);
        QCOMPARE(result.year, year);
        QCOMPARE(result.badges, badges);
    }

    void stripPrefixes_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("stripped");
        // The limit is three, so the fourth group stays although TV is a known code, as the next
        // row shows for codes.
        QTest::addRow("three groups at most") << u"[FR] [VIP] [UK] [TV] Name"_s << u"[TV] Name"_s;
        QTest::addRow("three codes at most") << u"FR: VIP: UK: TV: Name"_s << u"TV: Name"_s;
        QTest::addRow("group and code in one pass") << u"[FR] VIP: UK: Name"_s << u"Name"_s;
        QTest::addRow("box drawing bars") << u"┃UK┃ BBC"_s << u"BBC"_s;
        // Any two letters in brackets pass as a code, listed or not. Three letters, as in [ABC],
        // have to be in the table.
        QTest::addRow("two unknown letters") << u"(ZZ) Name"_s << u"Name"_s;
        QTest::addRow("two accented letters") << u"[ÉÀ] Name"_s << u"Name"_s;
        // Each letter here is a base character plus a combining mark: four UTF-16 units, but two
        // letters for the length rule.
        QTest::addRow("decomposed letters count as two") << u"[E\u0301A\u0300] Name"_s << u"Name"_s;
        QTest::addRow("three letters no code") << u"[ABC] Name"_s << u"[ABC] Name"_s;
        QTest::addRow("code in lower case") << u"fr - Name"_s << u"Name"_s;
        QTest::addRow("accented code") << u"Séries | Name"_s << u"Name"_s;
        QTest::addRow("decomposed code") << u"SE\u0301RIES | Name"_s << u"Name"_s;
        QTest::addRow("full-width bar") << u"UK｜Name"_s << u"Name"_s;
        // The combining accent joins the bracket into one visible character, so it no longer opens
        // a group.
        QTest::addRow("opener with a mark is no opener") << u"[\u0301FR] Name"_s << u"[\u0301FR] Name"_s;
        // With nothing before the first separator there is no code to test, and the FR after it is
        // not reached.
        QTest::addRow("empty head") << u": FR: Name"_s << u": FR: Name"_s;
        // Stripping would leave nothing, so the trimmed input comes back, colon included.
        QTest::addRow("everything stripped") << u"  VIP: "_s << u"VIP:"_s;
    }

    void stripPrefixes()
    {
        QFETCH(QString, raw);
        QFETCH(QString, stripped);
        QCOMPARE(TextTools::stripPrefixes(raw), stripped);
    }

    void categories_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("adult");
        QTest::addRow("small words inside") << u"LA CHAINE DE L'INFO"_s << u"La Chaine de L'info"_s << false;
        // The first word gets a capital even when it is a small word. MOI is no small word but has
        // only three characters, so it stays as written.
        QTest::addRow("small word first") << u"ET MOI"_s << u"Et MOI"_s << false;
        QTest::addRow("accented small word") << u"À LA UNE"_s << u"À la UNE"_s << false;
        QTest::addRow("number kept") << u"FRANCE 24"_s << u"France 24"_s << false;
        QTest::addRow("short words kept") << u"TF1 HD"_s << u"TF1 HD"_s << false;
        QTest::addRow("not shouting") << u"Séries Turques"_s << u"Séries Turques"_s << false;
        // Quality tags are not removed from category names. In "(BACKUP)" the first character is
        // the bracket, so the capital is spent on it and the letters all become lower case.
        QTest::addRow("code stripped, group cased")
            << u"UK: BBC ONE FHD (BACKUP)"_s << u"BBC ONE FHD (backup)"_s << false;
        QTest::addRow("superscript dropped") << u"FR: CINÉMA ᴴᴰ"_s << u"Cinéma"_s << false;
        QTest::addRow("too few letters") << u"M6 W9"_s << u"M6 W9"_s << false;
        // The full upper-case form is STRASSE, which differs from the text, so the name does not
        // count as shouting and is left alone.
        QTest::addRow("full upper-case form differs") << u"STRAßE"_s << u"STRAßE"_s << false;
        // Lower-casing has to see the whole word: Σ becomes ς at the end of the first word, where
        // a letter-by-letter conversion would give σ.
        QTest::addRow("final sigma") << u"ΟΔΟΣ ΣΠΟΡ"_s << u"\u039F\u03B4\u03BF\u03C2 \u03A3\u03C0\u03BF\u03C1"_s
                                     << false;
        QTest::addRow("only separators") << u" | "_s << u"|"_s << false;
        QTest::addRow("xxx") << u"XXX ADULTS"_s << u"XXX Adults"_s << true;
        QTest::addRow("18+") << u"18+ Only"_s << u"18+ Only"_s << true;
        QTest::addRow("sex needs a boundary after") << u"Sexy Films"_s << u"Sexy Films"_s << false;
        QTest::addRow("sex needs a boundary before") << u"Essex"_s << u"Essex"_s << false;
        QTest::addRow("raw name decides") << u"FR: ADULTES"_s << u"Adultes"_s << true;
    }

    void categories()
    {
        QFETCH(QString, raw);
        QFETCH(QString, name);
        QFETCH(bool, adult);
        // The id and the raw name must come through unchanged; only the display name is cleaned.
        const Category category = Category::make(u"7"_s, raw);
        QCOMPARE(category.id, u"7"_s);
        QCOMPARE(category.name, name);
        QCOMPARE(category.rawName, raw);
        QCOMPARE(category.isAdult, adult);
    }

    void isAdult_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("adult");
        // The é is a letter, so there is no word boundary before SEX. A boundary that knows only
        // ASCII letters would match here.
        QTest::addRow("accented letter before sex") << u"éSEX"_s << false;
        QTest::addRow("sex as a word") << u"Sex & City"_s << true;
        QTest::addRow("porn prefix") << u"PORNO"_s << true;
        QTest::addRow("x-rated") << u"X-Rated Movies"_s << true;
        QTest::addRow("nsfw") << u"[NSFW]"_s << true;
        QTest::addRow("hentai anywhere") << u"AnimeHentai"_s << true;
        QTest::addRow("xx word") << u"XX Club"_s << true;
        QTest::addRow("xx inside") << u"XXL Sport"_s << false;
        QTest::addRow("plus 18") << u"Films +18"_s << true;
        // A digit after +18 makes it another number. The form 18+ has no such guard in front, so
        // "Top118+" in the next row matches.
        QTest::addRow("plus 18 followed by a digit") << u"+180"_s << false;
        QTest::addRow("18 plus inside") << u"Top118+"_s << true;
        QTest::addRow("plain") << u"Documentaires"_s << false;
    }

    void isAdult()
    {
        QFETCH(QString, text);
        QFETCH(bool, adult);
        QCOMPARE(TextTools::isAdult(text), adult);
    }

    void titleCaseIfShouting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cased");
        QTest::addRow("small words and apostrophe") << u"LE MONDE DES ANIMAUX"_s << u"Le Monde des Animaux"_s;
        QTest::addRow("ampersand") << u"ACTION & AVENTURE"_s << u"Action & Aventure"_s;
        QTest::addRow("decomposed first letter") << u"E\u0301COLE"_s << u"E\u0301cole"_s;
        // The combining mark raises the count from three letters to four, just enough for the text
        // to count as shouting. BBC and U.S.A have three and stay as they are.
        QTest::addRow("marks count as letters") << u"A1B\u0301C"_s << u"A1b\u0301c"_s;
        QTest::addRow("three letters only") << u"BBC"_s << u"BBC"_s;
        QTest::addRow("three letters with points") << u"U.S.A"_s << u"U.S.A"_s;
        // The text is split into words and joined again with single spaces, so the double no-break
        // space and the tab are lost.
        QTest::addRow("words rejoined") << u"CANAL\u00A0\u00A0PLUS\tSPORT"_s << u"Canal Plus Sport"_s;
        // Short words are measured in characters, not letters: RTL9 has four and is cased, while
        // TF1 with three would be kept.
        QTest::addRow("four-character code with digit") << u"RTL9 INFO"_s << u"Rtl9 Info"_s;
    }

    void titleCaseIfShouting()
    {
        QFETCH(QString, text);
        QFETCH(QString, cased);
        QCOMPARE(TextTools::titleCaseIfShouting(text), cased);
    }

    void normalizeBadges_data()
    {
        QTest::addColumn<QStringList>("badges");
        QTest::addColumn<QStringList>("normalized");
        QTest::addRow("empty") << QStringList() << QStringList();
        // 4K is the best of SD, 4K and HD; it moves to the front and the other two are dropped.
        QTest::addRow("best main first") << QStringList { u"HEVC"_s, u"SD"_s, u"4K"_s, u"HD"_s }
                                         << QStringList { u"4K"_s, u"HEVC"_s };
        // Badges that are no main quality keep the order in which they first appear.
        QTest::addRow("duplicates once") << QStringList { u"VF"_s, u"HDR"_s, u"VF"_s }
                                         << QStringList { u"VF"_s, u"HDR"_s };
        // UHD is not ranked against HD, so both stay, with the main quality in front.
        QTest::addRow("UHD is no main quality")
            << QStringList { u"UHD"_s, u"HD"_s } << QStringList { u"HD"_s, u"UHD"_s };
    }

    void normalizeBadges()
    {
        QFETCH(QStringList, badges);
        QFETCH(QStringList, normalized);
        QCOMPARE(TextTools::normalizeBadges(badges), normalized);
    }

    void replaceGroups_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replaced");
        // The dropped group turns into one space between the two already there, hence three spaces
        // in a row.
        QTest::addRow("keep, drop, replace") << u"a (keep) [drop] (x) b"_s << u"a (keep)   <X> b"_s;
        QTest::addRow("unclosed opener") << u"a [drop"_s << u"a [drop"_s;
        // The first "]" closes the group, whatever stands between. One space for the group and the
        // one before "y" make two.
        QTest::addRow("first closer ends the group") << u"[drop (x] y)"_s << u"  y)"_s;
        QTest::addRow("closer of the other kind") << u"(drop]"_s << u"(drop]"_s;
    }

    void replaceGroups()
    {
        QFETCH(QString, text);
        QFETCH(QString, replaced);
        // Shows the three answers a handler can give: no value keeps the group with its brackets,
        // an empty string puts a space in its place, and other text replaces it, brackets
        // included.
        const auto handler = [](QStringView inner) -> std::optional<QString> {
            if (inner.startsWith(u"drop"))
                return QString();
            if (inner == u"x")
                return u"<X>"_s;
            return std::nullopt;
        };
        QCOMPARE(TextTools::replaceGroups(text, handler), replaced);
    }

    // The group scan remembers where the next closer is; it must find the same groups as a scan that
    // searches the rest of the text at every opener.
    void replaceGroupsMatchesPlainScan()
    {
        const auto handler = [](QStringView inner) -> std::optional<QString> {
            if (inner.contains(u"19") || inner.trimmed() == u"HD")
                return QString();
            if (inner.size() == 1)
                return inner.toString().toUpper();
            return std::nullopt;
        };
        // The reference: it searches for the closer anew at each opener, which is slow on long
        // texts but easy to check by eye.
        const auto plainScan = [&handler](QStringView text) {
            QString out;
            qsizetype i = 0;
            while (i < text.size()) {
                const QChar c = text[i];
                // A null closer marks a character that opens nothing. It then shares the path of
                // an opener without a closer: one character is copied and the scan moves on by
                // one.
                const QChar closer = c == u'[' ? QChar(u']') : c == u'(' ? QChar(u')') : QChar();
                const qsizetype end = closer.isNull() ? -1 : text.indexOf(closer, i + 1);
                if (end < 0) {
                    out.append(c);
                    ++i;
                    continue;
                }
                const std::optional<QString> replacement = handler(text.sliced(i + 1, end - i - 1));
                out.append(!replacement          ? text.sliced(i, end - i + 1).toString()
                        : replacement->isEmpty() ? u" "_s
                                                 : *replacement);
                // Continuing behind the closer, even when the group was kept, is what prevents
                // nested groups.
                i = end + 1;
            }
            return out;
        };
        // A third of the pieces are brackets, so unclosed, crossed and nested groups turn up
        // often. The other pieces reach each of the handler's three answers.
        const QStringList pieces { u"("_s, u")"_s, u"["_s, u"]"_s, u" "_s, u"a"_s, u"Film"_s, u"1999"_s, u"HD"_s,
            u"|"_s, u"é"_s, u"-"_s };
        // The fixed seed produces the same names on each run, so a failure can be repeated.
        QRandomGenerator random(13);
        for (int n = 0; n < 20000; ++n) {
            QString name;
            // The upper bound is exclusive: a name has 1 to 15 pieces.
            const int length = random.bounded(1, 16);
            for (int k = 0; k < length; ++k)
                name += pieces[random.bounded(int(pieces.size()))];
            QCOMPARE(TextTools::replaceGroups(name, handler), plainScan(name));
        }
    }

    void splitWords()
    {
        // Space, tab and no-break space split, and runs of them give no empty words; em space and
        // line break do not split. The parentheses around the list keep the macro from reading its
        // commas as argument separators.
        QCOMPARE(TextTools::splitWords(u" a\tb\u00A0\u00A0c\u2003d\ne "_s),
            (QStringList { u"a"_s, u"b"_s, u"c\u2003d\ne"_s }));
        QVERIFY(TextTools::splitWords(u" \t "_s).isEmpty());
    }

    // The folding must never change: ids stored in users' libraries derive from it.
    void queryWords_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("words");
        QTest::addRow("accents, case, tab") << u"  Élodie\tCAFÉ  "_s << QStringList { u"elodie"_s, u"cafe"_s };
        QTest::addRow("all spaces") << u"   "_s << QStringList();
        QTest::addRow("line break does not split") << u"a\nb"_s << QStringList { u"a\nb"_s };
        // Unlike in splitWords, a no-break space is part of the word here.
        QTest::addRow("no-break space does not split") << u"a\u00A0b"_s << QStringList { u"a\u00A0b"_s };
        // Width folding turns the ideographic space into a plain one, so the query splits in two.
        QTest::addRow("full-width forms") << u"ＣＡＦＥ　１２"_s << QStringList { u"cafe"_s, u"12"_s };
        QTest::addRow("half-width katakana") << u"ｶﾀｶﾅ"_s << QStringList { u"カタカナ"_s };
        QTest::addRow("decomposed accents") << u"Ame\u0301lie"_s << QStringList { u"amelie"_s };
        // Folding may lengthen a word: ß becomes ss and the ligature ﬁ becomes two letters. The
        // dot that İ leaves behind is removed like an accent.
        QTest::addRow("full case folding")
            << u"Straße İstanbul ﬁlm"_s << QStringList { u"strasse"_s, u"istanbul"_s, u"film"_s };
        // Œ, Ø and Ł have no Unicode decomposition, so removing accents does not touch them, while
        // ó and ź in the same word lose theirs.
        QTest::addRow("letters without decomposition stay")
            << u"Œuvre Ørsted Łódź"_s << QStringList { u"œuvre"_s, u"ørsted"_s, u"łodz"_s };
        // Final ς folds to σ, so a word matches whether or not the sigma stands at its end.
        QTest::addRow("greek") << u"ΟΔΥΣΣΕΑΣ Ἀθῆναι"_s << QStringList { u"οδυσσεασ"_s, u"αθηναι"_s };
        QTest::addRow("superscripts kept") << u"ᴴᴰ²"_s << QStringList { u"ᴴᴰ²"_s };
        QTest::addRow("hangul recomposed") << u"한국"_s << QStringList { u"한국"_s };
    }

    void queryWords()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, words);
        QCOMPARE(TextTools::queryWords(query), words);
        // Removing accents works on decomposed text; without composing it again, Hangul syllables
        // would stay split and miss the same word in composed form.
        for (const QString &word : words)
            QCOMPARE(word.normalized(QString::NormalizationForm_C), word);
    }

    void fold()
    {
        QCOMPARE(TextTools::fold(u"Séries TURQUES"_s), u"series turques"_s);
        QCOMPARE(TextTools::fold(u"Zoé"_s), TextTools::fold(u"ZOE"_s));
    }

    // Matchers, character iterators and tables are shared or per thread: all threads agree.
    void concurrentUse()
    {
        QStringList names;
        // Each name exercises prefix, accents, superscript, year group and adult check at once,
        // and the number makes it unique.
        for (int i = 0; i < 2000; ++i)
            names << u"FR: ÉCOLE DES FANS %1 ᴴᴰ (2019) éSEX XXX"_s.arg(i);
        // Packs the results into one string so that a single comparison covers them; "!" stands
        // for adult and "." for not adult.
        const auto clean = [](const QString &name) {
            const Category category = Category::make(QString(), name);
            return TextTools::cleanTitle(name).name + category.name + (category.isAdult ? u"!"_s : u"."_s)
                + TextTools::fold(name);
        };
        // blockingMapped returns results in input order, so they can be compared by index with a
        // serial run.
        const QStringList parallel = QtConcurrent::blockingMapped(names, clean);
        for (qsizetype i = 0; i < names.size(); ++i)
            QCOMPARE(parallel[i], clean(names[i]));
        // A fixed text guards against both runs being wrong in the same way. XXX sets the adult
        // mark, as éSEX alone would not, and folding keeps the prefix and the superscript.
        QVERIFY(parallel.first().endsWith(u"!fr: ecole des fans 0 ᴴᴰ (2019) esex xxx"_s));
    }
};

QTEST_GUILESS_MAIN(TestTextTools)
#include "tst_texttools.moc"
