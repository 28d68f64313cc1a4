/*
 * Turns the list replies into channels, movies, series and categories. A maker per type reads the
 * wanted fields of one JSON object in a single pass and gives nothing when the provider's id is
 * missing; listOf runs it over the reply, whole or in pieces, and joins the results in reply
 * order. The makers for large lists may run on several threads at once, so they keep what they
 * share in the worker's Shared. Categories need to see earlier ids and therefore run in order with
 * a single worker.
 */
#include "xtreamlists.h"

#include "text/sharedtext.h"
#include "text/texttools.h"
#include "xtream/xtreamlistbuild.h"
#include "xtream/xtreamparse.h"

#include <limits>
#include <tuple>
#include <utility>

using namespace XtreamReaders;
using Lenient::str;

namespace
{

int archiveDays(const Value &archive, const Value &duration)
{
    // Without the flag the duration is not looked at. With it there is at least one day: a missing
    // duration, 0 or 1 gives 1, and 7 gives 7.
    if (!Lenient::flag(archive))
        return 0;
    const auto days = Lenient::int64(duration);
    if (!days || *days < 2)
        return 1;
    return static_cast<int>(std::min<qint64>(*days, std::numeric_limits<int>::max()));
}

// The prefixed id in one buffer whose tail is the provider's own id.
// The prefixed id, and the key as the tail of the id's own buffer.
std::pair<QString, QString> idWithPrefix(QStringView prefix, const QString &key)
{
    QString id;
    // Reserving the full length first lets both appends fill one buffer. With the prefix "live:"
    // and the key "42", the id is "live:42" and the tail "42" starts at position 5.
    id.reserve(prefix.size() + key.size());
    id.append(prefix).append(key);
    QString tail = SharedText::tail(id, prefix.size());
    return { std::move(id), std::move(tail) };
}

std::optional<LiveChannel> liveChannel(const Object &o, Shared &shared)
{
    // The enumerators index the fields by position, so their order must match that of the keys
    // below, and the count in JsonFields must follow when one is added.
    enum { StreamId, Name, Icon, Category, EpgId, Num, Archive, ArchiveDuration };
    static constexpr JsonFields<8>::Keys keys = { "stream_id", "name", "stream_icon", "category_id", "epg_channel_id",
        "num", "tv_archive", "tv_archive_duration" };
    const JsonFields<8> f(o, keys);
    const auto streamId = str(f[StreamId]);
    if (!streamId)
        return std::nullopt;
    LiveChannel c;
    std::tie(c.id, c.streamId) = idWithPrefix(u"live:", *streamId);
    c.rawName = str(f[Name]).value_or(shared.fallbacks.untitledChannel);
    auto clean = TextTools::cleanChannel(c.rawName);
    c.name = SharedText::within(c.rawName, std::move(clean.name));
    c.badges = shared.badges(std::move(clean.badges));
    c.logo = imageOf(f[Icon]);
    // A missing category becomes an empty string, not a dropped channel.
    c.categoryId = shared.repeated(f[Category]).value_or(QString());
    c.tvgId = str(f[EpgId]);
    c.num = intOf(f[Num]).value_or(0);
    c.archiveDays = archiveDays(f[Archive], f[ArchiveDuration]);
    return c;
}

std::optional<Movie> movie(const Object &o, Shared &shared)
{
    enum { StreamId, Name, Title, Year, Icon, Cover, Rating, Added, Extension, Category };
    static constexpr JsonFields<10>::Keys keys = { "stream_id", "name", "title", "year", "stream_icon", "cover",
        "rating", "added", "container_extension", "category_id" };
    const JsonFields<10> f(o, keys);
    const auto streamId = str(f[StreamId]);
    if (!streamId)
        return std::nullopt;
    Movie m;
    std::tie(m.id, m.streamId) = idWithPrefix(u"vod:", *streamId);
    // The name is preferred to the title, and the fallback text stands in when neither can be
    // read.
    m.rawName = firstOf(textOf, f[Name], f[Title]).value_or(shared.fallbacks.untitled);
    auto clean = TextTools::cleanTitle(m.rawName);
    m.name = SharedText::within(m.rawName, std::move(clean.name));
    m.badges = shared.badges(std::move(clean.badges));
    // The year field comes first; the year found while cleaning the title only fills in for it.
    m.year = orElse(yearInRange(Lenient::int64(f[Year])), clean.year);
    m.poster = firstOf(imageOf, f[Icon], f[Cover]);
    m.rating = ratingOf(f[Rating]);
    m.added = dateOf(f[Added]);
    // The extension is one of a few values across a whole list, hence the shared string; "mp4" is
    // assumed when there is none.
    m.ext = shared.repeated(f[Extension]).value_or(QStringLiteral("mp4"));
    m.categoryId = shared.repeated(f[Category]).value_or(QString());
    return m;
}

std::optional<Series> oneSeries(const Object &o, Shared &shared)
{
    enum { SeriesId, Name, Title, ReleaseDate, ReleaseDateSnake, Year, Cover, Plot, Genre, Rating, Category, Modified };
    static constexpr JsonFields<12>::Keys keys = { "series_id", "name", "title", "releaseDate", "release_date", "year",
        "cover", "plot", "genre", "rating", "category_id", "last_modified" };
    const JsonFields<12> f(o, keys);
    // The id is tested before the other fields are converted, so an unusable entry costs little.
    const auto seriesId = str(f[SeriesId]);
    if (!seriesId)
        return std::nullopt;
    Series s;
    std::tie(s.id, s.seriesId) = idWithPrefix(u"ser:", *seriesId);
    s.rawName = firstOf(textOf, f[Name], f[Title]).value_or(shared.fallbacks.untitled);
    auto clean = TextTools::cleanTitle(s.rawName);
    s.name = SharedText::within(s.rawName, std::move(clean.name));
    // Only the first date text present is read, even when it gives no year.
    auto dateText = firstOf(textOf, f[ReleaseDate], f[ReleaseDateSnake]);
    // The year field is consulted only when neither spelling of the release date gives a text. It
    // is read as text too, because yearOfText takes the year from a text.
    if (!dateText)
        dateText = str(f[Year]);
    s.year = orElse(yearOfText(dateText), clean.year);
    s.cover = imageOf(f[Cover]);
    s.plot = str(f[Plot]);
    s.genre = str(f[Genre]);
    s.rating = ratingOf(f[Rating]);
    s.categoryId = shared.repeated(f[Category]).value_or(QString());
    s.lastModified = dateOf(f[Modified]);
    return s;
}

QList<Category> categoryList(const QByteArray &reply, qsizetype pieceBytes, const ReadProgress *progress)
{
    // Small lists whose first entry of an id wins: built in order on this thread by one worker.
    const Make<Category> make = [](const Object &o, Shared &shared) -> std::optional<Category> {
        static constexpr JsonFields<2>::Keys keys = { "category_id", "category_name" };
        const JsonFields<2> f(o, keys);
        auto id = str(f[0]);
        const auto rawName = str(f[1]);
        // firstTime() records the id it is asked about, so it has to come last: an entry without a
        // name must not use up the id of a later, complete one.
        if (!id || !rawName || !shared.firstTime(*id))
            return std::nullopt;
        return Category::make(*id, *rawName);
    };
    // A quarter of the maximum keeps listOf's 2 * chunkItems from overflowing while being larger
    // than any real count, so a reply parsed whole makes one chunk with one Shared. The final true
    // does the same for pieces. A second attempt at the pieces starts with a new worker, so ids
    // seen in a failed one do not count.
    return listOf<Category>(reply, make, std::numeric_limits<qsizetype>::max() / 4, pieceBytes, progress, true);
}

} // namespace

namespace XtreamLists
{

QList<Category> categories(const QByteArray &reply, qsizetype pieceBytes)
{
    return categoryList(reply, pieceBytes, nullptr);
}

QList<LiveChannel> liveStreams(const QByteArray &reply, qsizetype chunkItems, qsizetype pieceBytes)
{
    // A chunkItems below 1 is taken as 1, and a reply no longer than pieceBytes is parsed whole.
    return listOf<LiveChannel>(reply, liveChannel, chunkItems, pieceBytes);
}

QList<Movie> vodStreams(const QByteArray &reply, qsizetype chunkItems, qsizetype pieceBytes)
{
    return listOf<Movie>(reply, movie, chunkItems, pieceBytes);
}

QList<Series> series(const QByteArray &reply, qsizetype chunkItems, qsizetype pieceBytes)
{
    return listOf<Series>(reply, oneSeries, chunkItems, pieceBytes);
}

} // namespace XtreamLists

namespace XtreamParse
{

QList<Category> categories(const QByteArray &reply)
{
    return categories(reply, {});
}

QList<Category> categories(const QByteArray &reply, const ReadProgress &progress)
{
    // An empty callback is passed on as null, so the readers have no progress to report.
    return categoryList(reply, defaultPieceBytes, progress ? &progress : nullptr);
}

QList<LiveChannel> liveStreams(const QByteArray &reply)
{
    // With the default sizes a reply over 256 KiB is read in pieces. A smaller one is split by
    // objects: 5000 of them make (5000 + 2047) / 2048 = 3 chunks, while fewer than 4096 stay in
    // one.
    return XtreamLists::liveStreams(reply, defaultChunkItems, defaultPieceBytes);
}

QList<Movie> vodStreams(const QByteArray &reply)
{
    return XtreamLists::vodStreams(reply, defaultChunkItems, defaultPieceBytes);
}

QList<Series> series(const QByteArray &reply)
{
    return XtreamLists::series(reply, defaultChunkItems, defaultPieceBytes);
}

QList<LiveChannel> liveStreams(const QByteArray &reply, const ReadProgress &progress)
{
    return listOf<LiveChannel>(reply, liveChannel, defaultChunkItems, defaultPieceBytes, &progress);
}

QList<Movie> vodStreams(const QByteArray &reply, const ReadProgress &progress)
{
    return listOf<Movie>(reply, movie, defaultChunkItems, defaultPieceBytes, &progress);
}

QList<Series> series(const QByteArray &reply, const ReadProgress &progress)
{
    return listOf<Series>(reply, oneSeries, defaultChunkItems, defaultPieceBytes, &progress);
}

} // namespace XtreamParse
