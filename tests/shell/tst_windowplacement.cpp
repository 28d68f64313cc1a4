/*
 * Checks how a remembered window frame is fitted to the available screen area. Each row gives a
 * frame that may be absent, the area and the exact rectangle expected, so position, size and
 * minimum are compared together in fit().
 */
#include "windowplacement.h"

#include <QTest>

using Rect = std::optional<QRect>;
Q_DECLARE_METATYPE(Rect)

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fit_data()
    {
        QTest::addColumn<Rect>("remembered");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 1920, 1080);
        // Centring splits the spare room evenly: (1920 - 1180) / 2 = 370 and (1080 - 820) / 2 =
        // 130.
        QTest::addRow("first run: first size, centred") << Rect() << screen << QRect(370, 130, 1180, 820);
        QTest::addRow("remembered and on screen")
            << Rect(QRect(100, 50, 900, 700)) << screen << QRect(100, 50, 900, 700);
        // The size is kept and x moves to 1920 - 900 = 1020.
        QTest::addRow("off to the right: brought back")
            << Rect(QRect(1800, 50, 900, 700)) << screen << QRect(1020, 50, 900, 700);
        QTest::addRow("above the top: brought down")
            << Rect(QRect(100, -400, 900, 700)) << screen << QRect(100, 0, 900, 700);
        QTest::addRow("smaller than the minimum") << Rect(QRect(10, 10, 200, 300)) << screen << QRect(10, 10, 360, 600);
        QTest::addRow("larger than the screen")
            << Rect(QRect(0, 0, 4000, 3000)) << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 720);
        QTest::addRow("second screen to the left")
            << Rect(QRect(-1500, 100, 900, 700)) << QRect(-1920, 0, 1920, 1080) << QRect(-1500, 100, 900, 700);
        QTest::addRow("small screen: first size bounded") << Rect() << QRect(0, 0, 1024, 700) << QRect(0, 0, 1024, 700);
        // An optional that holds an empty rectangle must give the same result as no value.
        QTest::addRow("empty remembered frame") << Rect(QRect()) << screen << QRect(370, 130, 1180, 820);
        // The minimum of 360x600 wins over the screen, and centring then goes negative: (320 -
        // 360) / 2 = -20.
        QTest::addRow("screen smaller than the minimum")
            << Rect() << QRect(0, 0, 320, 480) << QRect(-20, -60, 360, 600);
    }
    void fit()
    {
        QFETCH(Rect, remembered);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(WindowPlacement::fit(remembered, available), expected);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
