/*
 * Runs playlist text through the M3U reader and compares what comes out with literals, from single
 * entries and attributes up to whole catalogues. In most pairs a slot ending in _data fills a
 * table, and the slot of the same name reads one row of it by column name. Results are flattened
 * to joined strings, so that one comparison covers every field shown and the order of the items.
 * The language setting is shared by all tests and decides default words such as "Autres" or
 * "Other", so it has to be set before the text is read. One test compares the hand-written episode
 * matchers with ICU regular expressions on generated names.
 */
#include "catalog/hash.h"
#include "m3u/episodematch.h"
#include "m3u/m3u.h"
#include "testsupport.h"
#include "text/texttools.h"
#include "text/tr.h"

#include <QFile>
#include <QtTest>

#include <unicode/regex.h>

#include <memory>
#include <random>

using namespace Qt::StringLiterals;

namespace
{

// A file that can't be opened gives an empty string, so the row that uses it goes on and is
// compared as if the playlist were empty.
QString readText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// name|url|logo|group|tvgId|num|userAgent, "-" for none.
QString describe(const M3UEntry &e)
{
    // Only the optional fields can show "-". A missing group appears as the default word instead,
    // since the group is a plain string that the reader has already filled.
    return QStringList { e.name, e.url, e.logo.value_or(u"-"_s), e.group, e.tvgId.value_or(u"-"_s),
        QString::number(e.num), e.userAgent.value_or(u"-"_s) }
        .join(u'|');
}

// Keeps the order of the entries, so comparing two of these lists also checks their number and
// sequence.
QStringList describe(const QList<M3UEntry> &entries)
{
    QStringList out;
    for (const M3UEntry &e : entries)
        out << describe(e);
    return out;
}

QStringList describe(const QHash<QString, QString> &attrs)
{
    QStringList out;
    for (auto it = attrs.cbegin(); it != attrs.cend(); ++it)
        out << it.key() + u'=' + it.value();
    // QHash iterates in no fixed order. Without the sort, the same attributes could come out in a
    // different sequence on another run, and the rows, which are written in sorted order, would
    // fail.
    out.sort();
    return out;
}

} // namespace

// Qt Test finds the private slots through the meta-object and calls them by name, so a table slot
// must keep its test's name plus "_data" to be paired with it.
class TestM3U : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every test function and again before every data row, so a row that
    // switched to English can't change the default words of the next one.
    void init() { Tr::setEnglish(false); }
    // init() runs only before a test, so the setting left by the last one is put back here.
    void cleanupTestCase() { Tr::setEnglish(false); }

    // The "english" column selects the default words the row expects: "Autres" for false, "Other"
    // and "Untitled" for true.
    void entries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("expected");

        // The rows marked "real" read playlists from disk and are added only when this is true.
        // The rows built from literals below are added either way.
        const bool realRows = TestSupport::realRows();
        if (realRows)
            QTest::addRow("real: basic") << readText(TestSupport::realData(u"m3u/basic.m3u"_s)) << false
                                         << QStringList { u"A|http://a.com/1|-|Autres|-|0|-"_s,
                                                u"B|http://b.com/2|-|Autres|-|0|-"_s,
                                                u"C|http://c.com/3|-|Autres|-|0|-"_s };
        if (realRows)
            QTest::addRow("real: attributes")
                << readText(TestSupport::realData(u"m3u/attributes.m3u"_s)) << false
                << QStringList { u"Channel One|http://example.com/1|http://l.com/1.png|News|ch.1|0|-"_s };
        if (realRows)
            QTest::addRow("real: extgrp after extinf")
                << readText(TestSupport::realData(u"m3u/extgrp.m3u"_s)) << true
                << QStringList { u"Channel|http://example.com/1|-|Movies|-|0|-"_s };
        // A group tag belongs to the entry it stands in: B gets "News", while A, read earlier,
        // keeps the default.
        if (realRows)
            QTest::addRow("real: extgrp on the second entry only")
                << readText(TestSupport::realData(u"m3u/diagnostics.m3u"_s)) << true
                << QStringList { u"A|http://a.com|-|Other|-|0|-"_s, u"B|http://b.com|-|News|-|0|-"_s };
        if (realRows)
            QTest::addRow("real: vlc user agent")
                << readText(TestSupport::realData(u"m3u/vlcopt.m3u"_s)) << false
                << QStringList { u"Channel|http://example.com/1|-|Autres|-|0|VLCPlayer/3.0"_s };
        if (realRows)
            QTest::addRow("real: other player options ignored")
                << readText(TestSupport::realData(u"m3u/kodiprop.m3u"_s)) << false
                << QStringList { u"Channel|http://example.com/1|-|Autres|-|0|-"_s };
        // A lone "\r" ends a line just as "\r\n" does, as between "Two" and its address. Spaces
        // and tabs around a tag, a name or an address are dropped.
        QTest::addRow("crlf, blank lines, no header, indented lower-case tag")
            << u"\r\n\r\n  #extinf:-1 group-title=\"G\",One \r\n\r\n\t http://h/1 \r\n#EXTINF:0,Two\rhttp://h/2\r\n"_s
            << false << QStringList { u"One|http://h/1|-|G|-|0|-"_s, u"Two|http://h/2|-|Autres|-|0|-"_s };
        // U+2028, U+2029 and U+0085 end lines, while U+00A0 and U+3000 are trimmed like ordinary
        // spaces.
        QTest::addRow("unicode line ends and spaces")
            << u"#EXTINF:-1,One\u2028http://h/1\u0085#EXTINF:-1,Two\u00A0\u2029\u3000http://h/2"_s << false
            << QStringList { u"One|http://h/1|-|Autres|-|0|-"_s, u"Two|http://h/2|-|Autres|-|0|-"_s };
        // The name begins after the first comma outside quotes. Splitting at the first comma of
        // the line would cut inside "Doe, John".
        QTest::addRow("comma inside a quoted attribute")
            << u"#EXTINF:-1 tvg-name=\"Doe, John\" group-title=\"News, Live\",John Doe\nhttp://h/1"_s << false
            << QStringList { u"John Doe|http://h/1|-|News, Live|-|0|-"_s };
        QTest::addRow("single-quoted attributes are not read")
            << u"#EXTINF:-1 tvg-logo='http://l/1.png' group-title='Sport',Sport 1\nhttp://h/1"_s << false
            << QStringList { u"Sport 1|http://h/1|-|Autres|-|0|-"_s };
        // A line without "#" counts as an address whatever it contains, so "placeholder" completes
        // its entry. "stray line" has no open tag line to complete and is dropped.
        QTest::addRow("non-address placeholder lines")
            << u"#EXTINF:-1,----- SPORT -----\nplaceholder\n#EXTINF:-1,Real\nhttp://h/1\nstray line\n"_s << false
            << QStringList { u"----- SPORT -----|placeholder|-|Autres|-|0|-"_s, u"Real|http://h/1|-|Autres|-|0|-"_s };
        // The number is trimmed, then must be an integer as a whole: " 7 " gives 7 and "-3" stays
        // -3, but "4a" gives 0, and so does 99999999999, which doesn't fit in 32 bits.
        QTest::addRow("channel numbers") << u"#EXTINF:-1 tvg-chno=\"12\",A\nh/1\n#EXTINF:-1 tvg-chno=\" 7 \",B\nh/2\n"
                                            "#EXTINF:-1 tvg-chno=\"4a\",C\nh/3\n#EXTINF:-1 tvg-chno=\"-3\",D\nh/4\n"
                                            "#EXTINF:-1 tvg-chno=\"99999999999\",E\nh/5"_s
                                         << false
                                         << QStringList { u"A|h/1|-|Autres|-|12|-"_s, u"B|h/2|-|Autres|-|7|-"_s,
                                                u"C|h/3|-|Autres|-|0|-"_s, u"D|h/4|-|Autres|-|-3|-"_s,
                                                u"E|h/5|-|Autres|-|0|-"_s };
        // With nothing after the comma, the name comes from tvg-name, and from the default word if
        // that is missing or empty. In the last entry the only comma is inside quotes, so it
        // separates nothing and "x,y" is the name.
        QTest::addRow("names without a comma")
            << u"#EXTINF:-1 tvg-name=\"From attr\",\nh/1\n#EXTINF:-1,\nh/2\n"
               "#EXTINF:-1 tvg-name=\"\",\nh/3\n#EXTINF:-1 tvg-name=\"x,y\"\nh/4"_s
            << true
            << QStringList { u"From attr|h/1|-|Other|-|0|-"_s, u"Untitled|h/2|-|Other|-|0|-"_s,
                   u"Untitled|h/3|-|Other|-|0|-"_s, u"x,y|h/4|-|Other|-|0|-"_s };
        QTest::addRow("empty attributes count as absent")
            << u"#EXTINF:-1 tvg-id=\"\" tvg-logo=\"\" group-title=\"\",A\nh/1"_s << false
            << QStringList { u"A|h/1|-|Autres|-|0|-"_s };
        // The tag line starts the entry afresh, so the group given before it is lost. A group tag
        // that is blank or has no value leaves the default in place.
        QTest::addRow("extgrp before extinf is overwritten")
            << u"#EXTGRP:Early\n#EXTINF:-1,A\n#EXTGRP:  \n#EXTGRP\nh/1"_s << false
            << QStringList { u"A|h/1|-|Autres|-|0|-"_s };
        // The first address closes the entry, so "h/2" has nothing to attach to. A tag line with
        // no address after it gives no entry at all.
        QTest::addRow("two addresses after one extinf")
            << u"#EXTINF:-1,A\nh/1\nh/2\n#EXTINF:-1,Dangling"_s << false << QStringList { u"A|h/1|-|Autres|-|0|-"_s };
        // Unlike the group, a user agent given before the tag line survives it. The address ends
        // its reach: A has it and B does not. An option without "=" or with an empty value counts
        // as none.
        QTest::addRow("user agent before extinf, any case, cleared by the address")
            << u"#extvlcopt:HTTP-User-Agent= Mozilla/5.0 (X11) "
               u"\n#EXTINF:-1,A\nh/1\n#EXTINF:-1,B\n#EXTVLCOPT:http-user-agent\nh/2\n"
               "#EXTINF:-1,C\n#EXTVLCOPT:http-user-agent=\nh/3"_s
            << false
            << QStringList { u"A|h/1|-|Autres|-|0|Mozilla/5.0 (X11)"_s, u"B|h/2|-|Autres|-|0|-"_s,
                   u"C|h/3|-|Autres|-|0|-"_s };
        QTest::addRow("other tags and comments ignored") << u"#EXTM3U\n# a comment\n#EXTINF:-1,A\n#EXT-X-FOO:1\nh/1"_s
                                                         << false << QStringList { u"A|h/1|-|Autres|-|0|-"_s };
    }

    void entries()
    {
        QFETCH(QString, text);
        QFETCH(bool, english);
        QFETCH(QStringList, expected);
        // Must come before the parse, because the default group and name put into the entries
        // follow the language.
        Tr::setEnglish(english);
        QCOMPARE(describe(M3U::parse(text).entries), expected);
    }

    void guideAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        if (TestSupport::realRows())
            QTest::addRow("real: x-tvg-url")
                << readText(TestSupport::realData(u"m3u/header-epg-url.m3u"_s)) << u"https://epg.example.com/epg.xml"_s;
        QTest::addRow("url-tvg") << u"#EXTM3U url-tvg=\"http://g/1.xml\"\n"_s << u"http://g/1.xml"_s;
        // The order in the header doesn't matter: x-tvg-url is preferred even though it is written
        // second.
        QTest::addRow("x-tvg-url wins") << u"#EXTM3U url-tvg=\"http://g/2\" x-tvg-url=\"http://g/1\""_s
                                        << u"http://g/1"_s;
        // Presence decides, not content. An empty x-tvg-url is still the attribute chosen, so
        // there is no guide address and url-tvg isn't tried.
        QTest::addRow("empty x-tvg-url hides url-tvg")
            << u"#EXTM3U x-tvg-url=\"\" url-tvg=\"http://g/2\""_s << QString();
        QTest::addRow("first of a list") << u"#EXTM3U x-tvg-url=\",, http://g/1.xml.gz ,http://g/2.xml\""_s
                                         << u"http://g/1.xml.gz"_s;
        QTest::addRow("upper-case scheme") << u"#EXTM3U x-tvg-url=\"HTTP://g/1\""_s << QString();
        QTest::addRow("other scheme") << u"#EXTM3U x-tvg-url=\"ftp://g/1\""_s << QString();
        // The last header that has an address wins. The third one has none and doesn't clear what
        // the second one set.
        QTest::addRow("later header replaces")
            << u"#EXTM3U x-tvg-url=\"http://g/1\"\n#EXTM3U x-tvg-url=\"http://g/2\"\n#EXTM3U\n"_s << u"http://g/2"_s;
        QTest::addRow("byte-order mark before the header")
            << u"\uFEFF#EXTM3U x-tvg-url=\"http://g/1\"\n#EXTINF:-1,A\nh/1"_s << u"http://g/1"_s;
        QTest::addRow("no header") << u"#EXTINF:-1,A\nh/1"_s << QString();
    }

    void guideAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const M3U::Parsed parsed = M3U::parse(text);
        // An absent address and an empty one look the same here, which lets the table use an empty
        // string for "none". The next comparison works on the optionals themselves and requires
        // parse and catalog to agree.
        QCOMPARE(parsed.epgURL.value_or(QString()), expected);
        QCOMPARE(M3U::catalog(text).epgURL, parsed.epgURL);
    }

    void byteOrderMarkKeepsFirstEntry()
    {
        // The mark has to be skipped before the line is examined. Left in place, it would keep the
        // line from starting with "#", and such lines are taken as addresses.
        const M3U::Parsed parsed = M3U::parse(u"\uFEFF#EXTINF:-1,A\nhttp://h/1"_s);
        QCOMPARE(describe(parsed.entries), QStringList { u"A|http://h/1|-|Autres|-|0|-"_s });
    }

    void attributes_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("expected");

        QTest::addRow("keys lower-cased, values as written") << u"#EXTINF:-1 TVG-ID=\" A b \" Group-Title=\"x\",N"_s
                                                             << QStringList { u"group-title=x"_s, u"tvg-id= A b "_s };
        // A value ends at the next double quote, even when the address meant to contain one. The
        // value stops after "?a=", the loose b is passed over, and reading resumes at c.
        QTest::addRow("equals sign inside a value") << u"#EXTINF:-1 tvg-logo=\"http://l/?a=\"b\" c=\"d\""_s
                                                    << QStringList { u"c=d"_s, u"tvg-logo=http://l/?a="_s };
        QTest::addRow("unterminated value runs to the end")
            << u"#EXTINF:-1 tvg-name=\"NL - Venom"_s << QStringList { u"tvg-name=NL - Venom"_s };
        // The comma before the name doesn't stop the attribute scan, so the second a replaces the
        // first. Letters outside ASCII are accepted in keys.
        QTest::addRow("later key wins, pairs after the comma read")
            << u"#EXTINF:-1 a=\"1\",Name a=\"2\" é_k=\"v\""_s << QStringList { u"a=2"_s, u"é_k=v"_s };
        // A pair needs both a key and a double-quoted value. The pairs that lack either are
        // skipped without stopping the scan, so d is still found.
        QTest::addRow("no key, unquoted and single-quoted values")
            << u"#EXTINF:-1 =\"x\" b=y c='z' d=\"w\""_s << QStringList { u"d=w"_s };
    }

    void attributes()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, expected);
        QCOMPARE(describe(M3U::attributes(line)), expected);
    }

    void realContinuationLine()
    {
        // A quoted value broken across two lines: the second half is an address line, as any line
        // without "#" is, and takes the entry; the real address that follows is then dropped.
        NUVO_REQUIRE_REALDATA();
        const M3U::Parsed parsed = M3U::parse(readText(TestSupport::realData(u"m3u/continuation.m3u"_s)));
        // QCOMPARE leaves the function on failure, so the accesses to entries[0] below run only
        // when the entry exists.
        QCOMPARE(parsed.entries.size(), 1);
        QCOMPARE(parsed.entries[0].name, u"NL - Venom - 2018"_s);
        QVERIFY(parsed.entries[0].url.startsWith(u"\" tvg-logo="_s));
    }

    // The rows fix the order of the tests: first the folder in the path, then the extension of a
    // video file together with an episode marker in the name, and live for whatever remains.
    void kind_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("expected");

        // Kinds are carried as int, which QTest columns and QFETCH handle without the enum being
        // declared as a metatype.
        const int live = int(M3U::Kind::Live), movie = int(M3U::Kind::Movie), series = int(M3U::Kind::Series);
        QTest::addRow("series path") << u"http://h/series/u/p/5.mkv"_s << u"Anything"_s << series;
        // The folder outranks the name: "S01E01" would make a plain video file an episode, but not
        // one under /movie/ or /live/.
        QTest::addRow("movie path") << u"http://h/movie/u/p/5.mp4"_s << u"Dark S01E01"_s << movie;
        QTest::addRow("live path") << u"http://h/live/u/p/5.ts"_s << u"Dark S01E01"_s << live;
        QTest::addRow("series path wins over movie") << u"http://h/movie/series/1"_s << u"X"_s << series;
        QTest::addRow("upper-case path") << u"http://h/SERIES/u/p/5"_s << u"X"_s << series;
        QTest::addRow("video file with a marker") << u"http://h/v/Dark.MKV"_s << u"Dark S01E01"_s << series;
        QTest::addRow("video file without a marker") << u"http://h/v/f.webm"_s << u"Film"_s << movie;
        // A marker with no show in front of it doesn't make an episode, so the video file is
        // classed as a movie.
        QTest::addRow("marker without a show") << u"http://h/v/f.mkv"_s << u"S01E01"_s << movie;
        QTest::addRow("query not part of the test") << u"http://h/v/f.mp4?e=1"_s << u"Film"_s << movie;
        // Only the part before "?" is examined. The movie folder and the .mp4 in the query change
        // nothing.
        QTest::addRow("video word in the query only") << u"http://h/play?f=/movie/1.mp4"_s << u"Film"_s << live;
        // m3u8 isn't treated as a video file extension, so the marker in the name is not
        // considered and the entry is live.
        QTest::addRow("stream playlist") << u"http://h/v/f.m3u8"_s << u"Dark S01E01"_s << live;
    }

    void kind()
    {
        QFETCH(QString, url);
        QFETCH(QString, name);
        QFETCH(int, expected);
        // The entry is built by position (name, address, logo, group, guide id, number, user
        // agent), so a field inserted in M3UEntry would shift the values given here.
        QCOMPARE(int(M3U::kind(M3UEntry { name, url, {}, u"G"_s, {}, 0, {} })), expected);
    }

    void episodeMarker_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected"); // show|season|episode|title, empty for none

        QTest::addRow("SxxEyy with title") << u"Dark S02E05 Le retour"_s << u"Dark|2|5|Le retour"_s;
        QTest::addRow("dots") << u"Dark.S2.E5"_s << u"Dark|2|5|-"_s;
        QTest::addRow("NxM") << u"Dark - 2x05 - Titre"_s << u"Dark|2|5|Titre"_s;
        // The separators around the title are trimmed at both ends, including the pipe and the
        // final colon, and "010" is read as the number 10.
        QTest::addRow("lower case, en dash and pipes") << u"La Casa – s01e010 | Fin:"_s << u"La Casa|1|10|Fin"_s;
        QTest::addRow("no show") << u"S01E01"_s << QString();
        QTest::addRow("no marker") << u"Dark Season Two"_s << QString();
        QTest::addRow("NxM needs a separator") << u"Dark2x05"_s << QString();
        QTest::addRow("upper-case X is not a marker") << u"Dark 2X05"_s << QString();
        // The show is the shortest possible prefix, so the first marker is taken and the second
        // stays in the title.
        QTest::addRow("first pattern finds the first season") << u"Show S01E02 S03E04"_s << u"Show|1|2|S03E04"_s;
        // U+0661 is a digit, but not an ASCII one, so this SxxEyy marker gives no result. The NxM
        // form is then tried on the same name, finds 2x03, and leaves the unread marker in the
        // show.
        QTest::addRow("non-ASCII digits are not read") << u"Dark S\u0661E1 - 2x03"_s << u"Dark S\u0661E1|2|3|-"_s;
        // The same case with a digit that takes two UTF-16 units, so that code stepping through
        // single units is exercised too.
        QTest::addRow("digits outside the basic plane")
            << u"Dark S\U0001D7CFE1 - 2x03"_s << u"Dark S\U0001D7CFE1|2|3|-"_s;
        QTest::addRow("line tabulation in the name") << u"Dark\vS01E02 x"_s << u"Dark|1|2|x"_s;
        QTest::addRow("line tabulation at the end") << u"Dark S01E02\v"_s << u"Dark|1|2|-"_s;
    }

    void episodeMarker()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const std::optional<M3U::EpisodeMarker> m = M3U::episodeMarker(name);
        // A missing title shows as "-", while a name with no marker gives an empty string, so the
        // two can't be confused.
        const QString got = m ? QStringList { m->show, QString::number(m->season), QString::number(m->episode),
            m->title.value_or(u"-"_s) }
                                    .join(u'|')
                              : QString();
        QCOMPARE(got, expected);
    }

    void markerMatchersAgree_data()
    {
        // The number is an index into the regular expressions and also selects the hand matcher
        // they are compared with.
        QTest::addColumn<int>("pattern");
        QTest::addRow("SxxEyy") << 0;
        QTest::addRow("NxM") << 1;
    }

    // The hand matchers must find what the regular expressions find, on names made of the
    // characters the patterns care about.
    void markerMatchersAgree()
    {
        QFETCH(int, pattern);
        // The two differ in what may stand before the marker: the first allows no separator (*),
        // the second demands at least one (+), which is why "Dark2x05" has no marker. Both take at
        // most two season digits and three episode digits.
        const char16_t *sources[] = { u"^(.*?)[\\s\\-\u2013._]*[Ss](\\d{1,2})[\\s._]*[Ee](\\d{1,3})(.*)$",
            u"^(.*?)[\\s\\-\u2013._]+(\\d{1,2})x(\\d{1,3})(.*)$" };
        UErrorCode status = U_ZERO_ERROR;
        UParseError parseError;
        const std::unique_ptr<icu::RegexPattern> regex(
            icu::RegexPattern::compile(icu::UnicodeString(sources[pattern]), 0, parseError, status));
        QVERIFY(U_SUCCESS(status));
        // The matcher refers to the compiled pattern instead of owning it. Declared after the
        // pattern, it is destroyed first.
        const std::unique_ptr<icu::RegexMatcher> m(regex->matcher(status));
        // U+00A0, U+2007 and U+0663 are here because ICU's \s and \d go beyond ASCII and the hand
        // matchers must do the same. The slash is left out, since it joins the groups below.
        const QString alphabet = u"SsEex01279 -\u2013._|aX\t\u00A0\u2007\u0663"_s;
        // The fixed seed gives the same names on each run, so a mismatch can be reproduced.
        std::mt19937 random(11);
        for (int n = 0; n < 30000; ++n) {
            QString name;
            // Lengths run from 0 to 13, so the empty name is tried as well.
            for (int len = int(random() % 14); len > 0; --len)
                name += alphabet[random() % alphabet.size()];
            // This constructor aliases the characters of the QString without copying them, so name
            // must stay alive and unchanged while text is used. The matcher in turn only refers to
            // text, which is why it is reset in each round before searching.
            const icu::UnicodeString text(false, reinterpret_cast<const UChar *>(name.utf16()), int32_t(name.size()));
            m->reset(text);
            QString expected;
            if (m->find(0, status)) {
                QStringList groups;
                // ICU offsets count UTF-16 units, as QString does, so they can be used in mid()
                // directly. No group is optional, so each has a position after a match. "S1E2a"
                // gives "/1/2/a" with an empty show, which still differs from the empty string
                // that stands for no match.
                for (int g = 1; g <= 4; ++g)
                    groups << name.mid(m->start(g, status), m->end(g, status) - m->start(g, status));
                expected = groups.join(u'/');
            }
            QVERIFY(EpisodeMatch::plain(name));
            const auto got = pattern == 0 ? EpisodeMatch::seasonEpisode(name) : EpisodeMatch::crossed(name);
            const QString actual = got ? QStringList { got->show.toString(), got->season.toString(),
                got->episode.toString(), got->rest.toString() }
                                             .join(u'/')
                                       : QString();
            // The message includes the generated name, which a plain comparison of the two results
            // wouldn't show.
            QVERIFY2(actual == expected, qPrintable(u"«%1»: %2 instead of %3"_s.arg(name, actual, expected)));
        }
    }

    // Covers the fields of live channels and movies, how ids are formed, and which of two entries
    // with the same id is kept.
    void catalogItems()
    {
        const QString text = u"#EXTM3U x-tvg-url=\"http://g/epg.xml\"\n"
                             "#EXTINF:-1 tvg-id=\"tf1.fr\" tvg-logo=\"http://l/tf1.png\" tvg-chno=\"1\" "
                             "group-title=\"France\",FR: TF1 HD\n"
                             "#EXTVLCOPT:http-user-agent=UA/1\n"
                             "http://s/live/u/p/101.ts\n"
                             "#EXTINF:-1 group-title=\"Films\" tvg-logo=\"http://l/f.jpg\",Film One (2019)\n"
                             "http://s/movie/u/p/201.mkv?token=x\n"
                             "#EXTINF:-1 group-title=\"Sport\",Stadium\n"
                             "http://cdn/x/stadium.m3u8\n"
                             "#EXTINF:-1 group-title=\"France\",Same stream on another server\n"
                             "http://other/live/u/p/101.ts\n"
                             "#EXTINF:-1 group-title=\"Films\",Same address as a movie\n"
                             "http://cdn/x/stadium.m3u8\n"
                             "#EXTINF:-1,Plain video\n"
                             "http://cdn/v/clip.MP4\n"_s;
        const M3UCatalog c = M3U::catalog(text);
        QCOMPARE(c.epgURL, std::optional(u"http://g/epg.xml"_s));

        // Three of the five non-movie-folder addresses don't add a channel. Of the six entries,
        // "Same stream on another server" also yields live:101, and the repeated stadium.m3u8
        // yields an id already present, so both are dropped and the first of each stays.
        QCOMPARE(c.live.size(), 2);
        const LiveChannel &tf1 = c.live[0];
        // The expected name and badges come from the cleaning function itself. The test thus
        // checks that the catalogue applies it to the raw name, not what cleaning produces.
        const TextTools::CleanChannel clean = TextTools::cleanChannel(u"FR: TF1 HD"_s);
        QCOMPARE(tf1.id, u"live:101"_s);
        QCOMPARE(tf1.streamId, std::nullopt);
        QCOMPARE(tf1.name, clean.name);
        QCOMPARE(tf1.badges, clean.badges);
        QCOMPARE(tf1.rawName, u"FR: TF1 HD"_s);
        QCOMPARE(tf1.logo, std::optional(u"http://l/tf1.png"_s));
        QCOMPARE(tf1.categoryId, u"France"_s);
        QCOMPARE(tf1.tvgId, std::optional(u"tf1.fr"_s));
        QCOMPARE(tf1.num, 1);
        QCOMPARE(tf1.archiveDays, 0);
        QCOMPARE(tf1.url, std::optional(u"http://s/live/u/p/101.ts"_s));
        QCOMPARE(tf1.userAgent, std::optional(u"UA/1"_s));
        // This address has no stream number to use, so the id is "u:" followed by a hash of the
        // full address.
        QCOMPARE(c.live[1].id, u"u:"_s + Hash::fnv1a64Hex(u"http://cdn/x/stadium.m3u8"));

        QCOMPARE(c.movies.size(), 2);
        const Movie &film = c.movies[0];
        const TextTools::CleanTitle title = TextTools::cleanTitle(u"Film One (2019)"_s);
        QCOMPARE(film.id, u"vod:201"_s);
        // The number is taken from the last path part without its extension or query. The address
        // stored for playback keeps the query.
        QCOMPARE(film.streamId, std::optional(u"201"_s));
        QCOMPARE(film.name, title.name);
        QCOMPARE(film.year, title.year);
        QCOMPARE(film.rawName, u"Film One (2019)"_s);
        QCOMPARE(film.poster, std::optional(u"http://l/f.jpg"_s));
        QCOMPARE(film.ext, u"mkv"_s);
        QCOMPARE(film.categoryId, u"Films"_s);
        QCOMPARE(film.url, std::optional(u"http://s/movie/u/p/201.mkv?token=x"_s));
        QCOMPARE(film.rating, std::nullopt);
        QCOMPARE(film.added, std::nullopt);
        QCOMPARE(c.movies[1].streamId, std::nullopt);
        QCOMPARE(c.movies[1].ext, u"MP4"_s);
        QCOMPARE(c.movies[1].categoryId, u"Autres"_s);
        QVERIFY(c.series.isEmpty());
    }

    // The %1 in each address is replaced by "movie" and then "series", so one row checks both
    // kinds.
    void extension_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("movieExt");
        QTest::addColumn<QString>("episodeExt");

        QTest::addRow("with query") << u"http://h/%1/u/p/12.mkv?token=x.y"_s << u"mkv"_s << u"mkv"_s;
        QTest::addRow("stream playlist") << u"http://h/%1/u/p/12.m3u8"_s << u"m3u8"_s << u"m3u8"_s;
        // Without a usable extension the fallback depends on the kind: mp4 for a movie, mkv for an
        // episode.
        QTest::addRow("no extension") << u"http://h/%1/u/p/12"_s << u"mp4"_s << u"mkv"_s;
        // Six letters are too many for an extension, so the fallback applies, whereas the four of
        // m3u8 above are accepted.
        QTest::addRow("too long") << u"http://h/%1/u/p/12.mpegts"_s << u"mp4"_s << u"mkv"_s;
        QTest::addRow("trailing dots") << u"http://h/%1/u/p/12.avi.."_s << u"avi"_s << u"avi"_s;
        QTest::addRow("letter case kept") << u"http://h/%1/u/p/12.MkV"_s << u"MkV"_s << u"MkV"_s;
    }

    void extension()
    {
        QFETCH(QString, url);
        QFETCH(QString, movieExt);
        QFETCH(QString, episodeExt);
        // The folder in the path settles the kind, so the neutral names A and B are enough to get
        // exactly one movie and one series.
        const M3UCatalog c
            = M3U::catalog(u"#EXTINF:-1,A\n"_s + url.arg(u"movie") + u"\n#EXTINF:-1,B\n"_s + url.arg(u"series"));
        QCOMPARE(c.movies.size(), 1);
        QCOMPARE(c.movies[0].ext, movieExt);
        QCOMPARE(c.series.size(), 1);
        QCOMPARE(c.series[0].episodes->at(0).ext, episodeExt);
    }

    void catalogSeries()
    {
        const QString text = u"#EXTINF:-1 group-title=\"Séries\" tvg-logo=\"http://l/dark.jpg\",Dark S01E02 Secrets\n"
                             "http://s/series/u/p/302.mkv\n"
                             "#EXTINF:-1 group-title=\"Séries\" tvg-logo=\"http://l/other.jpg\",DARK S01E01\n"
                             "http://s/series/u/p/301.mp4\n"
                             "#EXTINF:-1 group-title=\"Séries\",Élite S01E01\n"
                             "http://cdn/e1.mkv\n"
                             "#EXTINF:-1 group-title=\"Séries\",Elite 1x02\n"
                             "http://cdn/e2.mkv\n"
                             "#EXTINF:-1 group-title=\"Autres séries\",Dark S01E03\n"
                             "http://s/series/u/p/303.mkv\n"
                             "#EXTINF:-1 group-title=\"Drama\",Ep a\n"
                             "http://s/series/u/p/401.mkv\n"
                             "#EXTINF:-1 group-title=\"Drama\",Ep b\n"
                             "http://s/series/u/p/402.mkv\n"
                             "#EXTINF:-1 group-title=\"Drama\",Ep c S02E07\n"
                             "http://s/series/u/p/403.mkv\n"
                             "#EXTINF:-1 group-title=\"Drama\",Ep d\n"
                             "http://s/series/u/p/404.mkv\n"_s;
        const M3UCatalog c = M3U::catalog(text);
        QStringList categories;
        for (const Category &cat : c.seriesCategories)
            categories << cat.id;
        QCOMPARE(categories, (QStringList { u"Séries"_s, u"Autres séries"_s, u"Drama"_s }));
        // Nine entries form five series: Dark and Élite in the first group, Dark again in the
        // second, then Drama and "Ep c".
        QCOMPARE(c.series.size(), 5);

        const Series &dark = c.series[0];
        // A series is identified by its group and its folded show name, joined by U+001F. That is
        // why "DARK" joins "Dark" and "Elite" joins "Élite", while a Dark in another group has an
        // id of its own.
        const QString darkKey = u"Séries\u001F"_s + TextTools::fold(u"Dark");
        QCOMPARE(dark.id, u"m3us:"_s + Hash::fnv1a64Hex(darkKey));
        QCOMPARE(dark.seriesId, Hash::fnv1a64Hex(darkKey));
        QCOMPARE(dark.rawName, u"Dark"_s);
        QCOMPARE(dark.name, TextTools::cleanTitle(u"Dark").name);
        // The series takes its cover from its first entry. Each episode still keeps its own logo,
        // as the second one shows below.
        QCOMPARE(dark.cover, std::optional(u"http://l/dark.jpg"_s));
        QCOMPARE(dark.categoryId, u"Séries"_s);
        QCOMPARE(dark.plot, std::nullopt);
        QVERIFY(dark.episodes);
        QCOMPARE(dark.episodes->size(), 2);
        // Episodes stay in playlist order at this stage, so number 2 comes first here. Sorting is
        // left to M3U::details.
        const Episode &first = dark.episodes->at(0);
        QCOMPARE(first.id, u"ep:302"_s);
        QCOMPARE(first.episodeId, u"302"_s);
        QCOMPARE(first.title, u"Secrets"_s);
        QCOMPARE(first.season, 1);
        QCOMPARE(first.number, 2);
        QCOMPARE(first.image, std::optional(u"http://l/dark.jpg"_s));
        QCOMPARE(first.url, std::optional(u"http://s/series/u/p/302.mkv"_s));
        // A marker with no text after it gets a title made from the default word and the episode
        // number.
        QCOMPARE(dark.episodes->at(1).title, u"Épisode 1"_s);
        QCOMPARE(dark.episodes->at(1).ext, u"mp4"_s);
        QCOMPARE(dark.episodes->at(1).image, std::optional(u"http://l/other.jpg"_s));

        const Series &elite = c.series[1];
        QCOMPARE(elite.rawName, u"Élite"_s);
        QCOMPARE(elite.episodes->size(), 2);
        QCOMPARE(elite.episodes->at(0).episodeId, elite.episodes->at(0).id); // "u:" ids have no number
        QCOMPARE(elite.episodes->at(1).number, 2);

        QCOMPARE(c.series[2].rawName, u"Dark"_s);
        QVERIFY(c.series[2].id != dark.id);

        // Without a marker the group is the show and episodes count up; a marker opens its own series.
        const Series &drama = c.series[3];
        QCOMPARE(drama.rawName, u"Drama"_s);
        QStringList titles;
        for (const Episode &e : *drama.episodes)
            titles << u"%1.%2 %3"_s.arg(e.season).arg(e.number).arg(e.title);
        // "Ep c" has a marker and goes to its own series without using up a number, so "Ep d"
        // becomes episode 3 and not 4.
        QCOMPARE(titles, (QStringList { u"1.1 Épisode 1"_s, u"1.2 Épisode 2"_s, u"1.3 Épisode 3"_s }));
        QCOMPARE(c.series[4].rawName, u"Ep c"_s);
    }

    // The show of the entry before is reused only within its group.
    void consecutiveEpisodesInTwoGroups()
    {
        const M3UCatalog c = M3U::catalog(u"#EXTINF:-1 group-title=\"A\",Dark S01E01\nhttp://s/series/u/p/1.mkv\n"
                                          "#EXTINF:-1 group-title=\"B\",Dark S01E02\nhttp://s/series/u/p/2.mkv\n"_s);
        QCOMPARE(c.series.size(), 2);
        QCOMPARE(c.series[0].categoryId, u"A"_s);
        QCOMPARE(c.series[1].categoryId, u"B"_s);
        QCOMPARE(c.series[0].episodes->size(), 1);
        QCOMPARE(c.series[1].episodes->size(), 1);
    }

    void englishDefaults()
    {
        Tr::setEnglish(true);
        // The first entry has no name and no group, so the default group also serves as the show
        // and the title is made from the counter. The second has no known folder or video
        // extension and falls back to live.
        const M3UCatalog c = M3U::catalog(u"#EXTINF:-1,\nhttp://s/series/u/p/1.mkv\n#EXTINF:-1,x\nhttp://h/live"_s);
        QCOMPARE(c.series.size(), 1);
        QCOMPARE(c.series[0].rawName, u"Other"_s);
        QCOMPARE(c.series[0].episodes->at(0).title, u"Episode 1"_s);
        QCOMPARE(c.seriesCategories.at(0).id, u"Other"_s);
        QCOMPARE(c.live.at(0).categoryId, u"Other"_s);
    }

    void details_data()
    {
        // The position becomes the episode id, so a result such as "3@0" reads as episode 3, first
        // in the playlist.
        QTest::addColumn<QList<QList<int>>>("episodes"); // season, number, playlist position
        QTest::addColumn<QString>("expected");

        QTest::addRow("sorted within seasons")
            << QList<QList<int>> { { 1, 3, 0 }, { 2, 1, 1 }, { 1, 1, 2 }, { 1, 2, 3 } } << u"1: 1@2 2@3 3@0; 2: 1@1"_s;
        // The sort has to be stable: both episodes numbered 1 keep positions 0 and 1. Season 0 is
        // listed before season 1 although it comes last in the input.
        QTest::addRow("equal numbers keep playlist order")
            << QList<QList<int>> { { 1, 1, 0 }, { 1, 1, 1 }, { 0, 4, 2 } } << u"0: 4@2; 1: 1@0 1@1"_s;
        QTest::addRow("no episodes") << QList<QList<int>> {} << QString();
    }

    void details()
    {
        QFETCH(QList<QList<int>>, episodes);
        QFETCH(QString, expected);
        Series s;
        s.plot = u"P"_s;
        s.cover = u"C"_s;
        s.genre = u"G"_s;
        s.rating = 7.5;
        s.year = 2001;
        // With no rows the optional list is left unset instead of empty, so details must cope with
        // a series that has no list at all.
        if (!episodes.isEmpty()) {
            s.episodes = QList<Episode> {};
            // Episode is filled by position: id first, then season and number in fourth and fifth
            // place. Reordering its fields would break this line.
            for (const QList<int> &e : episodes)
                s.episodes->append(Episode { QString::number(e[2]), {}, {}, e[0], e[1], {}, {}, {}, {}, {} });
        }
        const SeriesDetails d = M3U::details(s);
        QStringList seasons;
        for (const auto &[season, list] : d.seasons) {
            QStringList items;
            for (const Episode &e : list)
                items << u"%1@%2"_s.arg(e.number).arg(e.id);
            seasons << u"%1: %2"_s.arg(season).arg(items.join(u' '));
        }
        QCOMPARE(seasons.join(u"; "_s), expected);
        QCOMPARE(d.plot, s.plot);
        QCOMPARE(d.cover, s.cover);
        QCOMPARE(d.genre, s.genre);
        QCOMPARE(d.rating, s.rating);
        QCOMPARE(d.year, s.year);
        // The series has no values set for these three, so they must stay unset and not turn into
        // empty strings.
        QCOMPARE(d.backdrop, std::nullopt);
        QCOMPARE(d.cast, std::nullopt);
        QCOMPARE(d.director, std::nullopt);
    }

    void catalogCategories()
    {
        const QString text
            = u"#EXTINF:-1 group-title=\"B\",b1\nhttp://h/1\n#EXTINF:-1 group-title=\"A\",a1\nhttp://h/2\n"
              "#EXTINF:-1 group-title=\"B\",b2\nhttp://h/3\n#EXTINF:-1,none\nhttp://h/4\n"
              "#EXTINF:-1 group-title=\"M\",m\nhttp://h/m.avi\n"_s;
        const M3UCatalog c = M3U::catalog(text);
        QStringList ids;
        for (const Category &cat : c.liveCategories)
            ids << cat.id;
        // Categories follow first appearance, not the alphabet, and the default group takes its
        // place among them like the others.
        QCOMPARE(ids, (QStringList { u"B"_s, u"A"_s, u"Autres"_s }));
        QCOMPARE(c.liveCategories[2], Category::make(u"Autres"_s, u"Autres"_s));
        // Each kind has its own category list, so the group used only by the .avi file appears
        // here and not among the live ones.
        QCOMPARE(c.vodCategories, QList<Category> { Category::make(u"M"_s, u"M"_s) });
        QVERIFY(c.seriesCategories.isEmpty());
        QCOMPARE(c.live[3].categoryId, u"Autres"_s);
    }

    // More groups than the reader keeps at hand, alternating: each entry keeps its own group and
    // the categories stay in order of first appearance.
    void manyAlternatingGroups()
    {
        QString text;
        QStringList expected;
        for (int round = 0; round < 3; ++round) {
            for (int g = 0; g < 150; ++g) {
                // 7 and 150 share no factor, so each round visits all 150 groups once in a
                // scattered order: g = 22 in round 0 gives 154 % 150 = 4. Adding the round shifts
                // the sequence by one.
                const int group = (g * 7 + round) % 150;
                // Round and g both go into the address, which makes all 450 distinct. Otherwise
                // entries would be dropped as duplicates and the count below would be wrong.
                text += u"#EXTINF:-1 group-title=\"G%1\",c\nhttp://h/%2/%3\n"_s.arg(group).arg(round).arg(g);
                // Later rounds only repeat known groups, so the first one alone fixes the expected
                // category order.
                if (round == 0)
                    expected << u"G%1"_s.arg(group);
            }
        }
        const M3UCatalog c = M3U::catalog(text);
        QStringList ids;
        for (const Category &cat : c.liveCategories)
            ids << cat.id;
        QCOMPARE(ids, expected);
        QCOMPARE(c.live.size(), 450);
        // Rebuilds the group from the index, where i / 150 is the round and i % 150 is g. For i =
        // 151 that is (1 * 7 + 1) % 150 = 8.
        for (qsizetype i = 0; i < c.live.size(); ++i)
            QCOMPARE(c.live[i].categoryId, u"G%1"_s.arg((i % 150 * 7 + i / 150) % 150));
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because a class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestM3U)
#include "tst_m3u.moc"
