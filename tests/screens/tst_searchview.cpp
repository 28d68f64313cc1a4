#include "appharness.h"
#include "appmodel.h"
#include "qmlrender.h"
#include "resulttest.h"
#include "searchserver.h"
#include "sourcekeychain.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;
using Item = SearchServer::Item;

namespace
{

constexpr int waitMs = 30000;

// Every thousandth item of each kind has a star in its name.
QList<Item> catalogue(const QString &stem, const QString &star, int count)
{
    QList<Item> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append({ (i % 1000 == 0 ? star : stem) + u' ' + QString::number(i) });
    return items;
}

QObject *stackOf(const AppHarness &app)
{
    QQuickItem *tab = app.find(u"tab_search"_s);
    return tab ? tab->property("view").value<QObject *>() : nullptr;
}

// The depth of the tab's stack once it has come to rest.
int depth(const AppHarness &app)
{
    QObject *stack = stackOf(app);
    return stack && !stack->property("busy").toBool() ? stack->property("depth").toInt() : -1;
}

QQuickItem *page(const AppHarness &app)
{
    return stackOf(app)->property("currentItem").value<QQuickItem *>();
}

} // namespace

// The search tab of the app, driven as a user does, over 100,000 items served on the loopback.
class TestSearchView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SearchServer> m_server;

    // The app on the search tab of a stored account, in that language.
    [[nodiscard]] bool openSearch(AppHarness &app, const QString &language)
    {
        QSettings().setValue(u"appLanguage"_s, language);
        if (!TestSupport::wait(SourceKeychain::save(m_server->source())) || !app.launch()
            || !app.waitUntilShown(u"mainTabs"_s))
            return false;
        // Tall enough for the three rows of results.
        app.window()->resize(1180, 1100);
        return app.click(u"tabButton_search"_s) && app.waitUntilShown(u"searchPrompt"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_server = std::make_unique<SearchServer>();
        m_server->setLive(catalogue(u"Canal"_s, u"Étoile TV"_s, 20000));
        m_server->setMovies(catalogue(u"Film"_s, u"L'Étoile"_s, 50000));
        m_server->setSeries(catalogue(u"Série"_s, u"Étoiles"_s, 30000));
    }

    // Results show while typing: channels from the second letter, movies and series once the
    // catalogues are in; a movie or a series opens its detail page, a channel plays with the
    // results as the player's list.
    void typeThenOpen()
    {
        AppHarness app;
        QVERIFY(openSearch(app, u"en"_s));
        QVERIFY(app.type(u"searchField"_s, u"ét"_s));
        QTRY_VERIFY_WITH_TIMEOUT(app.find(u"channelCard_0"_s), waitMs);
        QVERIFY(!app.find(u"searchPrompt"_s));
        QVERIFY(app.type(u"searchField"_s, u"étoile"_s));
        QTRY_VERIFY_WITH_TIMEOUT(app.find(u"movieCard_0"_s), waitMs);
        QTRY_VERIFY_WITH_TIMEOUT(app.find(u"seriesCard_0"_s), waitMs);
        QVERIFY(app.find(u"channelCard_0"_s));
        QVERIFY(!app.find(u"searchLoadingLine"_s));

        QVERIFY(app.click(u"movieCard_1"_s));
        QTRY_COMPARE_WITH_TIMEOUT(depth(app), 2, waitMs);
        QCOMPARE(page(app)->property("movie").value<Movie>().name, u"L'Étoile 1000"_s);
        app.key(Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(depth(app), 1, waitMs);

        QVERIFY(app.click(u"seriesCard_0"_s));
        QTRY_COMPARE_WITH_TIMEOUT(depth(app), 2, waitMs);
        QCOMPARE(page(app)->property("series").value<Series>().name, u"Étoiles 0"_s);
        app.key(Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(depth(app), 1, waitMs);

        // From the field, the keyboard reaches the first channel and plays it.
        QVERIFY(app.type(u"searchField"_s, u"étoile"_s));
        app.key(Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(app.find(u"channelCard_0"_s)->hasActiveFocus(), waitMs);
        app.key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(app.model()->player().has_value(), waitMs);
        QCOMPARE(app.model()->player()->channelIndex, std::optional<qsizetype>(0));
        app.model()->closePlayer();

        QVERIFY(app.click(u"channelCard_2"_s));
        QTRY_VERIFY_WITH_TIMEOUT(app.model()->player().has_value(), waitMs);
        const PlayerRequest request = *app.model()->player();
        QCOMPARE(request.channels.size(), 20);
        QCOMPARE(request.channelIndex, std::optional<qsizetype>(2));
        QCOMPARE(request.item.title, u"Étoile TV 2000"_s);
        app.model()->closePlayer();

        // A kind shows its row only when something of that kind matched.
        const QStringList rows { u"channelRow"_s, u"movieRow"_s, u"seriesRow"_s };
        const QStringList firstCards { u"channelCard_0"_s, u"movieCard_0"_s, u"seriesCard_0"_s };
        const QStringList words { u"canal"_s, u"film"_s, u"série"_s };
        for (qsizetype kind = 0; kind < rows.size(); ++kind) {
            QVERIFY(app.type(u"searchField"_s, words[kind]));
            const auto onlyItsRow = [&] {
                for (qsizetype other = 0; other < rows.size(); ++other) {
                    if (bool(app.find(rows[other])) != (other == kind))
                        return false;
                }
                return app.find(firstCards[kind]) != nullptr;
            };
            QTRY_VERIFY2_WITH_TIMEOUT(onlyItsRow(), qPrintable(words[kind]), waitMs);
        }
    }

    // The tab in both languages at a phone's and a tablet's width: the prompt, results whose
    // first card lies within the window, and the empty answer, with no warning along the way.
    // Pictures of them are saved when NUVO_SEARCH_SHOTS names a folder.
    void widthsAndLanguages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("width");
        for (const QString &language : { u"fr"_s, u"en"_s }) {
            for (const int width : { 390, 1180 })
                QTest::addRow("%s-%d", qPrintable(language), width) << language << width;
        }
    }

    void widthsAndLanguages()
    {
        QFETCH(QString, language);
        QFETCH(int, width);
        AppHarness app;
        QVERIFY(openSearch(app, language));
        // The sign-in screen fades out; nothing of it stays over the tabs.
        QVERIFY(app.waitUntilGone(u"setupView"_s));
        app.window()->resize(width, width < 600 ? 844 : 820);
        QTRY_COMPARE_WITH_TIMEOUT(app.window()->width(), width, waitMs);
        const QString folder = qEnvironmentVariable("NUVO_SEARCH_SHOTS");
        const QString stem = u"%1/search-%2-%3"_s.arg(folder, language).arg(width);
        const auto shoot = [&](const QString &suffix) {
            if (folder.isEmpty())
                return true;
            QDir().mkpath(folder);
            return QmlRender::waitUntilDrawn(app.window(), 2) && app.window()->grabWindow().save(stem + suffix);
        };
        QVERIFY(app.waitUntilAtRest(u"search"_s));
        QVERIFY(shoot(u"-prompt.png"_s));
        QVERIFY(app.type(u"searchField"_s, u"etoile"_s));
        QTRY_VERIFY_WITH_TIMEOUT(app.find(u"seriesCard_0"_s), waitMs);
        QVERIFY(QmlRender::waitUntilDrawn(app.window()));
        QQuickItem *card = app.find(u"seriesCard_0"_s);
        const QRectF at = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        QVERIFY2(at.left() >= 0 && at.right() <= width, qPrintable(u"from %1 to %2"_s.arg(at.left()).arg(at.right())));
        QVERIFY(shoot(u".png"_s));
        QVERIFY(app.type(u"searchField"_s, u"zzz"_s));
        QTRY_VERIFY_WITH_TIMEOUT(app.find(u"searchEmpty"_s), waitMs);
        QVERIFY(shoot(u"-empty.png"_s));
    }
};

QTEST_MAIN(TestSearchView)
#include "tst_searchview.moc"
