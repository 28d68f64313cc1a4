/*
 * Checks matching of a text query against channel, movie and series names, with no server or
 * controller involved. A list of plain names becomes items, the items become the indexes of a
 * snapshot, and the words of the query are matched against that snapshot. The results are turned
 * back into names, so a test compares both what was found and its order. Separate rows check when
 * a query is too short to search. No state is shared between tests; each search builds its own
 * snapshot.
 */
#include "search/searchmatcher.h"
#include "text/texttools.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace
{

// The id is the position in the list, so items with equal names stay distinct. No category is set;
// a test that needs one fills it in afterwards.
template <class T> QList<T> named(const QStringList &names)
{
    QList<T> list;
    for (qsizetype i = 0; i < names.size(); ++i) {
        T item;
        item.id = QString::number(i);
        item.name = names[i];
        list.append(item);
    }
    return list;
}

template <class T> QStringList namesOf(const QList<T> &list)
{
    QStringList names;
    for (const T &item : list)
        names.append(item.name);
    return names;
}

// Calls the matcher directly, without asking isTooShort first, so even an empty query reaches it.
// The snapshot's members are filled by position: channels, movies, series.
SearchResults search(
    const QStringList &channels, const QStringList &movies, const QStringList &series, const QString &query)
{
    const SearchSnapshot snapshot { ChannelIndex::build(named<LiveChannel>(channels)),
        MovieIndex::build(named<Movie>(movies)), SeriesIndex::build(named<Series>(series)) };
    return SearchMatcher::match(snapshot, TextTools::queryWords(query));
}

QStringList numbered(const QString &stem, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(stem + QString::number(i));
    return names;
}

} // namespace

class TestSearchMatcher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected names are in list order. Each row is run for all three kinds, so it can expect
    // at most 40 names, the cap on channels.
    void matching_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("expected");

        const QStringList etoile { u"ETOILE TV"_s, u"Télé Étoile"_s, u"Étoiles du Sud"_s, u"Canal Nord"_s };
        QTest::addRow("accents and capitals, both sides") << etoile << u"étoile"_s << etoile.first(3);
        QTest::addRow("words in any order") << etoile << u"tv étoile"_s << QStringList { u"ETOILE TV"_s };
        // Three names hold the first word and only "Canal Nord" holds the second, so no name has
        // both.
        QTest::addRow("every word must be there") << etoile << u"étoile nord"_s << QStringList();
        QTest::addRow("capitals in the query") << etoile << u"ÉTOILES"_s << QStringList { u"Étoiles du Sud"_s };
        QTest::addRow("inside a longer word") << QStringList { u"Chaîne Nationale"_s, u"Canal Sport"_s } << u"nat"_s
                                              << QStringList { u"Chaîne Nationale"_s };
        QTest::addRow("full-width query") << etoile << u"ＥＴＯＩＬＥ ｔｖ"_s << QStringList { u"ETOILE TV"_s };
        QTest::addRow("full-width name") << QStringList { u"ＮＨＫ Ｗｏｒｌｄ"_s, u"Arte"_s } << u"nhk world"_s
                                         << QStringList { u"ＮＨＫ Ｗｏｒｌｄ"_s };
        QTest::addRow("half-width katakana")
            << QStringList { u"ｱﾆﾒ Channel"_s } << u"アニメ"_s << QStringList { u"ｱﾆﾒ Channel"_s };
        QTest::addRow("decomposed accents in the name")
            << QStringList { u"Cine\u0301ma Club"_s } << u"CINÉMA"_s << QStringList { u"Cine\u0301ma Club"_s };
        // "Straße" folds to "strasse", while "Strasbourg" shares only its first five letters with
        // the query.
        QTest::addRow("sharp s folds to ss")
            << QStringList { u"Straße TV"_s, u"Strasbourg"_s } << u"strasse"_s << QStringList { u"Straße TV"_s };
        QTest::addRow("tabs and runs of spaces split words")
            << etoile << u"  tv\t\t étoile "_s << QStringList { u"ETOILE TV"_s };
        // The literal keeps its null character, so the query is a "b", a null and a "c". It would
        // match if names were joined by nulls and searched across the joint.
        QTest::addRow("a word never spans two names")
            << QStringList { u"ab"_s, u"cd"_s } << u"b\u0000c"_s << QStringList();
        // One occurrence satisfies both words, so the single "Nuit" is found too.
        QTest::addRow("the same word twice")
            << QStringList { u"Nuit Nuit"_s, u"Nuit"_s } << u"nuit nuit"_s << QStringList { u"Nuit Nuit"_s, u"Nuit"_s };
        QTest::addRow("a longer word found past a shorter one")
            << QStringList { u"aa bb"_s, u"bb aaa"_s } << u"bb aaa"_s << QStringList { u"bb aaa"_s };
        QTest::addRow("last name of the block")
            << QStringList { u"x"_s, u"y"_s, u"Zoé"_s } << u"zoe"_s << QStringList { u"Zoé"_s };
        // The match must still lead to the second item, though an empty name comes before it.
        QTest::addRow("empty names are skipped")
            << QStringList { QString(), u"Zoé"_s, QString() } << u"zo"_s << QStringList { u"Zoé"_s };
        // Such a query yields no words, which must find nothing rather than everything.
        QTest::addRow("only separators") << etoile << u" \t "_s << QStringList();
        // Large catalogues are folded in runs of a few thousand names on several threads.
        const QStringList filler = numbered(u"Other "_s, 4095);
        // With 4095 fillers first, "Zoé 1" is at index 4095 and "Zoé 2" at 4096; 4095 more put
        // "Zoé 3" at 8192. With runs of 4096 names, these are the last of one run and the first of
        // the next two.
        QTest::addRow("names on both sides of a run's end") << filler + QStringList { u"Zoé 1"_s, u"Zoé 2"_s } + filler
                + QStringList { u"Zoé 3"_s } << u"zoe"_s << QStringList { u"Zoé 1"_s, u"Zoé 2"_s, u"Zoé 3"_s };
        // Here "ab" is at index 4095 and "cd" at 4096.
        QTest::addRow("a word never spans the names of two runs")
            << filler + QStringList { u"ab"_s, u"cd"_s } << u"abcd"_s << QStringList();
    }

    // Channels, movies and series follow the same rules.
    void matching()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, query);
        QFETCH(QStringList, expected);
        const SearchResults results = search(names, names, names, query);
        QCOMPARE(namesOf(results.channels), expected);
        QCOMPARE(namesOf(results.movies), expected);
        QCOMPARE(namesOf(results.series), expected);
    }

    // A hundred matches exceed both caps: 40 for channels, 60 for movies and for series. The first
    // ones in the list are kept.
    void caps()
    {
        const QStringList many = numbered(u"Match "_s, 100) + numbered(u"Other "_s, 10);
        const SearchResults results = search(many, many, many, u"match"_s);
        QCOMPARE(namesOf(results.channels), many.first(40));
        QCOMPARE(namesOf(results.movies), many.first(60));
        QCOMPARE(namesOf(results.series), many.first(60));

        // Matches scattered behind others still come in catalogue order.
        QStringList mixed;
        for (int i = 0; i < 50; ++i)
            mixed << u"Other %1"_s.arg(i) << u"Match %1"_s.arg(i);
        QCOMPARE(namesOf(search(mixed, {}, {}, u"match"_s).channels), numbered(u"Match "_s, 40));
    }

    // Items of categories left out are never found, and the caps count only the others.
    void leftOutCategories()
    {
        // Even positions are films, odd ones adult. That leaves 65 findable movies, still above
        // the cap of 60, so the last one expected is "Match 118".
        QList<Movie> movies = named<Movie>(numbered(u"Match "_s, 130));
        for (qsizetype i = 0; i < movies.size(); ++i)
            movies[i].categoryId = i % 2 ? u"adult"_s : u"films"_s;
        // Channels and series are left at their default value; matching must cope with a snapshot
        // where only movies were built.
        const SearchSnapshot snapshot { {}, MovieIndex::build(movies, { u"adult"_s }), {} };
        QStringList expected;
        for (int i = 0; i < 120; i += 2)
            expected.append(u"Match %1"_s.arg(i));
        QCOMPARE(namesOf(SearchMatcher::match(snapshot, TextTools::queryWords(u"match"_s)).movies), expected);
        // The odd numbers containing a 3, such as 3, 13 or 31, belong to the category left out.
        QCOMPARE(namesOf(SearchMatcher::match(snapshot, TextTools::queryWords(u"match 3"_s)).movies),
            QStringList({ u"Match 30"_s, u"Match 32"_s, u"Match 34"_s, u"Match 36"_s, u"Match 38"_s }));
        // A category that holds nothing leaves every item findable.
        QCOMPARE(MovieIndex::build(movies, { u"none"_s })->names.size(), 130);
    }

    // Length is counted in letters as a reader sees them, not in UTF-16 units: "e" with a
    // combining accent is two units and a flag is four, yet each counts as one. Surrounding spaces
    // don't count, and two letters are enough even in separate words.
    void tooShort_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("tooShort");
        QTest::addRow("empty") << QString() << true;
        QTest::addRow("one letter") << u"a"_s << true;
        QTest::addRow("one letter, spaces around") << u"  a \t"_s << true;
        QTest::addRow("one letter, no-break spaces around") << u"\u00a0a\u2003"_s << true;
        QTest::addRow("spaces only") << u"   "_s << true;
        QTest::addRow("two letters") << u"ab"_s << false;
        QTest::addRow("two letters apart") << u"a b"_s << false;
        QTest::addRow("letter with combining accent") << u"e\u0301"_s << true;
        QTest::addRow("flag") << u"\U0001F1EB\U0001F1F7"_s << true;
        QTest::addRow("two flags") << u"\U0001F1EB\U0001F1F7\U0001F1EC\U0001F1E7"_s << false;
        QTest::addRow("two accented letters") << u"e\u0301e\u0301"_s << false;
    }

    void tooShort()
    {
        QFETCH(QString, query);
        QFETCH(bool, tooShort);
        QCOMPARE(SearchMatcher::isTooShort(query), tooShort);
    }
};

// Runs without a GUI application, as nothing here needs a window. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSearchMatcher)
#include "tst_searchmatcher.moc"
