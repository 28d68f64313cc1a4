/*
 * Assembles a small fixed catalogue in memory: live channels, films and one series, plus a guide
 * and film details looked up by id. The helpers at the top fill one record each, and the list
 * functions call them with the demo data; catalog() then joins the lists with their categories.
 * The parts are tied together only by id strings: items name their category, guideTitles() knows
 * the channel ids, and movieInfo() is keyed by the film ids. An id changed in one place must
 * change in the others.
 */
#include "demo.h"

#include "catalog/category.h"
#include "text/texttools.h"
#include "text/tr.h"

namespace
{

// Public test streams and open films; several items share one stream on purpose.
const QString streamTestPattern = QStringLiteral("https://demo.unified-streaming.com/k8s/live/stable/live.isml/.m3u8");
const QString streamTearsOfSteel = QStringLiteral(
    "https://demo.unified-streaming.com/k8s/features/stable/video/tears-of-steel/tears-of-steel.ism/.m3u8");
const QString streamBigBuckBunny = QStringLiteral("https://test-streams.mux.dev/x36xhzz/x36xhzz.m3u8");
const QString fileTearsOfSteel = QStringLiteral("https://download.blender.org/demo/movies/ToS/tears_of_steel_720p.mov");

// Each id is used twice, by the category made in catalog() and by the items that belong to it;
// sharing the constant keeps the two equal.
const QString liveCategoryId = QStringLiteral("demo-live");
const QString movieCategoryId = QStringLiteral("demo-vod");
const QString seriesCategoryId = QStringLiteral("demo-series");

// Only for artwork that has a separate English picture: in English "asset:DemoPosterTos" becomes
// "asset:DemoPosterTosEn". Pictures shared by both languages are passed without this call.
QString withEnglishVariant(const QString &asset)
{
    return Tr::english() ? asset + QStringLiteral("En") : asset;
}

// The number n drives every identifier: 2 gives the id "demo:live2", the tvgId "demo.live2",
// channel number 2 and logo(2). The id has a colon and the tvgId a dot, and guideTitles() matches
// the id.
LiveChannel channel(int n, const QString &rawName, const QString &url)
{
    TextTools::CleanChannel clean = TextTools::cleanChannel(rawName);
    LiveChannel c;
    c.id = QStringLiteral("demo:live%1").arg(n);
    // The name and badges both come from cleaning the raw name, which is kept unchanged beside
    // them.
    c.name = std::move(clean.name);
    c.rawName = rawName;
    c.badges = std::move(clean.badges);
    c.logo = Demo::logo(n);
    c.categoryId = liveCategoryId;
    c.tvgId = QStringLiteral("demo.live%1").arg(n);
    c.num = n;
    c.url = url;
    return c;
}

// movies() fills the rows by position, so the order of these fields must match the rows there.
// Swapping two numeric fields could still compile and put values in the wrong place.
struct MovieRow {
    const char *id;
    QString rawName;
    int year;
    double rating;
    // Seconds since the epoch, turned into a UTC date and time by movie().
    qint64 added;
    const char *ext;
    QString poster;
    QString url;
};

Movie movie(const MovieRow &row)
{
    TextTools::CleanTitle clean = TextTools::cleanTitle(row.rawName);
    Movie m;
    m.id = QString::fromLatin1(row.id);
    m.name = std::move(clean.name);
    m.rawName = row.rawName;
    m.year = row.year;
    m.badges = std::move(clean.badges);
    m.poster = row.poster;
    m.rating = row.rating;
    m.added = QDateTime::fromSecsSinceEpoch(row.added, Qt::UTC);
    m.ext = QString::fromLatin1(row.ext);
    m.categoryId = movieCategoryId;
    m.url = row.url;
    return m;
}

// All episodes belong to season 1 and have the extension "m3u8", so a URL passed here should be an
// HLS playlist. The number also makes both ids: 2 gives "demo:ep2" and "ep2".
Episode episode(
    int number, const QString &title, const QString &plot, const QString &image, int duration, const QString &url)
{
    Episode e;
    e.id = QStringLiteral("demo:ep%1").arg(number);
    e.episodeId = QStringLiteral("ep%1").arg(number);
    e.title = title;
    e.season = 1;
    e.number = number;
    e.ext = QStringLiteral("m3u8");
    e.plot = plot;
    e.image = image;
    e.durationSecs = duration;
    e.url = url;
    return e;
}

// Gives exactly three titles for a known channel, which programmes() relies on when it cycles
// through them, and an empty list for any other id, which it takes as having no guide. A new
// channel needs its own branch here to get one.
QStringList guideTitles(const QString &id)
{
    if (id == u"demo:live1")
        return { Tr::pick(QStringLiteral("Mire de test"), QStringLiteral("Test pattern")),
            Tr::pick(QStringLiteral("Horloge en direct"), QStringLiteral("Live clock")),
            Tr::pick(QStringLiteral("Signal de référence"), QStringLiteral("Reference signal")) };
    if (id == u"demo:live2")
        return { QStringLiteral("Tears of Steel"),
            Tr::pick(QStringLiteral("Court métrage libre"), QStringLiteral("Open short film")),
            Tr::pick(QStringLiteral("Science-fiction"), QStringLiteral("Science fiction")) };
    if (id == u"demo:live3")
        return { QStringLiteral("Big Buck Bunny"),
            Tr::pick(QStringLiteral("Court métrage libre"), QStringLiteral("Open short film")),
            QStringLiteral("Animation") };
    return {};
}

} // namespace

namespace Demo
{

QString logo(int n)
{
    QString name = QStringLiteral("asset:DemoLive") + QString::number(n);
    // Both conditions must hold for the suffix, as && binds tighter than ?:. Channel 3 keeps
    // "asset:DemoLive3" in English too.
    return n < 3 && Tr::english() ? name + QStringLiteral("En") : name;
}

// The names depend on the language while the ids do not, so a channel is recognised across a
// language change by its id, not by its name or raw name.
QList<LiveChannel> channels()
{
    return {
        channel(1, Tr::pick(QStringLiteral("Mire en direct"), QStringLiteral("Live test pattern")), streamTestPattern),
        channel(2, Tr::pick(QStringLiteral("Ciné libre"), QStringLiteral("Open Cinema")), streamTearsOfSteel),
        channel(3, Tr::pick(QStringLiteral("Animation libre"), QStringLiteral("Open Animation")), streamBigBuckBunny),
    };
}

QList<Movie> movies()
{
    // The extension goes with the URL: "mov" for the film that is a plain file, "m3u8" for the one
    // that is a stream.
    return {
        movie({ "demo:tos", QStringLiteral("Tears of Steel"), 2012, 6.9, 1700000000, "mov",
            withEnglishVariant(QStringLiteral("asset:DemoPosterTos")), fileTearsOfSteel }),
        movie({ "demo:bbb", QStringLiteral("Big Buck Bunny"), 2008, 7.2, 1690000000, "m3u8",
            QStringLiteral("asset:DemoPosterBbb"), streamBigBuckBunny }),
    };
}

QList<Series> series()
{
    const QString rawName = QStringLiteral("Open Movies");
    Series s;
    // This id is the seriesId with "m3us:" in front; the two are written out separately and have
    // to be changed together.
    s.id = QStringLiteral("m3us:demo-open-movies");
    s.seriesId = QStringLiteral("demo-open-movies");
    // Only the cleaned name is used here; unlike for channels and films, the badges are not taken
    // over.
    s.name = TextTools::cleanTitle(rawName).name;
    s.rawName = rawName;
    s.year = 2008;
    s.cover = withEnglishVariant(QStringLiteral("asset:DemoPosterOpen"));
    s.plot = Tr::pick(
        QStringLiteral("Les films d'animation et de science-fiction libres de la Blender Foundation, réunis en "
                       "une série de démonstration."),
        QStringLiteral("The Blender Foundation's open animated and science fiction films, gathered into a demo "
                       "series."));
    s.genre = QStringLiteral("Animation");
    s.rating = 7.0;
    s.categoryId = seriesCategoryId;
    // The episodes reuse the streams of the channels and films. Their lengths in seconds, 596 and
    // 734, are the same as those in movieInfo().
    s.episodes = QList<Episode> {
        episode(1, QStringLiteral("Big Buck Bunny"),
            Tr::pick(QStringLiteral("Un lapin géant face à trois rongeurs farceurs."),
                QStringLiteral("A giant rabbit faces three prankster rodents.")),
            QStringLiteral("asset:DemoBackdropBbb"), 596, streamBigBuckBunny),
        episode(2, QStringLiteral("Tears of Steel"),
            Tr::pick(QStringLiteral("Amsterdam, des robots et une histoire d'amour à réparer."),
                QStringLiteral("Amsterdam, robots and a love story to mend.")),
            QStringLiteral("asset:DemoBackdropTos"), 734, streamTearsOfSteel),
    };
    return { s };
}

// One category for each kind of item. An item given another categoryId would need a matching
// category added here.
M3UCatalog catalog()
{
    M3UCatalog c;
    c.liveCategories
        = { Category::make(liveCategoryId, Tr::pick(QStringLiteral("Démo · Direct"), QStringLiteral("Demo · Live"))) };
    c.live = channels();
    c.vodCategories = { Category::make(
        movieCategoryId, Tr::pick(QStringLiteral("Démo · Films libres"), QStringLiteral("Demo · Open movies"))) };
    c.movies = movies();
    c.seriesCategories = { Category::make(
        seriesCategoryId, Tr::pick(QStringLiteral("Démo · Séries"), QStringLiteral("Demo · Series"))) };
    c.series = series();
    return c;
}

QList<Programme> programmes(const QString &id, const QDateTime &now)
{
    const QStringList titles = guideTitles(id);
    if (titles.isEmpty())
        return {};
    // Whole hours of UTC, whatever the local time zone.
    const qint64 secs = now.toSecsSinceEpoch();
    // Rounds down to the full hour. Division truncates towards zero, so times before the epoch are
    // shifted first: 7265 gives 7200, and -1 gives -3600, where plain division would give 0.
    const qint64 hour = (secs >= 0 ? secs / 3600 : (secs - 3599) / 3600) * 3600;
    const QString desc = Tr::pick(QStringLiteral("Programme de démonstration."), QStringLiteral("Demo program."));
    QList<Programme> out;
    // From the hour before the current one to four hours after it: with hour = 7200 the programmes
    // run without gaps from 3600 to 25200, and k = 0 is the one on air at `now`.
    for (int k = -1; k <= 4; ++k) {
        const qint64 start = hour + k * 3600;
        // Adding 3 keeps the index from going negative at k = -1. The indexes run 2, 0, 1, 2, 0,
        // 1, so the current hour has the first title. Titles follow the distance from `now`, not
        // the clock: an hour later, the same slot has k = -1 and the third title.
        out.append(Programme { QDateTime::fromSecsSinceEpoch(start, Qt::UTC),
            QDateTime::fromSecsSinceEpoch(start + 3600, Qt::UTC), titles[(k + 3) % 3], desc, false });
    }
    return out;
}

// The year, rating and cover repeat what movies() gives for the same films, so an edit to one
// belongs in the other as well.
QHash<QString, MovieInfo> movieInfo()
{
    MovieInfo tos;
    tos.plot = Tr::pick(
        QStringLiteral("Dans un Amsterdam futuriste, un groupe de scientifiques tente de sauver le monde d'une "
                       "invasion de robots en rejouant une rupture amoureuse. Court métrage libre de la "
                       "Blender Foundation."),
        QStringLiteral("In a futuristic Amsterdam, a group of scientists tries to save the world from a robot "
                       "invasion by reliving a breakup. An open short film by the Blender Foundation."));
    tos.cast = QStringLiteral("Derek de Lint, Sergio Hasselbaink, Rogier Schippers");
    tos.director = QStringLiteral("Ian Hubert");
    tos.genre = Tr::pick(QStringLiteral("Science-fiction"), QStringLiteral("Science fiction"));
    tos.releaseDate = QStringLiteral("2012-09-26");
    tos.durationSecs = 734;
    tos.rating = 6.9;
    tos.cover = withEnglishVariant(QStringLiteral("asset:DemoPosterTos"));
    tos.backdrop = QStringLiteral("asset:DemoBackdropTos");

    // The cast is not set for this film and keeps its default.
    MovieInfo bbb;
    bbb.plot
        = Tr::pick(QStringLiteral("Un lapin géant au grand cœur décide de donner une leçon à trois rongeurs qui s'en "
                                  "prennent aux animaux de la forêt. Court métrage d'animation libre de la Blender "
                                  "Foundation."),
            QStringLiteral("A giant rabbit with a big heart decides to teach a lesson to three rodents who pick on "
                           "the forest animals. An open animated short film by the Blender Foundation."));
    bbb.director = QStringLiteral("Sacha Goedegebure");
    bbb.genre = Tr::pick(QStringLiteral("Animation, Comédie"), QStringLiteral("Animation, Comedy"));
    bbb.releaseDate = QStringLiteral("2008-05-30");
    bbb.durationSecs = 596;
    bbb.rating = 7.2;
    // No English variant, just as in movies(): this poster serves both languages.
    bbb.cover = QStringLiteral("asset:DemoPosterBbb");
    bbb.backdrop = QStringLiteral("asset:DemoBackdropBbb");

    // The keys must equal the ids in movies(), or a lookup by film id finds no details.
    return { { QStringLiteral("demo:tos"), tos }, { QStringLiteral("demo:bbb"), bbb } };
}

} // namespace Demo
