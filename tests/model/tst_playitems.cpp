/*
 * Checks how a content reference and a source become a playable address, and which titles,
 * subtitles and pictures a play item ends up with. url() runs over a table of references and
 * sources, while items() builds channel, episode and stored items in turn and takes candidates
 * away or adds them to show which one wins.
 */
#include "playitems.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace
{

// The extension and the address are empty unless a case gives them, which lets the table show the
// defaults. The fixed name turns up again in items() as the subtitle of a stored episode.
ContentRef ref(const QString &id, ContentKind kind, std::optional<QString> ext = std::nullopt,
    std::optional<QString> url = std::nullopt)
{
    ContentRef r;
    r.id = id;
    r.kind = kind;
    r.name = u"Name"_s;
    r.ext = std::move(ext);
    r.url = std::move(url);
    return r;
}

// The second and third values become path segments, as in /live/u/p/1.m3u8.
const Source xtream = Source::xtream({ u"http://127.0.0.1:8080"_s, u"u"_s, u"p"_s });

} // namespace

// The play-item rules on their own, without an app model.
class TestPlayItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void url_data()
    {
        QTest::addColumn<ContentRef>("ref");
        QTest::addColumn<std::optional<Source>>("source");
        QTest::addColumn<QString>("expected"); // empty: none
        const std::optional<Source> none;
        QTest::addRow("no source") << ref(u"live:1"_s, ContentKind::Live) << none << QString();
        // The number comes from the id, "live:1" giving 1, and the extension is the one url()
        // passes in.
        QTest::addRow("live with the extension") << ref(u"live:1"_s, ContentKind::Live) << std::optional(xtream)
                                                 << u"http://127.0.0.1:8080/live/u/p/1.m3u8"_s;
        // The passed m3u8 is for live channels only; a movie without an extension of its own gets
        // mp4.
        QTest::addRow("movie, default extension") << ref(u"vod:7"_s, ContentKind::Movie) << std::optional(xtream)
                                                  << u"http://127.0.0.1:8080/movie/u/p/7.mp4"_s;
        QTest::addRow("episode, own extension") << ref(u"ep:9"_s, ContentKind::Episode, u"avi"_s)
                                                << std::optional(xtream) << u"http://127.0.0.1:8080/series/u/p/9.avi"_s;
        QTest::addRow("series has no address")
            << ref(u"ser:3"_s, ContentKind::Series) << std::optional(xtream) << QString();
        // "ab" is no number, so no address can be built even though the source could serve one.
        QTest::addRow("no number in the id")
            << ref(u"m3u:ab"_s, ContentKind::Live) << std::optional(xtream) << QString();
        QTest::addRow("own address wins")
            << ref(u"vod:7"_s, ContentKind::Movie, std::nullopt, u"http://127.0.0.1:1/a.mkv"_s)
            << std::optional(Source::demo()) << u"http://127.0.0.1:1/a.mkv"_s;
        // An unreadable own address ends the search. The account and id 7 could give a valid
        // address, but there is no falling back to it.
        QTest::addRow("own address unreadable") << ref(u"vod:7"_s, ContentKind::Movie, std::nullopt, u"http://[bad"_s)
                                                << std::optional(xtream) << QString();
        QTest::addRow("playlist source without own address")
            << ref(u"vod:7"_s, ContentKind::Movie) << std::optional(Source::demo()) << QString();
    }
    void url()
    {
        QFETCH(ContentRef, ref);
        QFETCH(std::optional<Source>, source);
        QFETCH(QString, expected);
        const std::optional<QUrl> got = PlayItems::url(ref, source, u"m3u8"_s);
        // A missing address is compared as an empty string, which is how the table writes it.
        QCOMPARE(got ? got->toString() : QString(), expected);
    }

    void items()
    {
        const QUrl address(u"http://127.0.0.1:1/x"_s);
        LiveChannel channel;
        channel.id = u"live:1"_s;
        channel.name = u"News"_s;
        channel.logo = u"http://127.0.0.1:1/l.png"_s;
        const ContentRef live = channel.ref(u"Infos"_s);
        // A programme title wins as the subtitle. Without one, the "Infos" held by the reference
        // is used.
        QCOMPARE(PlayItems::channel(channel, live, address, u"Journal"_s).subtitle, u"Journal"_s);
        const PlayItem between = PlayItems::channel(channel, live, address, std::nullopt);
        QCOMPARE(between.subtitle, u"Infos"_s);
        QVERIFY(between.isLive);
        QCOMPARE(between.artwork, channel.logo);

        Series series;
        series.name = u"Dark"_s;
        series.cover = u"series.jpg"_s;
        Episode episode;
        episode.season = 1;
        episode.number = 2;
        episode.title = u"Lies"_s;
        const ContentRef epRef = ref(u"ep:2"_s, ContentKind::Episode);
        // The picture is chosen in the order of the episode's own image, the cover passed in, then
        // the series cover. The episode has no image yet, so the passed cover wins here.
        const PlayItem withCover = PlayItems::episode(episode, series, u"cover.jpg"_s, epRef, address, 30.0);
        QCOMPARE(withCover.title, u"Dark"_s);
        QCOMPARE(withCover.artwork, u"cover.jpg"_s);
        QCOMPARE(withCover.startAt, 30.0);
        QCOMPARE(
            PlayItems::episode(episode, series, std::nullopt, epRef, address, std::nullopt).artwork, u"series.jpg"_s);
        // With an image of its own, the episode no longer uses the cover, although the cover is
        // still passed.
        episode.image = u"still.jpg"_s;
        QCOMPARE(
            PlayItems::episode(episode, series, u"cover.jpg"_s, epRef, address, std::nullopt).artwork, u"still.jpg"_s);

        // A stored item has only the reference to go by: the series name becomes the title and the
        // reference's own name moves to the subtitle.
        ContentRef kept = epRef;
        kept.seriesName = u"Dark"_s;
        const PlayItem stored = PlayItems::stored(kept, address, std::nullopt);
        QCOMPARE(stored.title, u"Dark"_s);
        QCOMPARE(stored.subtitle, u"Name"_s);
        QVERIFY(!stored.isLive);
    }
};

QTEST_GUILESS_MAIN(TestPlayItems)
#include "tst_playitems.moc"
