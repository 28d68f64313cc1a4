/*
 * Pins the exact texts that Format gives for durations, resume labels, player clocks, hours and
 * days. The language and the 12 or 24-hour choice are not arguments but shared settings in Tr, so
 * each test sets them before it calls Format, and cleanup puts them back. One table drives the
 * three functions that take seconds, each row being checked in French and then in English; the
 * date functions have tests of their own.
 */
#include "format.h"
#include "text/tr.h"

#include <QTest>
#include <cmath>
#include <limits>

// Texts of durations, resume labels, clock times, hours and days in both languages.
class TestFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row, even a failed one. A failing comparison returns early from
    // seconds(), possibly with English still on.
    void cleanup()
    {
        Tr::setEnglish(false);
        Tr::setClock24(true);
    }

    void seconds_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // Durations round down to whole minutes, so 45 seconds is 0 min and 3599 is still 59 min.
        QTest::addRow("duration 45") << "duration" << 45.0 << "0 min"
                                     << "0 min";
        QTest::addRow("duration 3599") << "duration" << 3599.0 << "59 min"
                                       << "59 min";
        QTest::addRow("duration 3600") << "duration" << 3600.0 << "1 h 00"
                                       << "1h 00";
        // 5430 is 1 hour, 30 minutes and 30 seconds; the odd seconds are dropped.
        QTest::addRow("duration 5430") << "duration" << 5430.0 << "1 h 30"
                                       << "1h 30";
        // Hours are not turned into days: 900000 / 3600 = 250.
        QTest::addRow("duration 250 h") << "duration" << 900000.0 << "250 h 00"
                                        << "250h 00";
        QTest::addRow("duration -20") << "duration" << -20.0 << "0 min"
                                      << "0 min";
        QTest::addRow("duration nan") << "duration" << nan << "0 min"
                                      << "0 min";
        // Infinity counts as no duration, unlike a huge finite value, which saturates.
        QTest::addRow("duration +inf") << "duration" << inf << "0 min"
                                       << "0 min";
        QTest::addRow("duration -inf") << "duration" << -inf << "0 min"
                                       << "0 min";
        // Beyond 64 bits: saturates instead of overflowing.
        QTest::addRow("duration 2^63") << "duration" << 9223372036854775808.0 << "2562047788015215 h 30"
                                       << "2562047788015215h 30";
        // The largest signed 64-bit count of seconds is 2562047788015215 hours and 1807 seconds,
        // hence the 30 minutes; any larger finite value gives the same text.
        QTest::addRow("duration 1e300") << "duration" << 1e300 << "2562047788015215 h 30"
                                        << "2562047788015215h 30";
        // The limit of one minute applies to the unrounded value: 59.9 gets the plain label, 60
        // the one with a time.
        QTest::addRow("resume 59.9") << "resume" << 59.9 << "Reprendre"
                                     << "Resume";
        QTest::addRow("resume 60") << "resume" << 60.0 << "Reprendre à 1 min"
                                   << "Resume at 1 min";
        // 4000 is 1 hour, 6 minutes and 40 seconds. Minutes take two digits once there are hours.
        QTest::addRow("resume 4000") << "resume" << 4000.0 << "Reprendre à 1 h 06"
                                     << "Resume at 1h 06";
        // NaN is not below 60, so it gets the label with a time, and its duration reads 0 min.
        // Minus infinity is below and gets the plain label.
        QTest::addRow("resume nan") << "resume" << nan << "Reprendre à 0 min"
                                    << "Resume at 0 min";
        QTest::addRow("resume -inf") << "resume" << -inf << "Reprendre"
                                     << "Resume";
        QTest::addRow("clock 0") << "clock" << 0.0 << "0:00"
                                 << "0:00";
        QTest::addRow("clock -5") << "clock" << -5.0 << "0:00"
                                  << "0:00";
        QTest::addRow("clock nan") << "clock" << nan << "0:00"
                                   << "0:00";
        QTest::addRow("clock inf") << "clock" << inf << "0:00"
                                   << "0:00";
        // The clock cuts fractions off instead of rounding, so 59.99 does not become 1:00.
        QTest::addRow("clock 59.99") << "clock" << 59.99 << "0:59"
                                     << "0:59";
        QTest::addRow("clock 60") << "clock" << 60.0 << "1:00"
                                  << "1:00";
        QTest::addRow("clock 65.9") << "clock" << 65.9 << "1:05"
                                    << "1:05";
        QTest::addRow("clock 3599") << "clock" << 3599.0 << "59:59"
                                    << "59:59";
        QTest::addRow("clock 3600") << "clock" << 3600.0 << "1:00:00"
                                    << "1:00:00";
        // 3725 = 3600 + 2 * 60 + 5. The first part is never padded, the parts after it always have
        // two digits.
        QTest::addRow("clock 3725") << "clock" << 3725.0 << "1:02:05"
                                    << "1:02:05";
        QTest::addRow("clock 100 h") << "clock" << 360000.0 << "100:00:00"
                                     << "100:00:00";
        // This also saturates, and the clock shows the seconds as well: the 1807 left over are
        // 30:07.
        QTest::addRow("clock 2^63") << "clock" << 1e19 << "2562047788015215:30:07"
                                    << "2562047788015215:30:07";
    }

    void seconds()
    {
        QFETCH(QString, call);
        QFETCH(double, seconds);
        QFETCH(QString, french);
        QFETCH(QString, english);
        // Reads the language at each call, so the same lambda serves both checks. A name other
        // than duration or resume runs clock, so a typing mistake in the table would not be
        // reported as such.
        const auto text = [&] {
            if (call == QLatin1String("duration"))
                return Format::duration(seconds);
            if (call == QLatin1String("resume"))
                return Format::resume(seconds);
            return Format::clock(seconds);
        };
        Tr::setEnglish(false);
        QCOMPARE(text(), french);
        Tr::setEnglish(true);
        QCOMPARE(text(), english);
    }

    void hourAndDay_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("clock24");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<QString>("day");
        QTest::addRow("french, 12-hour flag ignored") << false << false << "20:45"
                                                      << "mardi 15 décembre";
        QTest::addRow("french") << false << true << "20:45"
                                << "mardi 15 décembre";
        QTest::addRow("english 24") << true << true << "20:45"
                                    << "Tuesday, December 15";
        QTest::addRow("english 12") << true << false << "8:45 PM"
                                    << "Tuesday, December 15";
    }

    void hourAndDay()
    {
        QFETCH(bool, english);
        QFETCH(bool, clock24);
        Tr::setEnglish(english);
        Tr::setClock24(clock24);
        // Built without a zone, so it is local time and the expected texts hold wherever the test
        // runs. In a zone equal to UTC the last comparison proves little.
        const QDateTime local(QDate(2026, 12, 15), QTime(20, 45));
        QTEST(Format::hour(local), "hour");
        QTEST(Format::day(local), "day");
        // A UTC time shows in the device's time zone.
        QCOMPARE(Format::hour(local.toUTC()), Format::hour(local));
    }

    void morningInTwelveHours()
    {
        Tr::setEnglish(true);
        Tr::setClock24(false);
        // The hour after midnight reads 12, not 0, and the minutes keep their leading zero.
        QCOMPARE(Format::hour(QDateTime(QDate(2026, 1, 5), QTime(0, 5))), QStringLiteral("12:05 AM"));
        QCOMPARE(Format::day(QDateTime(QDate(2026, 1, 5), QTime(0, 5))), QStringLiteral("Monday, January 5"));
    }
};

// Only text is tested, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestFormat)
#include "tst_format.moc"
