#include "fonts.h"
#include "qmlrender.h"
#include "qmlwarnings.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>
#include <cmath>
#include <limits>

Q_IMPORT_QML_PLUGIN(Nuvoro_UIPlugin)

using QmlRender::shownTexts;
using namespace Qt::Literals::StringLiterals;

namespace
{

QUrl data(const char *name)
{
    return QUrl::fromLocalFile(QStringLiteral(NUVO_SOURCE_DIR "/tests/ui/data/") + QLatin1String(name));
}

QQuickItem *child(QObject *root, const char *name)
{
    return root->property(name).value<QQuickItem *>();
}

} // namespace

// The components' rules as drawn by Qt Quick, keyboard use, and pixels of effects under Xvfb.
class TestComponents : public QObject
{
    Q_OBJECT

    QQuickView *m_view = nullptr;
    QObject *m_root = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QmlWarnings::watch();
        Fonts::registerAll();
        m_view = new QQuickView;
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        m_view->setSource(data("Components.qml"));
        QVERIFY2(m_view->status() == QQuickView::Ready, qPrintable(m_view->errors().value(0).toString()));
        m_root = m_view->rootObject();
        m_view->show();
        m_view->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_view));
    }

    void cleanupTestCase() { delete m_view; }

    void stateMessageAction_data()
    {
        QTest::addColumn<QString>("actionTitle");
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<bool>("shown");
        QTest::addRow("title and action") << "Réessayer" << true << true;
        QTest::addRow("title only") << "Réessayer" << false << false;
        QTest::addRow("action only") << "" << true << false;
        QTest::addRow("neither") << "" << false << false;
    }

    void stateMessageAction()
    {
        QFETCH(QString, actionTitle);
        QFETCH(bool, withAction);
        QQuickItem *message = child(m_root, "message");
        message->setProperty("actionTitle", actionTitle);
        message->setProperty("action",
            withAction ? m_view->engine()->evaluate(QStringLiteral("(function() {})")).toVariant() : QVariant());
        auto *pill = message->findChild<QQuickItem *>(QStringLiteral("stateAction"));
        QVERIFY(pill);
        QTEST(pill->isVisible(), "shown");
        // Without a message only the icon and the title show.
        QCOMPARE(shownTexts(message).mid(1, 1), QStringList { QStringLiteral("Titre") });
    }

    void progressClamps_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("filled");
        QTest::addRow("-0.3") << -0.3 << 0.0;
        QTest::addRow("0.5") << 0.5 << 100.0;
        QTest::addRow("1.7") << 1.7 << 200.0;
        QTest::addRow("nan") << std::numeric_limits<double>::quiet_NaN() << 200.0;
    }

    void progressClamps()
    {
        QFETCH(double, value);
        QQuickItem *line = child(m_root, "progress");
        line->setProperty("value", value);
        QCOMPARE(line->height(), 4.0);
        QTEST(line->childItems().at(1)->width(), "filled");
        QCOMPARE(line->childItems().at(0)->width(), 200.0); // the track always spans
    }

    // A new text replaces the old one at once; markup shows as typed; a long text wraps inside
    // the width offered instead of widening the capsule.
    void toast()
    {
        QQuickItem *toast = child(m_root, "toast");
        toast->setProperty("text", QStringLiteral("<b>Un</b>"));
        QCOMPARE(shownTexts(toast).last(), QStringLiteral("<b>Un</b>"));
        const qreal shortWidth = toast->implicitWidth();
        toast->setProperty("text", QStringLiteral("Deux"));
        QCOMPARE(shownTexts(toast).last(), QStringLiteral("Deux"));
        toast->setProperty("text", QString(40, QLatin1Char('m')).replace(QLatin1Char('m'), QStringLiteral("mot ")));
        QTRY_VERIFY(toast->implicitHeight() > 60);
        QVERIFY(toast->implicitWidth() <= 300);
        QVERIFY(toast->implicitWidth() > shortWidth);
    }

    void badges()
    {
        QCOMPARE(shownTexts(child(m_root, "neutral")), QStringList { QStringLiteral("4K") });
        QCOMPARE(shownTexts(child(m_root, "live")), QStringList { QStringLiteral("DIRECT") });
        // Only the live badge has its dot.
        QVERIFY(child(m_root, "live")->childItems().at(0)->childItems().at(0)->isVisible());
        QVERIFY(!child(m_root, "neutral")->childItems().at(0)->childItems().at(0)->isVisible());
    }

    void secureField()
    {
        QQuickItem *field = child(m_root, "field");
        auto *input = field->property("field").value<QQuickItem *>();
        QCOMPARE(input->property("echoMode").toInt(), 0); // Normal
        field->setProperty("secure", true);
        QCOMPARE(input->property("echoMode").toInt(), 2); // Password
        QVERIFY(input->property("inputMethodHints").toInt() & Qt::ImhNoAutoUppercase);
        input->forceActiveFocus();
        for (const char c : QByteArrayView("secret"))
            QTest::keyClick(m_view, c);
        QCOMPARE(field->property("text").toString(), QStringLiteral("secret"));
        QCOMPARE(shownTexts(field).first(), QStringLiteral("MOT DE PASSE"));
    }

    // Tab focus shows the ring and the scale; Space and Return trigger; a click gives no focus
    // look but still triggers.
    void keyboardAndMouse()
    {
        QQuickItem *button = child(m_root, "button");
        QQuickItem *other = child(m_root, "other");
        button->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(button->property("focused").toBool());
        QTRY_COMPARE(button->scale(), 1.08);
        QTest::keyClick(m_view, Qt::Key_Space);
        QTest::keyClick(m_view, Qt::Key_Return);
        QCOMPARE(m_root->property("clicks").toInt(), 2);

        const QPoint centre = other->mapToScene(QPointF(other->width() / 2, other->height() / 2)).toPoint();
        QTest::mouseClick(m_view, Qt::LeftButton, {}, centre);
        QVERIFY(other->hasActiveFocus());
        QVERIFY(!other->property("focused").toBool());
        QTRY_COMPARE(other->scale(), 1.0);
        QTest::mouseClick(m_view, Qt::LeftButton, {},
            button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint());
        QCOMPARE(m_root->property("clicks").toInt(), 3);
    }

    // The background's two glows and a focused button's glow really draw (OpenGL effects).
    void pixels()
    {
        QmlRender::Options options;
        options.size = { 390, 844 };
        QString error;
        const QImage image = QmlRender::renderUrl(data("Pixels.qml"), options, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        const qreal dpr = image.devicePixelRatio();
        const auto at = [&](qreal x, qreal y) { return image.pixel(int(x * dpr), int(y * dpr)); };
        const QRgb glow1 = at(390 * 0.12, 2);
        const QRgb glow2 = at(390 * 0.95 - 2, 844 * 0.25);
        const QRgb plain = at(200, 700);
        // Near the first glow's centre: accent (blue) well above the bare background.
        QVERIFY2(qBlue(glow1) > qBlue(plain) + 25, qPrintable(QString::number(glow1, 16)));
        // Near the second: violet (red and blue up).
        QVERIFY2(
            qRed(glow2) > qRed(plain) + 12 && qBlue(glow2) > qBlue(plain) + 12, qPrintable(QString::number(glow2, 16)));

        // Under each button, 10 points below its bottom edge: the focused one glows accent.
        const QRgb calm = at(40 + 30, 400 + 46 + 10);
        const QRgb glowing = at(220 + 30, 400 + 46 + 10);
        QVERIFY2(qBlue(glowing) > qBlue(calm) + 20,
            qPrintable(QString::number(glowing, 16) + u' ' + QString::number(calm, 16)));
    }

    // The focus ring runs outside a focused card: the picture and the title and year that start at
    // the card's leading edge stay uncovered.
    void focusRingBesideLabel()
    {
        QString error;
        const QImage image = QmlRender::renderUrl(data("FocusedCard.qml"), { .size = { 390, 400 } }, &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        const qreal dpr = image.devicePixelRatio();
        // The card is 116 points wide at x 100, grown by 1.06 about its centre.
        const qreal left = 100 - 116 * 0.03;
        int ringOverLabel = 0;
        for (qreal y = 80; y < 220; ++y) {
            for (qreal x = left + 0.5; x < left + 3; x += 0.5) {
                const QRgb p = image.pixel(int(x * dpr), int(y * dpr));
                if (qRed(p) >= 250 && qGreen(p) >= 250 && qBlue(p) >= 250)
                    ++ringOverLabel;
            }
        }
        QCOMPARE(ringOverLabel, 0);
        // The ring itself is there, just outside.
        const QRgb ring = image.pixel(int((left - 1.5) * dpr), int(150 * dpr));
        QVERIFY2(qRed(ring) >= 250 && qBlue(ring) >= 250, qPrintable(QString::number(ring, 16)));
    }

    // "Remove from favourites" has its own picture: the star crossed out, not the plain star.
    void crossedOutStar()
    {
        QString error;
        const QmlRender::Options options { .size = { 120, 120 } };
        const QImage star = QmlRender::renderSource(
            QmlRender::componentPage(u"Symbol"_s, u"name: \"star\"; size: 40"_s), options, &error);
        QVERIFY2(!star.isNull(), qPrintable(error));
        const QImage crossed = QmlRender::renderSource(
            QmlRender::componentPage(u"Symbol"_s, u"name: \"star.slash\"; size: 40"_s), options, &error);
        QVERIFY2(!crossed.isNull(), qPrintable(error));
        int differing = 0;
        for (int y = 0; y < star.height(); ++y) {
            for (int x = 0; x < star.width(); ++x)
                differing += qAbs(qGray(star.pixel(x, y)) - qGray(crossed.pixel(x, y))) > 60 ? 1 : 0;
        }
        QVERIFY2(differing > 100, qPrintable(QString::number(differing)));
    }
};

QTEST_MAIN(TestComponents)
#include "tst_components.moc"
