/*
 * Pins down, by exact values, what the KitRules functions return at their edges. For the
 * table-driven slots, Qt Test calls the _data slot first, then runs the test once per row, where
 * QFETCH reads the inputs by column name and QTEST compares the result with the named column. The
 * slots share no state. Only strings, dates and numbers are involved, so the entry point needs no
 * GUI application.
 */
#include "kitrules.h"

#include <QTest>
#include <limits>

// The small rules components draw by: progress clamp, rating and number texts, placeholder
// initials, programme progress and text-field hints.
class TestKitRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void progressFraction_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("fraction");
        QTest::addRow("negative") << -0.3 << 0.0;
        QTest::addRow("zero") << 0.0 << 0.0;
        QTest::addRow("half") << 0.5 << 0.5;
        QTest::addRow("one") << 1.0 << 1.0;
        QTest::addRow("over") << 1.7 << 1.0;
        // NaN compares false with every number, so a clamp's answer depends on how its comparisons
        // are written; this row fixes it at 1.0.
        QTest::addRow("nan") << std::numeric_limits<double>::quiet_NaN() << 1.0;
        QTest::addRow("-inf") << -std::numeric_limits<double>::infinity() << 0.0;
        QTest::addRow("+inf") << std::numeric_limits<double>::infinity() << 1.0;
    }

    void progressFraction()
    {
        QFETCH(double, value);
        QTEST(KitRules::progressFraction(value), "fraction");
    }

    void texts()
    {
        QCOMPARE(KitRules::ratingText(8), QStringLiteral("★ 8.0"));
        // One decimal, rounded: cutting 7.46 short would give 7.4.
        QCOMPARE(KitRules::ratingText(7.46), QStringLiteral("★ 7.5"));
        // Padding reaches three digits and longer numbers keep all of theirs; zero and below give
        // an empty text.
        QCOMPARE(KitRules::numberTag(7), QStringLiteral("007"));
        QCOMPARE(KitRules::numberTag(42), QStringLiteral("042"));
        QCOMPARE(KitRules::numberTag(1234), QStringLiteral("1234"));
        QCOMPARE(KitRules::numberTag(0), QString());
        QCOMPARE(KitRules::numberTag(-3), QString());
    }

    void initials_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("initials");
        QTest::addRow("first two words") << "la casa de papel"
                                         << "LC";
        QTest::addRow("digit") << "4K Ultra"
                               << "4U";
        // The whole bracketed word is passed over, not just its bracket, or the answer would be
        // 2M.
        QTest::addRow("bracket skipped") << "(2019) Movie"
                                         << "M";
        QTest::addRow("dash skipped") << "#1 - Test"
                                      << "T";
        QTest::addRow("accent") << "é"
                                << "É";
        // A letter and its combining mark make one initial; taking a single QChar would lose the
        // accent.
        QTest::addRow("decomposed accent") << QStringLiteral("e\u0301te\u0301") << QStringLiteral("E\u0301");
        QTest::addRow("no word") << "  ..."
                                 << "  ";
        QTest::addRow("full upper-case mapping") << "ßeta"
                                                 << "SS";
        QTest::addRow("tab is not a separator") << "a\tb c"
                                                << "AC";
        QTest::addRow("empty") << ""
                               << "";
    }

    void initials()
    {
        QFETCH(QString, title);
        QTEST(KitRules::initials(title), "initials");
    }

    void programmeProgress_data()
    {
        QTest::addColumn<int>("lengthMin");
        QTest::addColumn<int>("elapsedMin");
        QTest::addColumn<double>("progress");
        QTest::addRow("quarter") << 60 << 15 << 0.25;
        QTest::addRow("before start") << 60 << -10 << 0.0;
        QTest::addRow("after end") << 60 << 75 << 1.0;
        // With no length there is nothing to divide by, and the answer is 0.0.
        QTest::addRow("zero length") << 0 << 0 << 0.0;
        QTest::addRow("stop before start") << -30 << 5 << 0.0;
    }

    void programmeProgress()
    {
        QFETCH(int, lengthMin);
        QFETCH(int, elapsedMin);
        const QDateTime start(QDate(2026, 12, 15), QTime(20, 0), Qt::UTC);
        // The table is in minutes and addSecs takes seconds: 60 and 15 become 3600 and 900, and
        // 900 / 3600 is 0.25.
        QTEST(KitRules::programmeProgress(start, start.addSecs(lengthMin * 60), start.addSecs(elapsedMin * 60)),
            "progress");
        QCOMPARE(KitRules::programmeProgress(QDateTime(), start, start), 0.0);
    }

    void inputHints()
    {
        const int never = Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
        QCOMPARE(KitRules::inputHints(QStringLiteral("default"), false), never);
        QCOMPARE(KitRules::inputHints(QStringLiteral("URL"), false), never | Qt::ImhUrlCharactersOnly);
        QCOMPARE(KitRules::inputHints(QStringLiteral("emailAddress"), false), never | Qt::ImhEmailCharactersOnly);
        QCOMPARE(
            KitRules::inputHints(QStringLiteral("default"), true), never | Qt::ImhHiddenText | Qt::ImhSensitiveData);
    }
};

QTEST_GUILESS_MAIN(TestKitRules)
#include "tst_kitrules.moc"
