/*
 * Checks the choice between two languages, the locale that follows it and the 24-hour clock flag,
 * all held as shared state behind Tr. The slots run in declaration order, so the first sees the
 * start values and the later ones put back what they change.
 */
#include "text/tr.h"

#include <QtConcurrent>
#include <QtTest>

class TestTr : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsFrenchWith24HourClock()
    {
        QCOMPARE(Tr::pick(QStringLiteral("Listes actualisées"), QStringLiteral("Lists refreshed")),
            QStringLiteral("Listes actualisées"));
        QCOMPARE(Tr::locale().name(), QStringLiteral("fr_FR"));
        QVERIFY(Tr::clock24());
    }

    void switchesToEnglish()
    {
        Tr::setEnglish(true);
        QCOMPARE(Tr::pick(QStringLiteral("Listes actualisées"), QStringLiteral("Lists refreshed")),
            QStringLiteral("Lists refreshed"));
        QCOMPARE(Tr::locale().name(), QStringLiteral("en_US"));
        Tr::setEnglish(false);
    }

    // Parsers read the flag on workers while the main thread switches language.
    void readableFromWorkers()
    {
        std::atomic<bool> stop { false };
        auto reader = QtConcurrent::run([&] {
            int seen = 0;
            while (!stop.load()) {
                const QString s = Tr::pick(QStringLiteral("fr"), QStringLiteral("en"));
                // Either text is right here, since the language may switch between two calls.
                if (s != u"fr" && s != u"en")
                    return -1;
                ++seen;
            }
            return seen;
        });
        for (int i = 0; i < 10000; ++i) {
            Tr::setEnglish(i % 2 == 0);
            Tr::setClock24(i % 3 == 0);
        }
        // Must come before result(), which blocks until the reader leaves its loop.
        stop = true;
        QVERIFY(reader.result() >= 0);
        Tr::setEnglish(false);
        Tr::setClock24(true);
    }
};

QTEST_GUILESS_MAIN(TestTr)
#include "tst_tr.moc"
