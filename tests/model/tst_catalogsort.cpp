/*
 * Checks how a catalogue is put in the provider, recent, title and rating orders, and how each
 * order is named. Most rows write items as short text, which becomes movies whose ids carry their
 * delivered index; the sorted result is read back as those indexes, so a tie that loses its
 * delivered order shows up even between identical names. A separate test compares title keys pair
 * by pair and checks the laws a sort relies on. The interface language is shared through Tr, so it
 * is put back to French after each test.
 */
#include "catalogsort.h"
#include "text/tr.h"

#include <QRandomGenerator>
#include <QTest>

using namespace CatalogSorting;
using namespace Qt::Literals::StringLiterals;

namespace
{

// A movie described by the fields the orders read: u"name|date|rating"_s, empty parts absent.
Movie movie(int index, const QString &fields)
{
    // Empty parts are kept and value() gives an empty string past the end, so u"u1" has neither
    // date nor rating and u"A||9" has a rating without a date.
    const QStringList parts = fields.split(u'|');
    Movie m;
    // The index in the id is what positions() reads back, so a sorted list can be compared with
    // plain numbers.
    m.id = QStringLiteral("vod:%1").arg(index);
    m.name = parts.value(0);
    if (!parts.value(1).isEmpty())
        m.added = QDateTime::fromString(parts.value(1), Qt::ISODate);
    if (!parts.value(2).isEmpty())
        m.rating = parts.value(2).toDouble();
    return m;
}

QList<Movie> movies(const QStringList &descriptions)
{
    // Each item's index in the descriptions becomes its delivered position, which the expected
    // lists refer to.
    QList<Movie> list;
    for (qsizetype i = 0; i < descriptions.size(); ++i)
        list.append(movie(int(i), descriptions[i]));
    return list;
}

// The delivered positions of the sorted items.
QList<int> positions(const QList<Movie> &list)
{
    QList<int> result;
    // mid(4) drops the "vod:" prefix written by movie(): "vod:3" gives 3.
    for (const Movie &m : list)
        result.append(m.id.mid(4).toInt());
    return result;
}

} // namespace

class TestCatalogSort : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest calls this after each row, also when a comparison failed and returned early, so
    // English set by one row cannot reach the next.
    void cleanup() { Tr::setEnglish(false); }

    void rawValuesAndLabels_data()
    {
        QTest::addColumn<CatalogSort>("sort");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("menuFrench");
        QTest::addColumn<QString>("menuEnglish");
        // Here the menu label differs from the order's own label: with the provider order the menu
        // shows the name of the action, "Sort", while the other rows repeat their label.
        QTest::addRow("provider") << CatalogSort::provider << u"provider"_s << u"Ordre du fournisseur"_s
                                  << u"Provider order"_s << u"Trier"_s << u"Sort"_s;
        QTest::addRow("recent") << CatalogSort::recent << u"recent"_s << u"Ajouts récents"_s << u"Recently added"_s
                                << u"Ajouts récents"_s << u"Recently added"_s;
        QTest::addRow("title") << CatalogSort::title << u"title"_s << QStringLiteral("Titre (A \u2192 Z)")
                               << QStringLiteral("Title (A \u2192 Z)") << QStringLiteral("Titre (A \u2192 Z)")
                               << QStringLiteral("Title (A \u2192 Z)");
        QTest::addRow("rating") << CatalogSort::rating << u"rating"_s << u"Mieux notés"_s << u"Top rated"_s
                                << u"Mieux notés"_s << u"Top rated"_s;
    }
    void rawValuesAndLabels()
    {
        QFETCH(CatalogSort, sort);
        QFETCH(QString, raw);
        QCOMPARE(rawValue(sort), raw);
        QVERIFY(fromRawValue(raw) == sort);
        // Raw values are matched by case, so "TITLE" must not be taken for "title".
        QVERIFY(!fromRawValue(raw.toUpper()));
        QFETCH(QString, french);
        QFETCH(QString, english);
        QFETCH(QString, menuFrench);
        QFETCH(QString, menuEnglish);
        // The language is switched between the two pairs of checks with the same sort value, so
        // both functions must follow the language at the time of the call.
        Tr::setEnglish(false);
        QCOMPARE(label(sort), french);
        QCOMPARE(menuLabel(sort), menuFrench);
        Tr::setEnglish(true);
        QCOMPARE(label(sort), english);
        QCOMPARE(menuLabel(sort), menuEnglish);
    }

    void casesInMenuOrder()
    {
        // Pins the number of orders and both ends of the menu. The label rows above are written by
        // hand, so a new order needs its own row there.
        QCOMPARE(allCases.size(), size_t(4));
        QVERIFY(allCases[0] == CatalogSort::provider);
        QVERIFY(allCases[3] == CatalogSort::rating);
        // An empty text gives no order rather than a default one.
        QVERIFY(!fromRawValue(u""));
        QVERIFY(!fromRawValue(u"Title"));
    }

    void orders_data()
    {
        QTest::addColumn<CatalogSort>("sort");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QList<int>>("expected");

        const QStringList mixed { u"b|2024-03-01T10:00:00Z|3"_s, u"A||9"_s, u"c|2025-01-01T00:00:00Z|"_s };
        // Runs over allCases, so a new order gets its empty and single-item rows without an edit
        // here.
        for (CatalogSort sort : allCases) {
            // Kept in a variable because constData() points into it while addRow() formats the row
            // name.
            const QByteArray name = rawValue(sort).toUtf8();
            QTest::addRow("%s/empty", name.constData()) << sort << QStringList() << QList<int>();
            QTest::addRow("%s/one", name.constData())
                << sort << QStringList { u"x|2020-01-01T00:00:00Z|5"_s } << QList<int> { 0 };
        }
        // The same items would move under the other orders (by title, "A" leads), so an unchanged
        // result shows that nothing was sorted.
        QTest::addRow("provider/unchanged") << CatalogSort::provider << mixed << QList<int> { 0, 1, 2 };

        QTest::addRow("recent/no dates keep delivered order")
            << CatalogSort::recent << QStringList { u"c"_s, u"a"_s, u"b"_s } << QList<int> { 0, 1, 2 };
        // The dates give 3 (2024), 5 (2022), 1 (2020); the undated 0, 2 and 4 follow as delivered.
        QTest::addRow("recent/dated first, newest first, undated in order")
            << CatalogSort::recent
            << QStringList { u"u1"_s, u"old|2020-01-01T00:00:00Z"_s, u"u2"_s, u"new|2024-06-01T12:00:00Z"_s, u"u3"_s,
                   u"mid|2022-01-01T00:00:00+02:00"_s }
            << QList<int> { 3, 5, 1, 0, 2, 4 };
        // 11:00 at +01:00 is 10:00 UTC, so a and b tie and keep their places. Comparing the
        // written hours would put b first.
        QTest::addRow("recent/same instant keeps order")
            << CatalogSort::recent
            << QStringList { u"a|2024-01-01T10:00:00Z"_s, u"b|2024-01-01T11:00:00+01:00"_s,
                   u"c|2023-01-01T00:00:00Z"_s }
            << QList<int> { 0, 1, 2 };

        // The words fold alike, then 2 is less than 10. Compared character by character, "1" would
        // put "Film 10" first.
        QTest::addRow("title/numbers by value")
            << CatalogSort::title << QStringList { u"Film 10"_s, u"film 2"_s } << QList<int> { 1, 0 };
        // Names that start with digits come before letters, and by value: 2, 10, then Episode 9,
        // Episode 10.
        QTest::addRow("title/digits lead")
            << CatalogSort::title << QStringList { u"10 Cloverfield"_s, u"Episode 10"_s, u"2 Fast"_s, u"Episode 9"_s }
            << QList<int> { 2, 0, 3, 1 };
        // Each pair folds to the same text, so the names as written decide: "Z" comes before "z"
        // and "e" before "É" by code point, giving ecole, École, Zoé, zoe.
        QTest::addRow("title/folded alike, then plain order")
            << CatalogSort::title
            << QStringList { u"zoe"_s, QStringLiteral("Zoé"), QStringLiteral("École"), u"ecole"_s }
            << QList<int> { 3, 2, 1, 0 };
        // By raw code points "Zebre" would lead, as a capital, and "Éléphant" would come last.
        // Folding puts them after "delta", E before Z.
        QTest::addRow("title/accents and case fold")
            << CatalogSort::title << QStringList { QStringLiteral("Éléphant"), u"abeille"_s, u"Zebre"_s, u"delta"_s }
            << QList<int> { 1, 3, 0, 2 };
        // The dates differ but play no part: the older "Same" stays ahead of the newer one because
        // it was delivered first.
        QTest::addRow("title/identical names keep order")
            << CatalogSort::title
            << QStringList { u"Same|2020-01-01T00:00:00Z"_s, u"Other"_s, u"Same|2024-01-01T00:00:00Z"_s }
            << QList<int> { 1, 0, 2 };
        // All but "film 1" have the value 2, so the plain text splits them: "film 002", "film 02",
        // "film 2".
        QTest::addRow("title/leading zeros told apart")
            << CatalogSort::title << QStringList { u"film 2"_s, u"film 02"_s, u"film 1"_s, u"film 002"_s }
            << QList<int> { 2, 3, 1, 0 };
        // The full-width B folds to an ordinary one, so the name lands between "alpha" and "Carl"
        // instead of after both.
        QTest::addRow("title/full-width forms")
            << CatalogSort::title << QStringList { QStringLiteral("\uFF22eta"), u"alpha"_s, u"Carl"_s }
            << QList<int> { 1, 0, 2 };

        // After 8 and 7.5, the missing ratings tie with the stored 0, so 1, 3 and 4 keep their
        // delivered order.
        QTest::addRow("rating/missing counts as zero")
            << CatalogSort::rating << QStringList { u"a||7.5"_s, u"b"_s, u"c||8"_s, u"d||0"_s, u"e"_s }
            << QList<int> { 2, 0, 1, 3, 4 };
        // A missing rating ranks as 0, which is above -0.5 and -1 and below 0.5.
        QTest::addRow("rating/negative after unrated")
            << CatalogSort::rating << QStringList { u"a||-1"_s, u"b"_s, u"c||0.5"_s, u"d||-0.5"_s }
            << QList<int> { 2, 1, 3, 0 };
        // NaN compares false with every number, so left as it is it would seem to tie with both 1
        // and -1 and break the sort's rules. As zero, it ties with the unrated d.
        QTest::addRow("rating/NaN counts as zero")
            << CatalogSort::rating << QStringList { u"a||nan"_s, u"b||1"_s, u"c||-1"_s, u"d"_s }
            << QList<int> { 1, 0, 3, 2 };
    }
    void orders()
    {
        QFETCH(CatalogSort, sort);
        QFETCH(QStringList, items);
        QFETCH(QList<int>, expected);
        // The same expectation is checked through both entry points: sorted() returns the items,
        // order() the indexes of the items in their new order.
        QCOMPARE(positions(sorted(movies(items), sort)), expected);
        const QList<qsizetype> positions = order(movies(items), sort);
        QCOMPARE(QList<int>(positions.begin(), positions.end()), expected);
    }

    // Series read `lastModified` and their names in the same way.
    void seriesOrders()
    {
        // The first series has neither date nor rating, so it must come last by date and count as
        // zero by rating.
        QList<Series> list(3);
        list[0].name = QStringLiteral("Season 10");
        list[1].name = QStringLiteral("season 9");
        list[1].lastModified = QDateTime(QDate(2024, 5, 1), QTime(0, 0), Qt::UTC);
        list[2].name = QStringLiteral("Autre");
        list[2].lastModified = QDateTime(QDate(2025, 5, 1), QTime(0, 0), Qt::UTC);
        list[2].rating = 4;
        auto names = [](const QList<Series> &l) {
            QStringList n;
            for (const Series &s : l)
                n.append(s.name);
            return n;
        };
        QCOMPARE(names(sorted(list, CatalogSort::recent)), QStringList({ u"Autre"_s, u"season 9"_s, u"Season 10"_s }));
        QCOMPARE(names(sorted(list, CatalogSort::title)), QStringList({ u"Autre"_s, u"season 9"_s, u"Season 10"_s }));
        // "Autre" leads with 4. The other two have no rating, so they stay as delivered, "Season
        // 10" before "season 9", the reverse of the title order.
        QCOMPARE(names(sorted(list, CatalogSort::rating)), QStringList({ u"Autre"_s, u"Season 10"_s, u"season 9"_s }));
        QCOMPARE(sorted(list, CatalogSort::provider), list);
    }

    // The title order must be a strict weak order on any names, or std::sort may read out of
    // bounds: checked over every triple of random names built from digits with leading zeros,
    // letters in both cases, accents, full-width forms and a character beyond U+FFFF.
    void titleOrderLaws()
    {
        // Pieces are joined without separators, so digit pieces also merge into longer runs: "0"
        // and "10" give "010".
        const QStringList pieces { u"0"_s, u"00"_s, u"1"_s, u"01"_s, u"2"_s, u"02"_s, u"10"_s, u"9"_s, u"a"_s, u"A"_s,
            u"b"_s, QStringLiteral("é"), QStringLiteral("É"), u"e"_s, u" "_s, u"-"_s, QStringLiteral("\uFF11"),
            QStringLiteral("\U0001F600"), QStringLiteral("\uFB01"), u"z"_s };
        // A fixed seed gives the same names in each run, so a failure can be repeated.
        QRandomGenerator random(2026);
        QList<TitleKey> keys;
        for (int n = 0; n < 70; ++n) {
            QString name;
            // The upper bound is excluded: a name has one to four pieces.
            const int length = random.bounded(1, 5);
            for (int p = 0; p < length; ++p)
                name += pieces[random.bounded(pieces.size())];
            keys.append(titleKey(name));
        }
        // A few names that fold alike or differ only by zeros.
        for (const char *name : { "film 2", "Film 2", "film 02", "FILM 002", "film 2a", "Film 02a" })
            keys.append(titleKey(QString::fromUtf8(name)));

        const qsizetype n = keys.size();
        // Each pair is compared once, 76 keys giving 5,776 results; the triple loop then only
        // reads this table.
        QList<QList<int>> cmp(n, QList<int>(n));
        for (qsizetype i = 0; i < n; ++i) {
            for (qsizetype j = 0; j < n; ++j)
                cmp[i][j] = compareTitles(keys[i], keys[j]);
        }
        for (qsizetype i = 0; i < n; ++i) {
            QCOMPARE(cmp[i][i], 0); // irreflexive
            for (qsizetype j = 0; j < n; ++j) {
                // Swapping the two keys must swap the sign, so no pair can each come before the
                // other.
                QVERIFY2((cmp[i][j] < 0) == (cmp[j][i] > 0), qPrintable(keys[i].name + u" / "_s + keys[j].name));
                // Stricter than a weak order needs: a tie is allowed between identical names only,
                // so names that fold alike must still be told apart.
                QCOMPARE(cmp[i][j] == 0, keys[i].name == keys[j].name);
                for (qsizetype k = 0; k < n; ++k) {
                    if (cmp[i][j] < 0 && cmp[j][k] < 0)
                        QVERIFY2(cmp[i][k] < 0, qPrintable(keys[i].name + u" < "_s + keys[k].name)); // transitive
                    if (cmp[i][j] == 0 && cmp[j][k] == 0)
                        QCOMPARE(cmp[i][k], 0); // incomparability is transitive
                }
            }
        }
    }

    void numericComparison_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("expected");
        // The exact -1 matters: the result is compared as a number, so another negative value
        // would fail.
        QTest::addRow("value") << u"x9"_s << u"x10"_s << -1;
        // The numeric comparison alone calls these equal. The title order tells such names apart,
        // as its leading zeros row shows.
        QTest::addRow("leading zeros equal") << u"x02"_s << u"x2"_s << 0;
        // Thirty digits do not fit in a 64-bit integer, so a digit run cannot be compared by
        // converting it to one.
        QTest::addRow("long runs") << u"123456789012345678901234567890"_s << u"123456789012345678901234567891"_s << -1;
        QTest::addRow("prefix first") << u"abc"_s << u"abc1"_s << -1;
        QTest::addRow("digit before letter") << u"a1"_s << u"aa"_s << -1;
        QTest::addRow("space before digit") << u"a 1"_s << u"a1"_s << -1;
        // In UTF-16 the first character starts with the unit 0xD83D, less than 0xFFFD. Comparing
        // by unit would give -1; by code point it is 1.
        QTest::addRow("code point beyond U+FFFF") << QStringLiteral("\U0001F600") << QStringLiteral("\uFFFD") << 1;
    }
    void numericComparison()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, expected);
        QCOMPARE(compareNumeric(a, b), expected);
        QCOMPARE(compareNumeric(b, a), -expected);
    }
};

QTEST_GUILESS_MAIN(TestCatalogSort)
#include "tst_catalogsort.moc"
