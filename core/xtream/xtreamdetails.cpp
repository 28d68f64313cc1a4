/*
 * Decodes the player API's replies for an account, a film, a series and a short guide. Each
 * function parses the bytes into a document, takes its top object, looks up a fixed set of keys
 * and passes the values through lenient readers into plain structs. The simdjson objects used on
 * the way refer into the document, so it has to outlive every lookup. A missing main object is an
 * error for the account and an empty optional for the film, whereas series and guide give an empty
 * result.
 */
#include "text/texttools.h"
#include "xtream/xtreamparse.h"
#include "xtream/xtreamreaders.h"

#include <algorithm>
#include <limits>
#include <map>

using namespace XtreamReaders;
using Lenient::str;

namespace
{

// value_unsafe skips the error check, so the isObject test has to come before it.
std::optional<Object> topObject(const JsonDocument &doc)
{
    if (!doc.isObject())
        return std::nullopt;
    return doc.root().get_object().value_unsafe();
}

// An absent object gives an absent member, which lets callers chain lookups and test once at the
// end.
std::optional<Object> memberObject(const std::optional<Object> &object, std::string_view key)
{
    return object ? objectOf(jsonMember(*object, key)) : std::nullopt;
}

// Episode lists by season, filled from the "episodes" value in either of its shapes.
class SeasonBuilder
{
public:
    explicit SeasonBuilder(const Fallbacks &fallbacks)
        : m_fallbacks(fallbacks)
    {
    }

    // A value that is neither an object nor an array adds nothing, leaving the seasons empty.
    void addAll(const Value &episodes)
    {
        if (const auto bySeason = objectOf(episodes))
            addKeyed(*bySeason);
        else if (const auto list = arrayOf(episodes))
            addListed(*list);
    }

    // Each season by ascending number (stable), the first episode of a number kept.
    std::map<int, QList<Episode>> take()
    {
        // std::unique drops only neighbours, so the sort must come first, and its stability
        // decides which duplicate stays. Episodes numbered 2, 1 (A), 1 (B) become 1 (A), 1 (B), 2
        // and end as 1 (A), 2.
        for (auto &[season, list] : m_seasons) {
            std::stable_sort(
                list.begin(), list.end(), [](const Episode &a, const Episode &b) { return a.number < b.number; });
            const auto last = std::unique(
                list.begin(), list.end(), [](const Episode &a, const Episode &b) { return a.number == b.number; });
            list.erase(last, list.end());
        }
        // Moves the map out, so this is the last call on a builder, after all episodes are added.
        return std::move(m_seasons);
    }

private:
    // {"1": [...], "02": [...]}: the key is the season when the episode names none. Keys are taken
    // in sorted order, a repeated key with its last value, as the reply was always read.
    void addKeyed(const Object &bySeason)
    {
        // The keys are views into the document's text, not copies.
        std::vector<std::pair<std::string_view, JsonDocument::Element>> members;
        for (const auto member : bySeason)
            members.emplace_back(member.key, member.value);
        // Keys sort as text, so "01" comes before "1". Both mean season 1, and the episodes under
        // "01" are then added first and win when numbers collide in take.
        std::stable_sort(
            members.begin(), members.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (size_t i = 0; i < members.size(); ++i) {
            // The stable sort keeps equal keys in reply order, so skipping each one followed by
            // its equal leaves the last: "1": A, "2": B, "1": C uses C and B.
            if (i + 1 < members.size() && members[i + 1].first == members[i].first)
                continue;
            const auto &[key, value] = members[i];
            const auto season = fitInt(parseDecimal(QString::fromUtf8(key.data(), qsizetype(key.size()))));
            const auto list = arrayOf(value);
            // A key that gives no season drops its whole list, even if the episodes inside name
            // their own.
            if (season && list)
                addArray(*list, *season);
        }
    }

    // [[...], [...]] gives seasons 1, 2, ...; a flat list of episodes is season 1.
    void addListed(const simdjson::dom::array &list)
    {
        // Counts every element, including those that are neither array nor object, so later
        // seasons keep their place: a list, a null and a list give seasons 1 and 3.
        qsizetype i = 0;
        for (const JsonDocument::Element v : list) {
            if (const auto inner = arrayOf(v))
                addArray(*inner, int(std::min<qsizetype>(i + 1, std::numeric_limits<int>::max())));
            else if (const auto object = objectOf(v))
                add(*object, 1, i);
            ++i;
        }
    }

    void addArray(const simdjson::dom::array &list, int fallbackSeason)
    {
        // Skipped entries are counted as well, so a number taken from the position reflects the
        // place in the reply.
        qsizetype i = 0;
        for (const JsonDocument::Element v : list) {
            if (const auto object = objectOf(v))
                add(*object, fallbackSeason, i);
            ++i;
        }
    }

    // Adds one episode, filling gaps from its surroundings: `fallbackSeason` comes from the
    // enclosing list, and the zero-based `index` supplies a number and a title.
    void add(const Object &o, int fallbackSeason, qsizetype index)
    {
        // The enumerators index the key table below, so both must keep the same order: Number is 4
        // and picks "episode_num".
        enum { Id, Info, Title, Season, Number, Extension };
        static constexpr JsonFields<6>::Keys keys
            = { "id", "info", "title", "season", "episode_num", "container_extension" };
        const JsonFields<6> f(o, keys);
        auto episodeId = str(f[Id]);
        // The id is the one required field; an episode without it is dropped, while its place
        // still counts for those after it.
        if (!episodeId)
            return;
        enum { Plot, Description, Image, CoverBig, DurationSecs, Duration };
        static constexpr JsonFields<6>::Keys infoKeys
            = { "plot", "description", "movie_image", "cover_big", "duration_secs", "duration" };
        const auto infoObject = objectOf(f[Info]);
        const JsonFields<6> info(infoObject, infoKeys);
        // Index 0 becomes position 1. The limit is applied before narrowing, so a huge index
        // cannot wrap to a negative int.
        const int position = int(std::min<qsizetype>(index + 1, std::numeric_limits<int>::max()));
        Episode e;
        e.id = QStringLiteral("ep:") + *episodeId;
        // The text is moved away here, so `e.id` has to be built from it first.
        e.episodeId = std::move(*episodeId);
        e.title
            = XtreamParse::cleanEpisodeTitle(str(f[Title]).value_or(m_fallbacks.episode + QString::number(position)));
        // The episode's own season beats that of the list, so a single list can fill several
        // seasons.
        e.season = intOf(f[Season]).value_or(fallbackSeason);
        e.number = intOf(f[Number]).value_or(position);
        e.ext = str(f[Extension]).value_or(QStringLiteral("mkv"));
        if (infoObject) {
            e.plot = firstOf(textOf, info[Plot], info[Description]);
            e.image = firstOf(imageOf, info[Image], info[CoverBig]);
            e.durationSecs = durationOf(info[DurationSecs], info[Duration]);
        }
        m_seasons[e.season].append(std::move(e));
    }

    // Held by reference, so the fallbacks must outlive the builder; seriesInfo declares them
    // first.
    const Fallbacks &m_fallbacks;
    // The map keeps the seasons in ascending order; within each, episodes stay in the order added
    // until take sorts them.
    std::map<int, QList<Episode>> m_seasons;
};

std::optional<Programme> programme(const Object &o)
{
    enum { Start, Stop, Title, Description, Archive };
    static constexpr JsonFields<5>::Keys keys
        = { "start_timestamp", "stop_timestamp", "title", "description", "has_archive" };
    const JsonFields<5> f(o, keys);
    const auto start = Lenient::int64(f[Start]);
    const auto stop = Lenient::int64(f[Stop]);
    // Both times are required and the programme must have a positive length: equal start and stop
    // are refused too.
    if (!start || !stop || *start >= *stop)
        return std::nullopt;
    Programme p;
    p.start = QDateTime::fromSecsSinceEpoch(*start, Qt::UTC);
    p.stop = QDateTime::fromSecsSinceEpoch(*stop, Qt::UTC);
    p.title = Lenient::trimmedWithLineBreaks(guideText(str(f[Title]))).toString();
    // The times are checked again after conversion because a number of seconds may lie beyond what
    // QDateTime can hold. A title that is empty after trimming also drops the programme.
    if (p.title.isEmpty() || !p.start.isValid() || !p.stop.isValid())
        return std::nullopt;
    const QString desc = Lenient::trimmedWithLineBreaks(guideText(str(f[Description]))).toString();
    // An empty description is left unset rather than stored as empty text.
    if (!desc.isEmpty())
        p.desc = desc;
    p.hasArchive = Lenient::flag(f[Archive]);
    return p;
}

} // namespace

namespace XtreamParse
{

Result<AccountInfo> account(const QByteArray &reply)
{
    const JsonDocument doc = JsonDocument::parse(reply);
    const auto root = topObject(doc);
    const auto user = memberObject(root, "user_info");
    if (!user)
        return NuvoError::unexpectedResponse();
    enum { Auth, Status, Expiry, Trial, MaxConnections, Active, Formats };
    static constexpr JsonFields<7>::Keys keys
        = { "auth", "status", "exp_date", "is_trial", "max_connections", "active_cons", "allowed_output_formats" };
    const JsonFields<7> f(*user, keys);
    AccountInfo info;
    info.authenticated = Lenient::flag(f[Auth]);
    info.status = str(f[Status]);
    info.expiry = dateOf(f[Expiry]);
    info.isTrial = Lenient::flag(f[Trial]);
    info.maxConnections = intOf(f[MaxConnections]);
    info.activeConnections = intOf(f[Active]);
    if (const auto formats = arrayOf(f[Formats])) {
        for (const JsonDocument::Element format : *formats) {
            std::string_view text;
            // Entries that are not JSON strings are skipped without failing the reply.
            if (format.get_string().get(text) == simdjson::SUCCESS)
                info.allowedFormats.append(QString::fromUtf8(text.data(), qsizetype(text.size())));
        }
    }
    // "server_info" is optional: without it the time zone stays unset and the account is still
    // returned.
    if (const auto server = memberObject(root, "server_info"))
        info.serverTimeZone = str(jsonMember(*server, "timezone"));
    return info;
}

std::optional<MovieInfo> vodInfo(const QByteArray &reply)
{
    const JsonDocument doc = JsonDocument::parse(reply);
    const auto o = memberObject(topObject(doc), "info");
    if (!o)
        return std::nullopt;
    // Same order as the keys below: ReleaseDate is 6 and picks "releasedate", ReleaseDateSnake is
    // 7 and picks "release_date". A new field needs its entry at the same place in both lists, and
    // the array size raised.
    enum {
        Plot,
        Description,
        Cast,
        Actors,
        Director,
        Genre,
        ReleaseDate,
        ReleaseDateSnake,
        DurationSecs,
        Duration,
        Rating,
        Image,
        CoverBig,
        Backdrop,
        YoutubeTrailer,
        Trailer
    };
    static constexpr JsonFields<16>::Keys keys = { "plot", "description", "cast", "actors", "director", "genre",
        "releasedate", "release_date", "duration_secs", "duration", "rating", "movie_image", "cover_big",
        "backdrop_path", "youtube_trailer", "trailer" };
    const JsonFields<16> f(*o, keys);
    MovieInfo info;
    info.plot = firstOf(textOf, f[Plot], f[Description]);
    info.cast = firstOf(textOf, f[Cast], f[Actors]);
    info.director = str(f[Director]);
    info.genre = str(f[Genre]);
    info.releaseDate = firstOf(textOf, f[ReleaseDate], f[ReleaseDateSnake]);
    info.durationSecs = durationOf(f[DurationSecs], f[Duration]);
    info.rating = ratingOf(f[Rating]);
    info.cover = firstOf(imageOf, f[Image], f[CoverBig]);
    info.backdrop = Lenient::firstURL(f[Backdrop]);
    const auto trailer = firstOf(textOf, f[YoutubeTrailer], f[Trailer]);
    info.trailer = trailer ? youtubeId(*trailer) : std::nullopt;
    return info;
}

// Episodes and details are read independently, so a reply lacking "info" still gives its seasons,
// and one lacking "episodes" still gives its details.
SeriesDetails seriesInfo(const QByteArray &reply)
{
    const JsonDocument doc = JsonDocument::parse(reply);
    const auto root = topObject(doc);
    const Fallbacks fallbacks;
    SeasonBuilder builder(fallbacks);
    if (root)
        builder.addAll(jsonMember(*root, "episodes"));
    // The release date key is spelled "releaseDate" here, unlike the all-lowercase "releasedate"
    // in vodInfo.
    enum { Plot, Cover, Backdrop, Genre, Rating, ReleaseDate, ReleaseDateSnake, Cast, Director };
    static constexpr JsonFields<9>::Keys keys
        = { "plot", "cover", "backdrop_path", "genre", "rating", "releaseDate", "release_date", "cast", "director" };
    const JsonFields<9> info(memberObject(root, "info"), keys);
    SeriesDetails details;
    details.seasons = builder.take();
    details.plot = str(info[Plot]);
    details.cover = imageOf(info[Cover]);
    details.backdrop = Lenient::firstURL(info[Backdrop]);
    details.genre = str(info[Genre]);
    details.rating = ratingOf(info[Rating]);
    details.year = yearOfText(firstOf(textOf, info[ReleaseDate], info[ReleaseDateSnake]));
    details.cast = str(info[Cast]);
    details.director = str(info[Director]);
    return details;
}

// A missing "epg_listings" array gives the same empty list as a guide with no usable entries, so
// callers cannot tell the two apart.
QList<Programme> epgListings(const QByteArray &reply)
{
    const JsonDocument doc = JsonDocument::parse(reply);
    const auto root = topObject(doc);
    const auto listings = root ? arrayOf(jsonMember(*root, "epg_listings")) : std::nullopt;
    if (!listings)
        return {};
    QList<Programme> out;
    for (const JsonDocument::Element v : *listings) {
        if (const auto object = objectOf(v)) {
            if (auto p = programme(*object))
                out.append(std::move(*p));
        }
    }
    // Sorting by start makes equal starts neighbours for std::unique, and stability keeps the one
    // listed first: starts 200, 100 (A), 100 (B) end as 100 (A), 200. Programmes that merely
    // overlap are all kept.
    std::stable_sort(out.begin(), out.end(), [](const Programme &a, const Programme &b) { return a.start < b.start; });
    const auto last = std::unique(
        out.begin(), out.end(), [](const Programme &a, const Programme &b) { return a.start == b.start; });
    out.erase(last, out.end());
    return out;
}

} // namespace XtreamParse
