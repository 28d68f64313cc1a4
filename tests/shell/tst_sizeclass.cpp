/*
 * Table-driven checks that sort a window width into Compact or Regular, with the boundary at
 * exactly 600. Each row of of_data() feeds one run of of().
 */
#include "sizeclass.h"

#include <QTest>
#include <limits>

class TestSizeClass : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void of_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<SizeClass::Kind>("expected");
        QTest::addRow("phone") << 390.0 << SizeClass::Kind::Compact;
        QTest::addRow("narrowest window") << 360.0 << SizeClass::Kind::Compact;
        QTest::addRow("just below 600") << 599.5 << SizeClass::Kind::Compact;
        QTest::addRow("600 is regular") << 600.0 << SizeClass::Kind::Regular;
        QTest::addRow("tablet") << 1180.0 << SizeClass::Kind::Regular;
        QTest::addRow("no width yet") << 0.0 << SizeClass::Kind::Compact;
        // Ordered comparisons with NaN are false, so a width < 600 test fails and the row expects
        // Regular.
        QTest::addRow("not a number") << std::numeric_limits<double>::quiet_NaN() << SizeClass::Kind::Regular;
    }
    void of()
    {
        QFETCH(double, width);
        QFETCH(SizeClass::Kind, expected);
        QCOMPARE(SizeClass::of(width), expected);
        // Both functions must agree on each row.
        QCOMPARE(SizeClass::isCompact(width), expected == SizeClass::Kind::Compact);
    }
};

QTEST_GUILESS_MAIN(TestSizeClass)
#include "tst_sizeclass.moc"
