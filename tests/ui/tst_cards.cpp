/*
 * Checks the card components in one window that the tests share. initTestCase() registers the
 * pictures, loads Cards.qml with the server's base address and shows it; the tests then fetch
 * items through properties of the root and compare sizes, texts and scroll positions. The slots
 * run in the order they are declared on the same scene, so the check of the chip bar's first
 * position has to come before the tests that move the bar. The column tests call PosterLayout
 * directly and need no item.
 */
#include "fonts.h"
#include "posterlayout.h"
#include "qmlrender.h"
#include "qmlwarnings.h"
#include "testhttpserver.h"
#include "text/tr.h"

#include <QBuffer>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTest>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Nuvoro_UIPlugin)

using QmlRender::shownTexts;

namespace
{

// Builds a PNG in memory whose gradient runs from the first colour in the top-left corner to the
// second in the bottom-right one, so that a pixel near a corner tells whether the picture was
// drawn.
QByteArray picture(QSize size, QColor from, QColor to)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QQuickItem *named(QQuickItem *root, const QString &name)
{
    return root->findChild<QQuickItem *>(name);
}

} // namespace

// Card frames and tags, the grid's columns and laziness, the chip bar, and a look at it all
// with pictures from the loopback server.
class TestCards : public QObject
{
    Q_OBJECT

    TestHttpServer m_server;
    QQuickView *m_view = nullptr;
    QQuickItem *m_root = nullptr;

    QQuickItem *item(const char *name) const { return m_root->property(name).value<QQuickItem *>(); }

private Q_SLOTS:
    void initTestCase()
    {
        QmlWarnings::watch();
        QStandardPaths::setTestModeEnabled(true);
        Fonts::registerAll();
        Tr::setEnglish(false);
        // The routes come before setSource(), because the scene can ask for its pictures as soon
        // as it loads and an unrouted path gets a 404.
        m_server.route(QStringLiteral("/poster0.png"),
            { .body = picture({ 400, 600 }, QColor(0x2b, 0x5c, 0x8a), QColor(0x10, 0x10, 0x2a)) });
        m_server.route(QStringLiteral("/poster1.png"),
            { .body = picture({ 400, 600 }, QColor(0xc2, 0x7c, 0x3a), QColor(0x3a, 0x10, 0x2a)) });
        m_server.route(QStringLiteral("/poster2.png"),
            { .body = picture({ 400, 600 }, QColor(0x3a, 0x9a, 0x6a), QColor(0x10, 0x2a, 0x1a)) });
        m_server.route(QStringLiteral("/backdrop.png"),
            { .body = picture({ 1280, 720 }, QColor(0x6a, 0x3a, 0xc2), QColor(0x08, 0x08, 0x18)) });
        m_server.route(
            QStringLiteral("/logo.png"), { .body = picture({ 300, 120 }, Qt::white, QColor(0xf4, 0x3f, 0x5e)) });
        m_view = new QQuickView;
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Has to precede setSource(), which creates the root with these values. The address ends
        // at the port, without a slash.
        m_view->setInitialProperties({ { QStringLiteral("base"), m_server.address(QStringLiteral("")) } });
        m_view->setSource(QUrl::fromLocalFile(QStringLiteral(NUVO_SOURCE_DIR "/tests/ui/data/Cards.qml")));
        // A QML error leaves no root object. Failing here stops the whole run, so the tests can
        // use m_root unchecked.
        QVERIFY2(m_view->rootObject(), qPrintable(m_view->errors().value(0).toString()));
        m_root = m_view->rootObject();
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view));
    }

    void cleanupTestCase() { delete m_view; }

    void frames()
    {
        QQuickItem *poster = item("poster");
        // The blocks are reached by position, so a child put in front of them in the QML breaks
        // these checks. 116 by 174 is a 2:3 poster and 240 by 135 a 16:9 picture.
        QQuickItem *block = poster->childItems().at(0);
        QCOMPARE(block->size(), QSizeF(116, 174));
        QQuickItem *wide = item("wide");
        QCOMPARE(wide->childItems().at(0)->size(), QSizeF(240, 135));
        // A fitted logo sits 33.6 points in from every side.
        QQuickItem *logoImage = item("logoCard")->childItems().at(0)->childItems().at(0)->childItems().at(1);
        QCOMPARE(logoImage->position(), QPointF(33.6, 33.6));
        QCOMPARE(logoImage->width(), 240 - 2 * 33.6);
        // Text lines stay one line inside the width.
        QVERIFY(poster->width() == 116 && poster->childrenRect().width() <= 116.5);
    }

    void tags()
    {
        QCOMPARE(shownTexts(named(item("poster"), QStringLiteral("tags"))),
            (QStringList { QStringLiteral("VU"), QStringLiteral("4K"), QStringLiteral("VOSTFR") }));
        QCOMPARE(shownTexts(named(item("bare"), QStringLiteral("tags"))), QStringList());
        QCOMPARE(shownTexts(named(item("logoCard"), QStringLiteral("tags"))),
            (QStringList { QStringLiteral("007"), QStringLiteral("DIRECT") }));
        QCOMPARE(shownTexts(named(item("wide"), QStringLiteral("tags"))), QStringList());
        // The poster's texts begin with its tags, so just the last three are compared: title, year
        // and rating.
        QCOMPARE(shownTexts(item("poster")).mid(shownTexts(item("poster")).size() - 3),
            (QStringList { QStringLiteral("Dune: deuxième partie"), QStringLiteral("2024"), QStringLiteral("★ 8.5") }));

        // The number is padded to three digits (7 shows as 007), left whole when longer, and has
        // no tag at 0. It is put back to 7 at the end since the scene is shared.
        item("logoCard")->setProperty("number", 1234);
        QCOMPARE(shownTexts(named(item("logoCard"), QStringLiteral("tags"))).first(), QStringLiteral("1234"));
        item("logoCard")->setProperty("number", 0);
        QCOMPARE(shownTexts(named(item("logoCard"), QStringLiteral("tags"))), QStringList { QStringLiteral("DIRECT") });
        item("logoCard")->setProperty("number", 7);
    }

    void gridColumns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("columnWidth");
        // The expected values take 40 points off the width and 14 between columns. At 390 that
        // leaves 350, less two gaps 322, over 3 columns; at 1180 it leaves 1140, less eight gaps
        // (112), over 9. At 100 one column remains although its 60 points are under the 98 of a
        // compact card, and at 200 the single column stops at 151.2 of the 160 free.
        QTest::addRow("phone 390") << 390.0 << true << 3 << 322.0 / 3;
        QTest::addRow("tablet 1180") << 1180.0 << false << 9 << (1140.0 - 112) / 9;
        QTest::addRow("narrow 100") << 100.0 << true << 1 << 60.0;
        QTest::addRow("wide single column is capped") << 200.0 << false << 1 << 151.2;
    }

    void gridColumns()
    {
        QFETCH(qreal, width);
        QFETCH(bool, compact);
        const qreal minWidth = PosterLayout::minWidth(compact);
        QTEST(PosterLayout::columns(width, minWidth), "columns");
        QTEST(PosterLayout::columnWidth(width, minWidth), "columnWidth");
        QCOMPARE(PosterLayout::cardWidth(compact), compact ? 98.0 : 116.0);
    }

    // Of 5,000 items the grid makes about the cards on screen; its columns follow its width.
    void gridIsLazy()
    {
        QStringList titles;
        for (int i = 0; i < 5000; ++i)
            titles.append(QStringLiteral("Film %1").arg(i));
        m_root->setProperty("bigList", titles);
        QQuickItem *grid = item("grid");
        // Waits for the first cards before counting: an immediate count could read 0 and pass the
        // upper limit with nothing made.
        QTRY_VERIFY(m_root->property("created").toInt() > 0);
        QVERIFY(QmlRender::waitUntilDrawn(m_view));
        QCOMPARE(grid->property("count").toInt(), 5000);
        QCOMPARE(grid->property("columns").toInt(), 4); // (540 - 40 + 14) / (112 + 14)
        const int created = m_root->property("created").toInt();
        // 680 points show 3 rows of 4 (cards about 240 high); the view keeps a row or two more.
        QVERIFY2(created <= 40, qPrintable(QString::number(created)));
        // Jumping to the end must not build the items passed over, so the count may grow by about
        // another screenful but not by thousands.
        QMetaObject::invokeMethod(grid, "positionViewAtEnd");
        QVERIFY(QmlRender::waitUntilDrawn(m_view));
        QVERIFY2(m_root->property("created").toInt() <= created + 40, qPrintable(QString::number(created)));
    }

    // The selected chip is centred once when the bar appears, never again on a new selection.
    void chipsCentreOnce()
    {
        QQuickItem *chips = item("chips");
        const qreal contentX = chips->property("contentX").toReal();
        QVERIFY(contentX > 500);
        const qreal maxX = chips->property("contentWidth").toReal() - chips->width() + 20;
        QVERIFY2(contentX < maxX, "scrolled to the centre, not just to the end");
        chips->setProperty("selection", QStringLiteral("c0"));
        // A centring would run on the next turn and move the bar by the next frame; two frames
        // leave an animated one time to show as well.
        QVERIFY(QmlRender::waitUntilDrawn(m_view, 2));
        QCOMPARE(chips->property("contentX").toReal(), contentX);
    }

    // Arrow keys move the keyboard focus, with its look, from chip to chip; Return selects.
    void chipsByKeyboard()
    {
        auto *chips = item("chips");
        // An item has active focus only while its window is active, so this has to come before the
        // focus check.
        m_view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_view));
        // From index 2 the right arrow leads to 3, hence c3 below.
        chips->setProperty("currentIndex", 2);
        chips->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(m_view, Qt::Key_Right);
        auto *current = chips->property("currentItem").value<QQuickItem *>();
        auto *chip = current->findChild<QQuickItem *>(QStringLiteral("chip"));
        QVERIFY(chip->hasActiveFocus());
        QVERIFY(chip->property("focused").toBool());
        QTest::keyClick(m_view, Qt::Key_Return);
        QCOMPARE(chips->property("selection").toString(), QStringLiteral("c3"));
    }

    // A mouse's vertical wheel scrolls a horizontal row or chip bar sideways; at the row's start
    // a wheel back is left to the page around it.
    void verticalWheelScrollsSideways_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("card row") << QStringLiteral("row");
        QTest::addRow("chip bar") << QStringLiteral("chips");
    }
    void verticalWheelScrollsSideways()
    {
        QFETCH(QString, name);
        QQuickItem *bar = item(qPrintable(name));
        // The card row keeps its scrolling view in a property, while the chip bar is that view
        // itself.
        auto *view = name == u"row" ? bar->property("view").value<QQuickItem *>() : bar;
        const QPointF at = view->mapToScene(QPointF(view->width() / 2, view->height() / 2));
        const auto wheel = [&](int dy) {
            // 120 is one notch of an ordinary wheel, and a negative value scrolls forward. The
            // accepted flag tells whether the bar used the event or left it.
            QWheelEvent event(at, m_view->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_view, &event);
            return event.isAccepted();
        };
        // Stops at the first refused notch, which means the start is reached; the limit of 100
        // keeps a bar that accepts everything from looping for ever.
        for (int i = 0; i < 100 && wheel(120); ++i) { } // back to the start
        const qreal start = view->property("contentX").toReal();
        QVERIFY(wheel(-120));
        QTRY_VERIFY(view->property("contentX").toReal() > start + 50);
        QVERIFY(wheel(120));
        QTRY_COMPARE(view->property("contentX").toReal(), start);
        QVERIFY(!wheel(120));
        QCOMPARE(view->property("contentX").toReal(), start);
    }

    void lookAtIt()
    {
        // Kept outside the lambda so the failure message and the saved file use the last grab.
        QImage image;
        // The poster's picture arrived (its warm top-left corner), not the placeholder.
        const auto warmCorner = [&] {
            image = m_view->grabWindow();
            const QColor corner = image.pixelColor(20 + 20, 20 + 20);
            return !image.isNull() && corner.red() > corner.blue();
        };
        // The picture comes over HTTP and may arrive after the page is up, so the grab is repeated
        // for up to 5 seconds.
        QTRY_VERIFY2_WITH_TIMEOUT(warmCorner(), qPrintable(image.pixelColor(20 + 20, 20 + 20).name()), 5000);
        // The variable holds a folder, and the picture is saved only when the check above has
        // passed.
        if (qEnvironmentVariableIsSet("NUVO_SAVE_RENDERS"))
            image.save(qEnvironmentVariable("NUVO_SAVE_RENDERS") + QStringLiteral("/cards.png"));
    }
};

QTEST_MAIN(TestCards)
#include "tst_cards.moc"
