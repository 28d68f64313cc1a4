#include "appharness.h"
#include "appmodel.h"
#include "demo/demo.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestHomeFlow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void homeOfTheDemo()
    {
        AppHarness app;
        QSettings().setValue(u"appLanguage"_s, u"en"_s);
        QVERIFY(app.launch());
        QVERIFY(app.click(u"demoButton"_s));
        QVERIFY(app.waitUntilShown(u"mainTabs"_s));
        QVERIFY(app.waitUntilShown(u"homeView"_s) && app.waitUntilAtRest(u"home"_s));

        // A new user: the featured movie, the first live channels, the newest movies and series.
        QVERIFY(app.waitUntilShown(u"homeHero"_s));
        QVERIFY(app.waitUntilShown(u"liveChannelsRow"_s));
        QVERIFY(app.waitUntilShown(u"moviesRow"_s));
        QVERIFY(app.waitUntilShown(u"seriesRow"_s));
        QVERIFY(!app.find(u"resumeRow"_s));
        QVERIFY(!app.find(u"myChannelsRow"_s));

        // Something to resume comes first, as the hero and in its row; removing it from the list
        // by the card's menu takes it away again.
        const Movie movie = Demo::movies().first();
        const ContentRef ref = movie.ref(std::nullopt);
        app.model()->library()->addHistory(ref);
        app.model()->library()->savePosition(ref, 600, 3600);
        QVERIFY(app.waitUntilShown(u"resumeCard_0"_s));
        QTRY_COMPARE(app.text(u"heroEyebrow"_s), u"RESUME"_s);
        QQuickItem *card = app.find(u"resumeCard_0"_s);
        const QPoint centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2)).toPoint();
        QTest::mouseClick(app.window(), Qt::RightButton, Qt::NoModifier, centre);
        QVERIFY(app.click(u"removeFromList"_s));
        QVERIFY(app.waitUntilGone(u"resumeRow"_s));
        QVERIFY(app.model()->library()->data().continueWatching(20).isEmpty());

        // A channel card plays its channel within its row.
        QVERIFY(app.click(u"liveChannelsRow_card_1"_s));
        QTRY_VERIFY(app.model()->player().has_value());
        QCOMPARE(app.model()->player()->channelIndex, std::optional<qsizetype>(1));
        app.model()->closePlayer();

        // The settings button opens the settings on the home stack; Escape comes back.
        QVERIFY(app.click(u"settingsButton"_s));
        QTRY_COMPARE(app.depth(u"home"_s), 2);
        QVERIFY(app.waitUntilShown(u"settingsView"_s));
        QVERIFY(app.waitUntilAtRest(u"home"_s));
        app.key(Qt::Key_Escape);
        QTRY_COMPARE(app.depth(u"home"_s), 1);
    }
};

QTEST_MAIN(TestHomeFlow)
#include "tst_homeflow.moc"
