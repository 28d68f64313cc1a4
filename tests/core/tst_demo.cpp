/*
 * Checks the built-in demo content served by Demo: its catalogue, series, movie details and
 * programme guide. Many of the texts and pictures follow the language held in Tr, which is shared
 * by the whole process, so a test sets the language first and asks Demo for content afterwards.
 * init() returns to French before each test row, and a test that sets nothing expects French. The
 * rows of a _data function feed the test of the same name, and most expected values are literals,
 * so a change to the demo content has to be made here as well.
 */
#include "demo/demo.h"
#include "m3u/m3u.h"
#include "text/texttools.h"
#include "text/tr.h"

#include <QUrl>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestDemo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before each data row, not once per function, so an English row can't leak
    // into what follows. series() and frenchGuide() depend on it for their French texts.
    void init() { Tr::setEnglish(false); }
    // init() isn't run again after the last test, so this leaves the language French even when the
    // last row run was an English one.
    void cleanupTestCase() { Tr::setEnglish(false); }

    // Not every picture has an English variant: the third logo is the same in both rows, and the
    // poster of demo:bbb is a plain literal in pictures() because it doesn't vary.
    void pictures_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("logos");
        QTest::addColumn<QString>("tosPoster");
        QTest::addColumn<QString>("seriesCover");

        QTest::addRow("French") << false
                                << QStringList { u"asset:DemoLive1"_s, u"asset:DemoLive2"_s, u"asset:DemoLive3"_s }
                                << u"asset:DemoPosterTos"_s << u"asset:DemoPosterOpen"_s;
        QTest::addRow("English") << true
                                 << QStringList { u"asset:DemoLive1En"_s, u"asset:DemoLive2En"_s, u"asset:DemoLive3"_s }
                                 << u"asset:DemoPosterTosEn"_s << u"asset:DemoPosterOpenEn"_s;
    }

    void pictures()
    {
        QFETCH(bool, english);
        QFETCH(QStringList, logos);
        QFETCH(QString, tosPoster);
        QFETCH(QString, seriesCover);
        Tr::setEnglish(english);
        // Built after the language is set, because the expected asset names differ between the two
        // languages.
        const M3UCatalog c = Demo::catalog();
        QStringList got;
        // A missing logo becomes an empty string, so the list keeps one entry per channel and the
        // comparison fails at the right position instead of reading an unset optional.
        for (const LiveChannel &ch : c.live)
            got << ch.logo.value_or(QString());
        QCOMPARE(got, logos);
        // Comparing with an optional instead of dereferencing the poster makes a missing one an
        // ordinary test failure.
        QCOMPARE(c.movies[0].poster, std::optional(tosPoster));
        QCOMPARE(c.movies[1].poster, std::optional(u"asset:DemoPosterBbb"_s));
        QCOMPARE(c.series[0].cover, std::optional(seriesCover));
        // The details must show the same poster as the movie list. value() returns a default
        // MovieInfo for an unknown id, so a missing entry fails here too.
        QCOMPARE(Demo::movieInfo().value(u"demo:tos"_s).cover, std::optional(tosPoster));
    }

    // The lists are read by position: categories holds live, films and series in that order, and
    // channels follows the numbering demo:live1 to demo:live3.
    void catalogue_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<QStringList>("channels");

        QTest::addRow("French") << false
                                << QStringList { u"Démo · Direct"_s, u"Démo · Films libres"_s, u"Démo · Séries"_s }
                                << QStringList { u"Mire en direct"_s, u"Ciné libre"_s, u"Animation libre"_s };
        QTest::addRow("English") << true
                                 << QStringList { u"Demo · Live"_s, u"Demo · Open movies"_s, u"Demo · Series"_s }
                                 << QStringList { u"Live test pattern"_s, u"Open Cinema"_s, u"Open Animation"_s };
    }

    void catalogue()
    {
        QFETCH(bool, english);
        QFETCH(QStringList, categories);
        QFETCH(QStringList, channels);
        Tr::setEnglish(english);
        const M3UCatalog c = Demo::catalog();
        QCOMPARE(c.epgURL, std::nullopt);
        // Only the titles are translated. The category ids are the same in both rows, and the
        // categoryId of channels and movies below refers to them.
        QCOMPARE(c.liveCategories, QList<Category> { Category::make(u"demo-live"_s, categories[0]) });
        QCOMPARE(c.vodCategories, QList<Category> { Category::make(u"demo-vod"_s, categories[1]) });
        QCOMPARE(c.seriesCategories, QList<Category> { Category::make(u"demo-series"_s, categories[2]) });
        // The catalogue must hold the same items, in the same order, as the separate functions
        // return for the current language.
        QCOMPARE(c.live, Demo::channels());
        QCOMPARE(c.movies, Demo::movies());
        QCOMPARE(c.series, Demo::series());
        QCOMPARE(Demo::catalog(), c); // built anew, equal each time

        // A failed QCOMPARE returns from the function, so this check keeps the indexing below
        // within range.
        QCOMPARE(c.live.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const LiveChannel &ch = c.live[i];
            // Ids count from 1 and the index from 0: i = 0 gives the id demo:live1, the guide id
            // demo.live1 and the number 1. The two ids differ only in colon and dot, and
            // Demo::programmes() answers to the one with the colon.
            QCOMPARE(ch.id, u"demo:live%1"_s.arg(i + 1));
            QCOMPARE(ch.tvgId, std::optional(u"demo.live%1"_s.arg(i + 1)));
            QCOMPARE(ch.num, i + 1);
            QCOMPARE(ch.rawName, channels[i]);
            // Name and badges are computed from the raw name with the same cleaning function, so
            // this follows its rules as they change and fails only if the demo's values differ
            // from its result.
            QCOMPARE(ch.name, TextTools::cleanChannel(channels[i]).name);
            QCOMPARE(ch.badges, TextTools::cleanChannel(channels[i]).badges);
            QCOMPARE(ch.categoryId, u"demo-live"_s);
            QCOMPARE(ch.streamId, std::nullopt);
            QCOMPARE(ch.userAgent, std::nullopt);
            QCOMPARE(ch.archiveDays, 0);
        }

        QCOMPARE(c.movies.size(), 2);
        const Movie &tos = c.movies[0];
        QCOMPARE(tos.id, u"demo:tos"_s);
        QCOMPARE(tos.name, TextTools::cleanTitle(u"Tears of Steel").name);
        QCOMPARE(tos.year, 2012);
        QCOMPARE(tos.rating, 6.9);
        // A fixed moment, not the current time. With the clock, two catalogues built one after the
        // other could differ and the equality check above would fail.
        QCOMPARE(tos.added, QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
        QCOMPARE(tos.ext, u"mov"_s);
        QCOMPARE(tos.categoryId, u"demo-vod"_s);
        QCOMPARE(tos.streamId, std::nullopt);
        QCOMPARE(c.movies[1].id, u"demo:bbb"_s);
        QCOMPARE(c.movies[1].year, 2008);
        QCOMPARE(c.movies[1].ext, u"m3u8"_s);
    }

    void series()
    {
        // value(0) gives a default Series when the list is empty, so the size check on the next
        // line can report that case.
        const Series s = Demo::series().value(0);
        QCOMPARE(Demo::series().size(), 1);
        // The id is the seriesId behind the prefix m3us:, while movies, channels and episodes use
        // the prefix demo:.
        QCOMPARE(s.id, u"m3us:demo-open-movies"_s);
        QCOMPARE(s.seriesId, u"demo-open-movies"_s);
        QCOMPARE(s.rawName, u"Open Movies"_s);
        QCOMPARE(s.name, TextTools::cleanTitle(u"Open Movies").name);
        QCOMPARE(s.year, 2008);
        QCOMPARE(s.rating, 7.0);
        QCOMPARE(s.genre, std::optional(u"Animation"_s));
        QCOMPARE(s.categoryId, u"demo-series"_s);
        QCOMPARE(s.lastModified, std::nullopt);
        // The French text, since init() has just set that language.
        QVERIFY(s.plot->startsWith(u"Les films d'animation"_s));
        // Must hold before the dereferences below; on failure the function stops here.
        QVERIFY(s.episodes);
        QCOMPARE(s.episodes->size(), 2);
        const Episode &e1 = s.episodes->at(0);
        QCOMPARE(e1.id, u"demo:ep1"_s);
        QCOMPARE(e1.episodeId, u"ep1"_s);
        QCOMPARE(e1.title, u"Big Buck Bunny"_s);
        QCOMPARE(e1.season, 1);
        QCOMPARE(e1.number, 1);
        QCOMPARE(e1.ext, u"m3u8"_s);
        QCOMPARE(e1.image, std::optional(u"asset:DemoBackdropBbb"_s));
        // 596 seconds are 9:56, and the 734 of the second episode are 12:14. movieInfo() expects
        // the same lengths for demo:bbb and demo:tos.
        QCOMPARE(e1.durationSecs, 596);
        QCOMPARE(s.episodes->at(1).id, u"demo:ep2"_s);
        QCOMPARE(s.episodes->at(1).durationSecs, 734);
        // The series' details come from its own episodes, like any playlist series.
        QCOMPARE(M3U::details(s).seasons.at(1).size(), 2);
    }

    // Seven entries (three channels, two movies, two episodes) play only four different addresses.
    // Changing the address of one entry means changing the ones that share it.
    void sharedStreams()
    {
        const M3UCatalog c = Demo::catalog();
        // A reference into c, which is why the catalogue is kept in a local that outlives it.
        const QList<Episode> &eps = *c.series[0].episodes;
        QCOMPARE(c.movies[1].url, c.live[2].url); // demo:bbb, demo:live3
        QCOMPARE(eps[0].url, c.live[2].url); // demo:ep1
        QCOMPARE(eps[1].url, c.live[1].url); // demo:ep2, demo:live2
        const QStringList distinct { *c.live[0].url, *c.live[1].url, *c.live[2].url, *c.movies[0].url };
        // A set drops duplicates, so a size of 4 proves that no two of these addresses are equal;
        // one shared pair would give 3.
        QCOMPARE(QSet<QString>(distinct.cbegin(), distinct.cend()).size(), 4);
        for (const QString &address : distinct) {
            const QUrl url(address);
            QCOMPARE(url.scheme(), u"https"_s);
            QVERIFY(!url.host().isEmpty());
        }
        // The endings agree with the ext values checked elsewhere: demo:bbb and demo:ep1 share a
        // channel's address and are m3u8, while demo:tos is mov.
        for (int i = 0; i < 3; ++i)
            QVERIFY(c.live[i].url->endsWith(u".m3u8"_s));
        QVERIFY(c.movies[0].url->endsWith(u".mov"_s));
    }

    void movieInfo_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("tosGenre");
        QTest::addColumn<QString>("bbbGenre");

        QTest::addRow("French") << false << u"Science-fiction"_s << u"Animation, Comédie"_s;
        QTest::addRow("English") << true << u"Science fiction"_s << u"Animation, Comedy"_s;
    }

    void movieInfo()
    {
        QFETCH(bool, english);
        QFETCH(QString, tosGenre);
        QFETCH(QString, bbbGenre);
        Tr::setEnglish(english);
        const QHash<QString, MovieInfo> info = Demo::movieInfo();
        QCOMPARE(info.size(), 2);
        const MovieInfo tos = info.value(u"demo:tos"_s);
        QCOMPARE(tos.genre, std::optional(tosGenre));
        QCOMPARE(tos.releaseDate, std::optional(u"2012-09-26"_s));
        QCOMPARE(tos.durationSecs, 734);
        QCOMPARE(tos.rating, 6.9);
        QCOMPARE(tos.backdrop, std::optional(u"asset:DemoBackdropTos"_s));
        // Counts separators, not names: two of them mean a cast of three.
        QCOMPARE(tos.cast->count(u", "_s), 2);
        QVERIFY(tos.director);
        QCOMPARE(tos.trailer, std::nullopt);
        const MovieInfo bbb = info.value(u"demo:bbb"_s);
        QCOMPARE(bbb.genre, std::optional(bbbGenre));
        QCOMPARE(bbb.releaseDate, std::optional(u"2008-05-30"_s));
        QCOMPARE(bbb.durationSecs, 596);
        QCOMPARE(bbb.cast, std::nullopt);
        QVERIFY(bbb.director);
        QVERIFY(bbb.plot->contains(english ? u"giant rabbit"_s : u"lapin géant"_s));
        // Movie ids are the only keys, so the series and its episodes are not found here.
        QVERIFY(!info.contains(u"m3us:demo-open-movies"_s));
        QVERIFY(!info.contains(u"demo:ep1"_s));
    }

    // The guide is six one-hour programmes that start one hour before the hour containing the
    // given time. Both 10:30 and 10:00 fall in the hour of 10:00, so the list runs from 09:00 to
    // 15:00, with three titles taking turns.
    void programmes_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QString>("firstStart");
        QTest::addColumn<QStringList>("titles");

        const QStringList live1 { u"Reference signal"_s, u"Test pattern"_s, u"Live clock"_s, u"Reference signal"_s,
            u"Test pattern"_s, u"Live clock"_s };
        QTest::addRow("half past") << u"demo:live1"_s << QDateTime(QDate(2024, 3, 15), QTime(10, 30), Qt::UTC)
                                   << u"2024-03-15T09:00:00Z"_s << live1;
        QTest::addRow("on the hour") << u"demo:live1"_s << QDateTime(QDate(2024, 3, 15), QTime(10, 0), Qt::UTC)
                                     << u"2024-03-15T09:00:00Z"_s << live1;
        // 16:10 at five and a half hours ahead of UTC is 10:40 UTC, so the list starts at 09:00
        // UTC. Rounding in the local zone would give 16:00 local, which is 10:30 UTC, and a start
        // at 09:30.
        QTest::addRow("whole hours of UTC, not of the local zone")
            << u"demo:live3"_s << QDateTime(QDate(2024, 3, 15), QTime(16, 10), Qt::OffsetFromUTC, 5 * 3600 + 1800)
            << u"2024-03-15T09:00:00Z"_s
            << QStringList { u"Animation"_s, u"Big Buck Bunny"_s, u"Open short film"_s, u"Animation"_s,
                   u"Big Buck Bunny"_s, u"Open short film"_s };
        // demo.live1 is the first channel's tvgId. The lookup goes by channel id, and an id it
        // doesn't know gives an empty list.
        QTest::addRow("guide id is not a channel id")
            << u"demo.live1"_s << QDateTime(QDate(2024, 3, 15), QTime(10, 0), Qt::UTC) << QString() << QStringList {};
        QTest::addRow("channel of another source")
            << u"live:1"_s << QDateTime(QDate(2024, 3, 15), QTime(10, 0), Qt::UTC) << QString() << QStringList {};
    }

    void programmes()
    {
        QFETCH(QString, id);
        QFETCH(QDateTime, at);
        QFETCH(QString, firstStart);
        QFETCH(QStringList, titles);
        // Overrides the French set by init(), as the titles in the rows and the description below
        // are English.
        Tr::setEnglish(true);
        const QList<Programme> list = Demo::programmes(id, at);
        QStringList got;
        for (const Programme &p : list) {
            got << p.title;
            QCOMPARE(p.start.secsTo(p.stop), 3600);
            QCOMPARE(p.desc, std::optional(u"Demo program."_s));
            QVERIFY(!p.hasArchive);
        }
        QCOMPARE(got, titles);
        // The rows with unknown ids expect an empty list, on which first() and last() must not be
        // called.
        if (!list.isEmpty()) {
            QCOMPARE(list.first().start.toUTC().toString(Qt::ISODate), firstStart);
            // With six programmes of one hour each, a gap between two of them would push the last
            // stop beyond six hours.
            QCOMPARE(list.last().stop, list.first().start.addSecs(6 * 3600));
        }
    }

    // Leaves the language as init() set it, and so covers the French titles and description that
    // programmes() doesn't reach.
    void frenchGuide()
    {
        const QList<Programme> list
            = Demo::programmes(u"demo:live2"_s, QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
        QCOMPARE(list.size(), 6);
        QCOMPARE(list[0].title, u"Science-fiction"_s);
        QCOMPARE(list[1].title, u"Tears of Steel"_s);
        QCOMPARE(list[2].title, u"Court métrage libre"_s);
        QCOMPARE(list[0].desc, std::optional(u"Programme de démonstration."_s));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
