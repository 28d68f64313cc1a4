/*
 * Checks a flow layout first as plain arithmetic, then as a live QML item. FlowArrange::arrange
 * splits child sizes into rows of indices, and those rows feed both size and positions, so all
 * three calls need the same spacing. The item test reads the same kinds of result from implicit
 * sizes and child positions, waiting where the layout is updated later.
 */
#include "flowarrange.h"
#include "fonts.h"
#include "qmlwarnings.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <limits>
#include <memory>

Q_IMPORT_QML_PLUGIN(Nuvoro_UIPlugin)

using Sizes = QList<QSizeF>;
using Points = QList<QPointF>;
using Rows = QList<QList<int>>;

// Row breaking, container size and placement of the flow layout.
class TestFlowLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QmlWarnings::watch(); }
    void arrange_data()
    {
        const qreal inf = std::numeric_limits<qreal>::infinity();
        QTest::addColumn<qreal>("spacing");
        QTest::addColumn<qreal>("maxWidth");
        QTest::addColumn<Sizes>("sizes");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<Points>("positions");
        QTest::addRow("no children") << 8.0 << 200.0 << Sizes {} << Rows {} << QSizeF(0, 0) << Points {};
        // 60 + 8 + 60 + 8 + 60 = 196. The tallest child sets the row height of 24, so the 20-high
        // ones start at (24 - 20) / 2 = 2.
        QTest::addRow("one row, centred vertically")
            << 8.0 << 200.0 << Sizes { { 60, 20 }, { 60, 24 }, { 60, 20 } } << Rows { { 0, 1, 2 } } << QSizeF(196, 24)
            << Points { { 0, 2 }, { 68, 0 }, { 136, 2 } };
        // A row may exceed the width by up to half a point: 200.4 stays together, while 200.6 in
        // the next case breaks. The size reports the real 200.4, not the 200 offered.
        QTest::addRow("within half a point")
            << 0.0 << 200.0 << Sizes { { 100, 10 }, { 100.4, 10 } } << Rows { { 0, 1 } } << QSizeF(200.4, 10)
            << Points { { 0, 0 }, { 100, 0 } };
        QTest::addRow("beyond half a point")
            << 0.0 << 200.0 << Sizes { { 100, 10 }, { 100.6, 10 } } << Rows { { 0 }, { 1 } } << QSizeF(100.6, 20)
            << Points { { 0, 0 }, { 0, 10 } };
        // Two children take 128; a third would need 196, over 150. The height is 20 + 8 + 20 = 48.
        QTest::addRow("wraps") << 8.0 << 150.0 << Sizes { { 60, 20 }, { 60, 20 }, { 60, 20 } }
                               << Rows { { 0, 1 }, { 2 } } << QSizeF(128, 48)
                               << Points { { 0, 0 }, { 68, 0 }, { 0, 28 } };
        // A child wider than the limit still gets a row, with no empty row before it, and the
        // container grows to 250. Heights add up to 10 + 8 + 10 + 8 + 10 = 46.
        QTest::addRow("wide child alone")
            << 8.0 << 200.0 << Sizes { { 50, 10 }, { 250, 10 }, { 20, 10 } } << Rows { { 0 }, { 1 }, { 2 } }
            << QSizeF(250, 46) << Points { { 0, 0 }, { 0, 18 }, { 0, 36 } };
        QTest::addRow("no width offered") << 8.0 << inf << Sizes { { 500, 10 }, { 500, 12 } } << Rows { { 0, 1 } }
                                          << QSizeF(1008, 12) << Points { { 0, 1 }, { 508, 0 } };
        // Comparisons with NaN are false, so it must act like no limit: 500 + 8 + 500 = 1008 in
        // one row.
        QTest::addRow("not a number stays")
            << 8.0 << std::numeric_limits<qreal>::quiet_NaN() << Sizes { { 500, 10 }, { 500, 10 } } << Rows { { 0, 1 } }
            << QSizeF(1008, 10) << Points { { 0, 0 }, { 508, 0 } };
    }

    void arrange()
    {
        QFETCH(qreal, spacing);
        QFETCH(qreal, maxWidth);
        QFETCH(Sizes, sizes);
        const auto rows = FlowArrange::arrange(sizes, maxWidth, spacing);
        Rows indices;
        for (const auto &row : rows)
            indices.append(row.indices);
        QTEST(indices, "rows");
        QTEST(FlowArrange::size(rows, spacing), "size");
        QTEST(FlowArrange::positions(rows, spacing), "positions");
    }

    // The item wraps by its own width, follows a child's size change, and hugs its content
    // when it has no width of its own.
    void item()
    {
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view.setSource(QUrl::fromLocalFile(QStringLiteral(NUVO_SOURCE_DIR "/tests/ui/data/Flow.qml")));
        QObject *root = view.rootObject();
        QVERIFY2(root, qPrintable(view.errors().value(0).toString()));
        view.show(); // polishing happens in a window
        auto *flow = root->property("flow").value<QQuickItem *>();
        auto *free = root->property("free").value<QQuickItem *>();
        QTRY_COMPARE(flow->implicitHeight(), 48.0);
        QCOMPARE(flow->implicitWidth(), 128.0);
        QCOMPARE(flow->childItems().at(2)->position(), QPointF(0, 28));
        QTRY_COMPARE(free->implicitWidth(), 196.0);
        QCOMPARE(free->height(), 20.0);

        root->property("first").value<QQuickItem *>()->setImplicitWidth(100);
        // The overall size stays 128 by 48 after this change, so only a child's position can show
        // that the rows were broken anew.
        QTRY_COMPARE(flow->childItems().at(1)->position(), QPointF(0, 28)); // [100] then [60, 60]
        // 100 + 8 + 60 + 8 + 60 = 236 fits in 400, leaving a single row of height 20.
        flow->setWidth(400);
        QTRY_COMPARE(flow->implicitHeight(), 20.0);
    }
};

QTEST_MAIN(TestFlowLayout)
#include "tst_flowlayout.moc"
