/*
 * Checks the bundled fonts by what Qt resolves and lays out, not by what was asked for.
 * Registration comes first, because both the face lookups and the symbol layouts need the families
 * to be known to Qt. One table then compares each face's real family and style names, and the
 * other lays out the ligature text of each symbol and inspects the glyphs.
 */
#include "fonts.h"
#include "symbols.h"

#include <QFont>
#include <QGuiApplication>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

// Fonts load from the resources and every symbol name draws as one glyph of the icon font
// (an unknown ligature would draw its letters).
class TestSymbols : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(Fonts::registerAll()); }

    void faces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("style");
        QTest::addRow("Sora-Bold") << "Sora-Bold"
                                   << "Sora"
                                   << "Bold";
        QTest::addRow("Sora-SemiBold") << "Sora-SemiBold"
                                       << "Sora"
                                       << "SemiBold";
        QTest::addRow("Manrope-Bold") << "Manrope-Bold"
                                      << "Manrope"
                                      << "Bold";
        QTest::addRow("Manrope-SemiBold") << "Manrope-SemiBold"
                                          << "Manrope"
                                          << "SemiBold";
        QTest::addRow("Manrope-Medium") << "Manrope-Medium"
                                        << "Manrope"
                                        << "Medium";
        QTest::addRow("Manrope-Regular") << "Manrope-Regular"
                                         << "Manrope"
                                         << "Regular";
    }

    // The face actually picked is the named file, not a neighbour weight.
    void faces()
    {
        QFETCH(QString, name);
        const QFont font = Fonts::face(name, 20);
        QCOMPARE(font.pixelSize(), 20);
        // A QFont is only a request, which font matching may answer with another face; the raw
        // font carries the names of the one chosen.
        const QRawFont raw = QRawFont::fromFont(font);
        QTEST(raw.familyName(), "family");
        QTEST(raw.styleName(), "style");
    }

    void symbols_data()
    {
        QTest::addColumn<QString>("name");
        // Rows come from the symbol list itself, so a newly added name is tested without a change
        // here.
        for (const QString &name : Symbols::names())
            QTest::newRow(qPrintable(name)) << name;
    }

    void symbols()
    {
        QFETCH(QString, name);
        const QString ligature = Symbols::ligature(name);
        QVERIFY(!ligature.isEmpty());
        QFont font(Fonts::symbolFamily());
        font.setPixelSize(24);
        QTextLayout layout(ligature, font);
        // Glyph runs exist only for lines created between beginLayout and endLayout.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const auto runs = layout.glyphRuns();
        // Text split between fonts would give several runs, and an unformed ligature several
        // glyphs. A lone glyph could still come from a fallback font, hence the family check.
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs.first().glyphIndexes().size(), 1);
        QCOMPARE(runs.first().rawFont().familyName(), Fonts::symbolFamily());
    }

    // The answer is empty rather than the name itself, which would be drawn as letters.
    void unknownNameDrawsNothing() { QCOMPARE(Symbols::ligature(QStringLiteral("no.such.symbol")), QString()); }
};

QTEST_MAIN(TestSymbols)
#include "tst_symbols.moc"
