/*
 * Exercises a channel row's guide twice: as a bare ChannelGuide object fed by a model, then inside
 * QML rows drawn in a window. Both tests start the model and connect it to a playlist server
 * first, because channels are looked up in its live list. The model, its repository and each guide
 * hold separate clocks, which are set to the same instant so that the programme on air and its
 * progress are known numbers. Language and clock format are shared settings in Tr, so they are set
 * before any text is read.
 */
#include "appmodeltesting.h"
#include "channelguide.h"
#include "fonts.h"
#include "qmlrender.h"
#include "qmlwarnings.h"
#include "repository/repository.h"
#include "text/tr.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// The QML module is a static plugin, and nothing else here names it; this import gets it linked
// and registered.
Q_IMPORT_QML_PLUGIN(Nuvoro_UIPlugin)

using namespace AppModelTesting;
using namespace Qt::StringLiterals;
using QmlRender::shownTexts;

namespace
{

// The text must match HH:mm:ss: a bad one gives an invalid QTime, which QDateTime turns into
// midnight instead of failing.
QDateTime at(const QString &hhmmss)
{
    return QDateTime(QDate(2030, 3, 1), QTime::fromString(hhmmss, u"HH:mm:ss"_s), Qt::UTC);
}

// Returns a copy of the first match, or a default channel when the name is unknown, so a misspelt
// name only shows up in later checks. It reads live() unchecked, so connect first.
LiveChannel byRawName(const AppModel &model, const QString &rawName)
{
    for (const LiveChannel &c : model.live()->channels) {
        if (c.rawName == rawName)
            return c;
    }
    return {};
}

} // namespace

// A channel row asks for its guide when it appears, shows now or next in both languages, and
// changes only for its own channel's guide and the favourites.
class TestChannelRow : public QObject
{
    Q_OBJECT

    IsolatedHome m_home;
    Environment m_env;

private Q_SLOTS:
    void initTestCase()
    {
        QmlWarnings::watch();
        Fonts::registerAll();
    }
    void init()
    {
        // Runs before each data row too, so one row's clock format does not reach the next. The
        // tests choose the language themselves.
        m_env.reset();
        Tr::setClock24(true);
    }

    void guide_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("clock24");
        QTest::addColumn<QString>("hour");
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("next");
        // 19:15 is 15 minutes into a programme that began at 19:00; a progress of 0.25 makes it an
        // hour long. French keeps 19:00 although clock24 is false.
        QTest::addRow("on air, french") << "19:15:00" << false << false << "19:00" << 0.25 << "";
        QTest::addRow("on air, english 12") << "19:15:00" << true << false << "7:00 PM" << 0.25 << "";
        // At 20:10 nothing is on air, so hour and progress are empty and zero. The last column is
        // only the start of the text, as the title follows the dot.
        QTest::addRow("gap, french") << "20:10:00" << false << true << "" << 0.0 << "À 20:30 · ";
        QTest::addRow("gap, english 12") << "20:10:00" << true << false << "" << 0.0 << "At 8:30 PM · ";
    }

    void guide()
    {
        QFETCH(QString, time);
        QFETCH(bool, english);
        QFETCH(bool, clock24);
        PlaylistServer server;
        AppModel model;
        QCoro::waitFor(model.start());
        QVERIFY(connectTo(model, server.source()).ok());
        model.setClock([time] { return at(time); });
        model.repo()->setClock([time] { return at(time); });
        Tr::setEnglish(english);
        Tr::setClock24(clock24);
        const LiveChannel news = byRawName(model, u"News 24 HD"_s);

        ChannelGuide guide;
        guide.setModel(&model);
        guide.setClock([time] { return at(time); });
        QSignalSpy changed(&guide, &ChannelGuide::guideChanged);
        guide.setChannel(QVariant::fromValue(news));
        QVERIFY(!guide.hasNow());
        QCOMPARE(guide.nextText(), QString());
        // Until this request the guide has nothing to show. The answer comes later, and either a
        // current or a next programme counts as its arrival, since the gap rows never get a
        // current one.
        guide.request();
        QTRY_VERIFY(guide.hasNow() || !guide.nextText().isEmpty());
        QTEST(guide.nowHour(), "hour");
        QTEST(guide.nowProgress(), "progress");
        QFETCH(QString, next);
        // Any text starts with an empty string, so an empty expectation needs an exact comparison.
        // The size check in the other branch makes sure something follows the prefix.
        if (next.isEmpty())
            QCOMPARE(guide.nextText(), QString());
        else
            QVERIFY2(guide.nextText().startsWith(next) && guide.nextText().size() > next.size(),
                qPrintable(guide.nextText()));

        // Another channel's guide leaves this row alone.
        const int before = changed.size();
        model.requestProgrammes(byRawName(model, u"Sport Plus"_s));
        // Waits until the other channel's programmes are in the model, so the signal count is
        // compared after the answer and not while it is still on its way.
        QTRY_VERIFY(model.programmes().contains(byRawName(model, u"Sport Plus"_s).id));
        QCOMPARE(changed.size(), before);
    }

    // The rows drawn: number column, badges, replay and favourite star, now line; a row asks for
    // its guide by itself.
    void rows()
    {
        PlaylistServer server;
        AppModel model;
        QCoro::waitFor(model.start());
        QVERIFY(connectTo(model, server.source()).ok());
        model.setClock([] { return at(u"19:15:00"_s); });
        model.repo()->setClock([] { return at(u"19:15:00"_s); });
        Tr::setEnglish(false);
        // These are copies: the edits reach the rows through their channel property and leave the
        // model's own list alone.
        LiveChannel news = byRawName(model, u"News 24 HD"_s);
        news.num = 7;
        news.archiveDays = 7;
        news.badges = { u"HD"_s, u"FR"_s, u"H265"_s };
        LiveChannel sport = byRawName(model, u"Sport Plus"_s);
        sport.num = 1234;
        LiveChannel late = byRawName(model, u"Late Night"_s);
        late.name = u"Une chaîne au nom beaucoup trop long pour tenir sur une seule ligne"_s;
        // Toggled before the rows exist, so the sport row has to pick up the favourite as its
        // initial state.
        model.toggleFavorite(sport.ref(std::nullopt));

        QQuickView view;
        view.engine()->addImportPath(u"qrc:/qt/qml"_s);
        view.setSource(QUrl::fromLocalFile(QStringLiteral(NUVO_SOURCE_DIR "/tests/ui/data/ChannelRows.qml")));
        QVERIFY2(view.rootObject(), qPrintable(view.errors().value(0).toString()));
        const auto row = [&](const char *name) { return view.rootObject()->property(name).value<QQuickItem *>(); };
        const std::pair<const char *, LiveChannel> channels[]
            = { { "news", news }, { "sport", sport }, { "late", late } };
        for (const auto &[name, channel] : channels) {
            row(name)->setProperty("model", QVariant::fromValue(&model));
            // Set before the channel, so that nothing worked out from the channel uses the real
            // time.
            row(name)->property("guide").value<ChannelGuide *>()->setClock([] { return at(u"19:15:00"_s); });
            row(name)->setProperty("channel", QVariant::fromValue(channel));
        }
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // The guide arrives after the row is first drawn; the title or a seventh text is taken as
        // the sign of it.
        QTRY_VERIFY(shownTexts(row("news")).contains(u"Journal"_s) || shownTexts(row("news")).size() > 6);
        const QStringList newsTexts = shownTexts(row("news"));
        // The number is padded to three digits, 7 becoming 007, while 1234 below is shown whole.
        QCOMPARE(newsTexts.mid(0, 1), QStringList { u"007"_s });
        QVERIFY2(newsTexts.contains(u"HD"_s) && newsTexts.contains(u"FR"_s) && !newsTexts.contains(u"H265"_s),
            qPrintable(newsTexts.join(u'|')));
        QVERIFY(newsTexts.contains(u"REPLAY"_s));
        QVERIFY(newsTexts.contains(u"19:00"_s));
        const QStringList sportTexts = shownTexts(row("sport"));
        QCOMPARE(sportTexts.first(), u"1234"_s);
        QVERIFY(!sportTexts.contains(u"REPLAY"_s));
        QCOMPARE(shownTexts(row("late")).first(), QString()); // no number, same column
        QVERIFY(row("sport")->property("guide").value<ChannelGuide *>()->favorite());
        QVERIFY(!row("news")->property("guide").value<ChannelGuide *>()->favorite());
        // The second toggle removes the favourite while the row is live, and the row must follow
        // without being given its channel again.
        model.toggleFavorite(sport.ref(std::nullopt));
        QVERIFY(!row("sport")->property("guide").value<ChannelGuide *>()->favorite());

        const auto *newsGuide = row("news")->property("guide").value<ChannelGuide *>();
        QCOMPARE(newsGuide->nowProgress(), 0.25);
        // The variable names the folder for the picture, which is grabbed only once the window has
        // been drawn.
        if (qEnvironmentVariableIsSet("NUVO_SAVE_RENDERS")) {
            QVERIFY(QmlRender::waitUntilDrawn(&view));
            view.grabWindow().save(qEnvironmentVariable("NUVO_SAVE_RENDERS") + u"/channelrows.png"_s);
        }
    }
};

QTEST_MAIN(TestChannelRow)
#include "tst_channelrow.moc"
