/*
 * Table tests for the rules behind the detail screens: trailer addresses, badges, play titles,
 * resume lines, the next episode and the episode rows. The rules are plain functions over values,
 * so each test builds its movie, episodes or library in memory and compares the returned texts,
 * with no server or window. The wording depends on a language set for the whole process through
 * Tr, so init() restores English before each row and tests with French rows set it themselves.
 * Optional inputs are written in the tables as an invalid QVariant or as -1.
 */
#include "detailrules.h"
#include "text/tr.h"

#include <QTest>

using namespace DetailRules;
using namespace Qt::StringLiterals;

namespace
{
// The time is counted back from a fixed date, so results don't depend on the day the test runs.
PlaybackPosition at(double position, double duration, int minutesAgo = 0)
{
    return { position, duration, QDateTime(QDate(2026, 12, 1), QTime(12, 0)).addSecs(-60 * minutesAgo) };
}

Episode episode(int season, int number, std::optional<QString> plot = std::nullopt)
{
    Episode e;
    // The number is padded to two digits, so season 1, episode 3 becomes "episode:103". The rows
    // of nextEpisode_data() spell out these ids and must follow the same form.
    e.id = u"episode:%1%2"_s.arg(season).arg(number, 2, 10, QChar(u'0'));
    e.title = u"Title %1"_s.arg(number);
    e.season = season;
    e.number = number;
    e.plot = std::move(plot);
    return e;
}

// Two seasons: S01E01…S01E04, S02E01…S02E02.
SeriesDetails twoSeasons()
{
    SeriesDetails d;
    for (int n = 1; n <= 4; ++n)
        d.seasons[1].append(episode(1, n));
    for (int n = 1; n <= 2; ++n)
        d.seasons[2].append(episode(2, n));
    return d;
}

QStringList texts(const QList<BadgeSpec> &badges)
{
    // Joins text and style number into one string, as in "4K/2", so a single list comparison
    // checks the text, style and order of the badges and a failure prints them readably.
    QStringList list;
    for (const auto &b : badges)
        list.append(b.text + u'/' + QString::number(int(b.style)));
    return list;
}
} // namespace

class TestDetailRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Tr::setEnglish(true); }

    void trailer_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain id") << QVariant(u"dQw4w9WgXcQ"_s) << u"https://www.youtube.com/watch?v=dQw4w9WgXcQ"_s;
        QTest::newRow("none") << QVariant() << QString();
        // A valid QVariant holding an empty text, so the rule gets an empty id here, while the row
        // above gives it no id at all. Neither may yield an address.
        QTest::newRow("empty") << QVariant(QString()) << QString();
        QTest::newRow("path walk") << QVariant(u"x/../../evil"_s) << QString();
        QTest::newRow("user info") << QVariant(u"@evil.com"_s) << QString();
        QTest::newRow("other host") << QVariant(u"x@evil.com/a"_s) << QString();
        QTest::newRow("second key") << QVariant(u"abc&list=evil"_s) << QString();
        QTest::newRow("fragment") << QVariant(u"abc#x"_s) << QString();
        QTest::newRow("blank") << QVariant(u"ab c"_s) << QString();
        QTest::newRow("line break") << QVariant(u"abc\r\nHost: evil"_s) << QString();
        QTest::newRow("escape") << QVariant(u"%2e%2e"_s) << QString();
        QTest::newRow("full address") << QVariant(u"https://evil.com/watch?v=1"_s) << QString();
        QTest::newRow("backslash") << QVariant(u"\\\\evil.com"_s) << QString();
    }
    void trailer()
    {
        QFETCH(QVariant, id);
        QFETCH(QString, expected);
        // The remaining rows hold characters that would change the path, the query or the host if
        // pasted into the address; each must give no address rather than an escaped one.
        const auto url = trailerUrl(id.isValid() ? std::optional(id.toString()) : std::nullopt);
        QCOMPARE(url ? url->toString() : QString(), expected);
        if (url)
            QCOMPARE(url->host(), u"www.youtube.com"_s);
    }

    void movieBadges_data()
    {
        QTest::addColumn<bool>("withInfo");
        QTest::addColumn<QString>("genre");
        QTest::addColumn<int>("duration");
        QTest::addColumn<QVariant>("infoRating");
        QTest::addColumn<QVariant>("movieRating");
        QTest::addColumn<QStringList>("expected");
        // Styles: 0 neutral, 2 accent, 3 gold.
        QTest::newRow("no detail") << false << QString() << 0 << QVariant() << QVariant(7.3)
                                   << QStringList { u"1999/0"_s, u"4K/2"_s, u"★ 7.3/3"_s };
        // The details win over the movie: 2019 over 1999 and 8.0 over 7.0. 5400 s is 1h 30, and
        // only the first genre is shown.
        QTest::newRow("detail") << true << u"Drame, Action"_s << 5400 << QVariant(8.0) << QVariant(7.0)
                                << QStringList { u"2019/0"_s, u"1h 30/0"_s, u"Drame/0"_s, u"4K/2"_s, u"★ 8.0/3"_s };
        // Genres are split at commas and trimmed, and blank entries are skipped, so the third
        // entry is the first one shown. A duration of zero gives no badge.
        QTest::newRow("blank first genre, zero duration, no rating")
            << true << u" ,\t, Comédie ,x"_s << 0 << QVariant() << QVariant()
            << QStringList { u"2019/0"_s, u"Comédie/0"_s, u"4K/2"_s };
        // 59 s is a known duration of less than a minute, so it does give a badge, rounded down to
        // "0 min"; a genre made of blanks gives none.
        QTest::newRow("genre of blanks only") << true << u" , ,"_s << 59 << QVariant() << QVariant()
                                              << QStringList { u"2019/0"_s, u"0 min/0"_s, u"4K/2"_s };
    }
    void movieBadges()
    {
        QFETCH(bool, withInfo);
        QFETCH(QString, genre);
        QFETCH(int, duration);
        QFETCH(QVariant, infoRating);
        QFETCH(QVariant, movieRating);
        QFETCH(QStringList, expected);
        Movie movie;
        movie.year = 1999;
        movie.badges = { u"4K"_s };
        if (movieRating.isValid())
            movie.rating = movieRating.toDouble();
        // Left empty for "no detail", which is the case before a reply has come or after it
        // failed; the year and rating then come from the movie.
        std::optional<MovieInfo> info;
        if (withInfo) {
            info = MovieInfo {};
            info->releaseDate = u"2019-05-01"_s;
            info->genre = genre;
            info->durationSecs = duration;
            if (infoRating.isValid())
                info->rating = infoRating.toDouble();
        }
        QCOMPARE(texts(DetailRules::movieBadges(movie, info)), expected);
    }

    void playTitles_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<double>("position");
        QTest::addColumn<QString>("title");
        QTest::newRow("none fr") << false << -1.0 << u"Lecture"_s;
        QTest::newRow("none en") << true << -1.0 << u"Play"_s;
        // Under a minute the title leaves the time out instead of saying "0 min".
        QTest::newRow("40 s") << true << 40.0 << u"Resume"_s;
        QTest::newRow("65 min fr") << false << 3900.0 << u"Reprendre à 1 h 05"_s;
        QTest::newRow("65 min en") << true << 3900.0 << u"Resume at 1h 05"_s;
    }
    void playTitles()
    {
        QFETCH(bool, english);
        QFETCH(double, position);
        QFETCH(QString, title);
        Tr::setEnglish(english);
        // A negative position in the table means no saved position. The duration is 0 because the
        // title depends on the position alone.
        QCOMPARE(moviePlayTitle(position < 0 ? std::nullopt : std::optional(at(position, 0))), title);
    }

    void resumeLine_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<QString>("left");
        // 2700 - 20 = 2680 s is 44 minutes and 40 seconds, and the rest is rounded down to 44.
        QTest::newRow("fr") << false << 20.0 << 2700.0 << 20.0 / 2700 << u"Reste 44 min"_s;
        QTest::newRow("en") << true << 20.0 << 2700.0 << 20.0 / 2700 << u"44 min left"_s;
        // A position past the end is held at a fraction of 1 and no time left, not a negative
        // time.
        QTest::newRow("beyond the end") << true << 3000.0 << 2700.0 << 1.0 << u"0 min left"_s;
        // Without a duration the fraction is 0, so there must be no division by it.
        QTest::newRow("no duration") << true << 30.0 << 0.0 << 0.0 << u"0 min left"_s;
    }
    void resumeLine()
    {
        QFETCH(bool, english);
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(double, fraction);
        QFETCH(QString, left);
        Tr::setEnglish(english);
        QCOMPARE(DetailRules::fraction(at(position, duration)), fraction);
        QCOMPARE(timeLeft(at(position, duration)), left);
    }

    // The pill and the season chosen at load, from the library.
    void nextEpisode_data()
    {
        QTest::addColumn<QStringList>("watched");
        QTest::addColumn<QStringList>("inProgress");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<int>("season");
        QTest::newRow("fresh") << QStringList() << QStringList() << false << u"Lecture S01E01"_s << 1;
        QTest::newRow("fresh en") << QStringList() << QStringList() << true << u"Play S01E01"_s << 1;
        // An episode in progress is offered to resume, and its season is the one opened.
        QTest::newRow("season 2 in progress")
            << QStringList { u"episode:101"_s, u"episode:102"_s, u"episode:103"_s, u"episode:104"_s }
            << QStringList { u"episode:201"_s } << false << u"Reprendre S02E01"_s << 2;
        // Episodes 1 and 2 are unwatched, yet the pill offers number 4: the search goes on from
        // the last watched episode and does not return to gaps before it.
        QTest::newRow("after a skipped one")
            << QStringList { u"episode:103"_s } << QStringList() << true << u"Next episode S01E04"_s << 1;
        QTest::newRow("into the next season fr")
            << QStringList { u"episode:104"_s } << QStringList() << false << u"Épisode suivant S02E01"_s << 2;
        // Only the last episode is marked, which is enough: nothing comes after it, so there is no
        // pill and the season falls back to the first.
        QTest::newRow("all watched") << QStringList { u"episode:202"_s } << QStringList() << true << QString() << 1;
    }
    void nextEpisode()
    {
        QFETCH(QStringList, watched);
        QFETCH(QStringList, inProgress);
        QFETCH(bool, english);
        QFETCH(QString, pill);
        QFETCH(int, season);
        Tr::setEnglish(english);
        LibraryData library;
        library.watched = watched;
        for (const QString &id : inProgress)
            library.positions.insert(id, at(600, 2700));
        const SeriesDetails details = twoSeasons();
        // The pill works on the flat list of episodes across seasons, which is how it can step
        // from S01E04 to S02E01.
        const auto next = nextPill(details.allEpisodes(), library);
        QCOMPARE(next ? next->title : QString(), pill);
        QCOMPARE(initialSeason(details, library), std::optional(season));
    }

    void initialSeasonWithoutEpisodes()
    {
        SeriesDetails details;
        QCOMPARE(initialSeason(details, LibraryData {}), std::nullopt);
        // Seasons without episodes offer nothing to play, but one can still be opened: the lowest
        // number wins, 2 here, although 3 was added first.
        details.seasons[3] = {};
        details.seasons[2] = {};
        QCOMPARE(initialSeason(details, LibraryData {}), std::optional(2));
        QVERIFY(!nextPill({}, LibraryData {}));
    }

    void seriesBadges_data()
    {
        QTest::addColumn<bool>("withDetails");
        QTest::addColumn<int>("seasons");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("series only") << false << 0 << true << QStringList { u"2010/0"_s, u"Crime/0"_s, u"★ 6.5/3"_s };
        // Year, genre and rating all come from the details, not from the series' 2010, "Crime" and
        // 6.5. A count of one takes the singular.
        QTest::newRow("one season fr") << true << 1 << false
                                       << QStringList { u"2011/0"_s, u"Drame/0"_s, u"1 saison/0"_s, u"★ 9.0/3"_s };
        QTest::newRow("two seasons en") << true << 2 << true
                                        << QStringList { u"2011/0"_s, u"Drame/0"_s, u"2 seasons/0"_s, u"★ 9.0/3"_s };
        // With no seasons the count badge is left out instead of reading "0 seasons".
        QTest::newRow("no season") << true << 0 << true << QStringList { u"2011/0"_s, u"Drame/0"_s, u"★ 9.0/3"_s };
    }
    void seriesBadges()
    {
        QFETCH(bool, withDetails);
        QFETCH(int, seasons);
        QFETCH(bool, english);
        QFETCH(QStringList, expected);
        Tr::setEnglish(english);
        Series series;
        series.year = 2010;
        series.genre = u"Crime, Drame"_s;
        series.rating = 6.5;
        std::optional<SeriesDetails> details;
        if (withDetails) {
            details = SeriesDetails {};
            details->year = 2011;
            details->genre = u"\tDrame ,Crime"_s;
            details->rating = 9;
            for (int s = 1; s <= seasons; ++s)
                details->seasons[s] = { episode(s, 1) };
        }
        QCOMPARE(texts(DetailRules::seriesBadges(series, details)), expected);
    }

    void episodeRow_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QVariant>("plot");
        QTest::addColumn<double>("position");
        QTest::addColumn<double>("duration");
        QTest::addColumn<bool>("watched");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<double>("progress");
        // The plot takes the place of the time left, but the progress of 600 / 2700 is still
        // reported.
        QTest::newRow("plot wins over time left")
            << true << QVariant(u"A plot"_s) << 600.0 << 2700.0 << false << u"A plot"_s << 600.0 / 2700;
        QTest::newRow("time left fr") << false << QVariant() << 20.0 << 2700.0 << false << u"Reste 44 min"_s
                                      << 20.0 / 2700;
        QTest::newRow("time left en") << true << QVariant() << 20.0 << 2700.0 << false << u"44 min left"_s
                                      << 20.0 / 2700;
        // Still resumable, with progress 0, but the row has no time left to show; timeLeft() on
        // its own would say "0 min left".
        QTest::newRow("no duration") << true << QVariant() << 30.0 << 0.0 << false << QString() << 0.0;
        // 14 s in is too little to count as started, so there is no resume point; the 20 s rows
        // above do have one. The -1 means no progress.
        QTest::newRow("under 15 s") << true << QVariant() << 14.0 << 2700.0 << false << QString() << -1.0;
        // Being watched doesn't hide a saved position: 900 of 1800 s leaves 15 minutes and a
        // progress of 0.5, with the watched mark kept.
        QTest::newRow("watched, played again")
            << true << QVariant() << 900.0 << 1800.0 << true << u"15 min left"_s << 0.5;
    }
    void episodeRow()
    {
        QFETCH(bool, english);
        QFETCH(QVariant, plot);
        QFETCH(double, position);
        QFETCH(double, duration);
        QFETCH(bool, watched);
        QFETCH(QString, detail);
        QFETCH(double, progress);
        Tr::setEnglish(english);
        Episode e = episode(1, 3, plot.isValid() ? std::optional(plot.toString()) : std::nullopt);
        // The row's duration comes from the episode, 2700 s or 45 min, even where the saved
        // position has another duration or none.
        e.durationSecs = 2700;
        LibraryData library;
        library.positions.insert(e.id, at(position, duration));
        if (watched)
            library.watched.append(e.id);
        const auto row = episodeTexts(e, library);
        QCOMPARE(row.code, u"S01E03"_s);
        QCOMPARE(row.duration, u"45 min"_s);
        QCOMPARE(row.watched, watched);
        QCOMPARE(row.detail, detail);
        QCOMPARE(row.hasResume, progress >= 0);
        QCOMPARE(row.progress.value_or(-1), progress);
    }

    void creditIsNeverMarkup()
    {
        // The credit text comes from the provider and is shown as rich text, so its angle
        // brackets, ampersand and quotes must arrive escaped. Only the label is wrapped in a font
        // tag, with two non-breaking spaces to hold the gap.
        QCOMPARE(creditMarkup(u"Avec"_s, u"<b>Amy</b> & \"Jeremy\""_s, u"#7d83b3"_s),
            u"<font color=\"#7d83b3\">Avec&nbsp;&nbsp;</font>&lt;b&gt;Amy&lt;/b&gt; &amp; &quot;Jeremy&quot;"_s);
    }

    void episodeWithoutDuration()
    {
        // Two digits are the least, not the most, so episode 105 keeps all three. A missing
        // duration and one of zero both give an empty text.
        Episode e = episode(12, 105);
        QCOMPARE(episodeTexts(e, {}).code, u"S12E105"_s);
        QCOMPARE(episodeTexts(e, {}).duration, QString());
        e.durationSecs = 0;
        QCOMPARE(episodeTexts(e, {}).duration, QString());
    }
};

// No window is needed, so this main creates only a core application and runs without a display.
QTEST_GUILESS_MAIN(TestDetailRules)
#include "tst_detailrules.moc"
