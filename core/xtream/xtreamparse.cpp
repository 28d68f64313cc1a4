/*
 * Reads a provider's JSON replies through Qt's parser into account, catalogue, detail and guide
 * values. The top level is checked first, then small readers take one field each and give nothing
 * for a value they can't use, so a bad field seldom costs more than itself; an entry is dropped
 * only when it lacks what identifies or places it. Texts that come in several forms, such as
 * durations, trailers, guide texts and episode titles, have parsers of their own. The functions
 * keep no state between replies apart from the ICU objects, which are created once and then only
 * read or cloned.
 */
#include "xtreamparse.h"

#include "text/texttools.h"
#include "text/tr.h"
#include "json/lenient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringDecoder>
#include <QUrl>
#include <QUrlQuery>

#include <unicode/brkiter.h>
#include <unicode/regex.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace
{

using Lenient::str;

// --- JSON top level ---------------------------------------------------------------------------

// QJsonDocument skips a leading UTF-8 byte order mark, which some panels send, and reads integers
// too long for 64 bits as doubles instead of failing the reply.
QJsonArray topArray(const QByteArray &reply)
{
    const QJsonDocument doc = QJsonDocument::fromJson(reply);
    return doc.isArray() ? doc.array() : QJsonArray();
}

std::optional<QJsonObject> topObject(const QByteArray &reply)
{
    // No value tells a broken reply or another top-level type from an object that is merely empty.
    const QJsonDocument doc = QJsonDocument::fromJson(reply);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

QJsonObject objectOf(const QJsonObject &object, QStringView key)
{
    // A missing key or another type gives an empty object, so callers can read fields from it
    // without a test and simply find none.
    const QJsonValue v = object.value(key);
    return v.isObject() ? v.toObject() : QJsonObject();
}

// --- Small readers ----------------------------------------------------------------------------

// An optional sign followed by digits only; nothing else.
std::optional<qint64> parseDecimal(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // Stops an empty text as well as a lone sign.
    if (i == text.size())
        return std::nullopt;
    // toLongLong() would also take surrounding spaces, so the characters are checked first: "+12"
    // gives 12, while " 12" and "12a" give nothing.
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text[j] < u'0' || text[j] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // More digits than 64 bits can hold clear ok, which gives no value instead of a wrapped one.
    const qint64 v = text.toLongLong(&ok, 10);
    return ok ? std::optional(v) : std::nullopt;
}

std::optional<int> fitInt(std::optional<qint64> v)
{
    // A value outside the range of int counts as absent; the cast would change it silently.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<int> intOf(const QJsonObject &object, QStringView key)
{
    return fitInt(Lenient::int64(object, key));
}

std::optional<QDateTime> dateOf(const QJsonObject &object, QStringView key)
{
    const auto secs = Lenient::int64(object, key);
    // Zero and negative timestamps mean no date here, so 1970-01-01 00:00:00 itself can't be
    // expressed.
    if (!secs || *secs < 1)
        return std::nullopt;
    const QDateTime date = QDateTime::fromSecsSinceEpoch(*secs, Qt::UTC);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Space separators and the tab; line breaks are kept.
bool isWhitespace(QChar c)
{
    // The separator category covers the no-break space too. Line feeds are control characters and
    // so don't match.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimWhitespace(QStringView text)
{
    // Only the view shrinks; the result still points into the caller's text and must not outlive
    // it.
    while (!text.isEmpty() && isWhitespace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isWhitespace(text.back()))
        text.chop(1);
    return text;
}

// User-perceived characters.
qsizetype graphemeCount(QStringView text)
{
    // In printable ASCII each code unit is one character, which spares most addresses and ids the
    // trip through ICU. Control characters are left out because CR LF counts as a single one.
    const bool plain = std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u' ' && c <= u'~'; });
    if (plain)
        return text.size();
    // Creating an iterator is the costly part, so it is done once. An iterator holds its own text
    // and position, so each call works on a clone and the shared one stays untouched.
    static const std::unique_ptr<const icu::BreakIterator> prototype = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<const icu::BreakIterator>(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }();
    // Without ICU's iterator the count falls back to UTF-16 units, where an e with a combining
    // accent counts as 2, not 1.
    if (!prototype)
        return text.size();
    const std::unique_ptr<icu::BreakIterator> it(prototype->clone());
    // This constructor aliases the characters without copying them, so the text must stay alive
    // while the iterator is in use.
    const icu::UnicodeString u(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    it->setText(u);
    qsizetype count = 0;
    // first() stands at the start and each next() moves to the following boundary, so "abc" takes
    // three steps and an empty text none.
    for (it->first(); it->next() != icu::BreakIterator::DONE;)
        ++count;
    return count;
}

bool looksLikeImage(QStringView trimmed)
{
    return trimmed.startsWith(u"http") && graphemeCount(trimmed) > 10;
}

// str() already trims what validImage() trims, so the text is kept without a copy.
std::optional<QString> imageOf(const QJsonObject &object, QStringView key)
{
    auto text = str(object, key);
    return text && looksLikeImage(*text) ? text : std::nullopt;
}

// Decimal comma accepted; a 0-100 scale becomes 0-10.
std::optional<double> rating(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString s = *text;
    s.replace(u',', u'.');
    const auto value = Lenient::parseDouble(s);
    // Zero, a negative number and infinity are all treated as no rating, so 0 never shows up as a
    // score.
    if (!value || !std::isfinite(*value) || *value <= 0)
        return std::nullopt;
    // Exactly 10 is still on the ten-point scale and stays as it is; "85" becomes 8.5 and "7,5" is
    // already 7.5.
    return *value > 10 ? *value / 10 : *value;
}

std::optional<double> ratingOf(const QJsonObject &object, QStringView key)
{
    return rating(str(object, key));
}

std::optional<int> yearInRange(std::optional<qint64> v)
{
    // Both ends are included. The test also makes the narrowing cast below lossless.
    if (!v || *v < 1900 || *v > 2100)
        return std::nullopt;
    return static_cast<int>(*v);
}

// The first four characters as a year from 1900 to 2100 ("2019-05-01" -> 2019).
std::optional<int> yearOfText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // first() must not be asked for more than the text holds, hence the minimum. A shorter text
    // such as "19" is read but falls out of range, and "May 2019" fails on its letters.
    return yearInRange(parseDecimal(QStringView(*text).first(std::min<qsizetype>(4, text->size()))));
}

template <typename T> std::optional<T> orElse(std::optional<T> first, const std::optional<T> &second)
{
    // Both values are worked out before the call, so this suits a second one that is already at
    // hand.
    return first ? first : second;
}

// The reading of the first key that gives a value; later keys are not read once one does.
template <typename Read>
auto firstOf(const QJsonObject &object, std::initializer_list<QStringView> keys, Read read)
    -> decltype(read(object, QStringView()))
{
    for (const QStringView key : keys) {
        if (auto value = read(object, key))
            return value;
    }
    return std::nullopt;
}

std::optional<QString> textOf(const QJsonObject &object, QStringView key)
{
    // Gives firstOf a single function to call, with the same signature as imageOf.
    return str(object, key);
}

// --- Guide texts --------------------------------------------------------------------------------

bool isBase64Letter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
}

// Standard padded base64; characters outside the alphabet are skipped.
std::optional<QByteArray> decodeBase64(QStringView text)
{
    QByteArray kept;
    kept.reserve(text.size());
    qsizetype padding = 0;
    for (const QChar c : text) {
        if (isBase64Letter(c.unicode())) {
            // Padding may only end the text, so a letter after an equals sign means it is not
            // base64.
            if (padding > 0)
                return std::nullopt;
            kept.append(char(c.unicode()));
        } else if (c == u'=') {
            ++padding;
            kept.append('=');
        }
    }
    // Refuses a text without any letter, too much padding or an incomplete group of four. This is
    // what sends many plain titles back unchanged: "Le film" keeps 6 letters once the space is
    // skipped, and 6 is not a multiple of 4.
    if (kept.size() == padding || padding > 2 || kept.size() % 4 != 0)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(kept, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

bool hasStrayControl(QStringView text)
{
    // Tabs and line breaks are ordinary in a guide text; another control character suggests that
    // the bytes were never meant as text.
    return std::any_of(text.begin(), text.end(),
        [](QChar c) { return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r'; });
}

// Guide texts usually come base64-encoded, but some panels send them plain. A plain title may also
// be valid base64 («Film»); its decoding then holds control characters, and the text is kept as sent.
QString guideText(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QString();
    const auto bytes = decodeBase64(*text);
    if (!bytes)
        return *text;
    // Stateless makes a sequence cut off at the end an error, where a stateful decoder would hold
    // it back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on conversion to QString, so hasError() means something only after this
    // line.
    const QString decoded = utf8.decode(*bytes);
    // "Film" decodes to the bytes 16 29 66 in hexadecimal. That is valid UTF-8, but 16 is a
    // control character, so "Film" is returned as it came.
    if (utf8.hasError() || hasStrayControl(decoded))
        return *text;
    return decoded;
}

// --- Entries ------------------------------------------------------------------------------------

// Fallback texts, read once per reply so that a whole list speaks one language.
struct Fallbacks {
    QString untitledChannel = T(QStringLiteral("Sans nom"), QStringLiteral("Untitled"));
    QString untitled = T(QStringLiteral("Sans titre"), QStringLiteral("Untitled"));
    // The trailing space belongs to the text, since the episode's position is appended directly to
    // it.
    QString episode = T(QStringLiteral("Épisode "), QStringLiteral("Episode "));
};

QString rawTitle(const QJsonObject &o, const Fallbacks &fallbacks)
{
    return firstOf(o, { u"name", u"title" }, textOf).value_or(fallbacks.untitled);
}

int archiveDays(const QJsonObject &o)
{
    // The flag decides whether there is an archive and the duration only how long it is, so a
    // flagged channel has at least 1 day even when the duration is missing or 0.
    if (!Lenient::flag(o, u"tv_archive"))
        return 0;
    const auto duration = Lenient::int64(o, u"tv_archive_duration");
    if (!duration || *duration < 2)
        return 1;
    return static_cast<int>(std::min<qint64>(*duration, std::numeric_limits<int>::max()));
}

std::optional<LiveChannel> liveChannel(const QJsonObject &o, const Fallbacks &fallbacks)
{
    auto streamId = str(o, u"stream_id");
    if (!streamId)
        return std::nullopt;
    LiveChannel c;
    // The prefixed id is built before the provider's id is moved from on the next line; swapping
    // the two would read an emptied string.
    c.id = QStringLiteral("live:") + *streamId;
    c.streamId = std::move(streamId);
    c.rawName = str(o, u"name").value_or(fallbacks.untitledChannel);
    auto clean = TextTools::cleanChannel(c.rawName);
    c.name = std::move(clean.name);
    c.badges = std::move(clean.badges);
    c.logo = imageOf(o, u"stream_icon");
    c.categoryId = str(o, u"category_id").value_or(QString());
    c.tvgId = str(o, u"epg_channel_id");
    c.num = intOf(o, u"num").value_or(0);
    c.archiveDays = archiveDays(o);
    return c;
}

std::optional<Movie> movie(const QJsonObject &o, const Fallbacks &fallbacks)
{
    auto streamId = str(o, u"stream_id");
    if (!streamId)
        return std::nullopt;
    Movie m;
    m.id = QStringLiteral("vod:") + *streamId;
    m.streamId = std::move(streamId);
    // rawName keeps the title as received, and the cleaned name, the badges and possibly the year
    // are all derived from it.
    m.rawName = rawTitle(o, fallbacks);
    auto clean = TextTools::cleanTitle(m.rawName);
    m.name = std::move(clean.name);
    m.badges = std::move(clean.badges);
    // A year field outside 1900 to 2100, such as 0, counts as missing and lets the title's year
    // through.
    m.year = orElse(yearInRange(Lenient::int64(o, u"year")), clean.year);
    m.poster = firstOf(o, { u"stream_icon", u"cover" }, imageOf);
    m.rating = ratingOf(o, u"rating");
    m.added = dateOf(o, u"added");
    m.ext = str(o, u"container_extension").value_or(QStringLiteral("mp4"));
    m.categoryId = str(o, u"category_id").value_or(QString());
    return m;
}

std::optional<Series> oneSeries(const QJsonObject &o, const Fallbacks &fallbacks)
{
    auto seriesId = str(o, u"series_id");
    if (!seriesId)
        return std::nullopt;
    Series s;
    s.id = QStringLiteral("ser:") + *seriesId;
    s.seriesId = std::move(*seriesId);
    s.rawName = rawTitle(o, fallbacks);
    auto clean = TextTools::cleanTitle(s.rawName);
    s.name = std::move(clean.name);
    // Only the first date text present is read, even when it gives no year.
    s.year = orElse(yearOfText(firstOf(o, { u"releaseDate", u"release_date", u"year" }, textOf)), clean.year);
    s.cover = imageOf(o, u"cover");
    s.plot = str(o, u"plot");
    s.genre = str(o, u"genre");
    s.rating = ratingOf(o, u"rating");
    s.categoryId = str(o, u"category_id").value_or(QString());
    s.lastModified = dateOf(o, u"last_modified");
    return s;
}

// Used as is when present, 0 included; else read from the "duration" text.
std::optional<int> durationOf(const QJsonObject &o)
{
    // Testing the optional and not the number is what lets a duration of 0 through without reading
    // the text.
    if (const auto secs = intOf(o, u"duration_secs"))
        return secs;
    const auto text = str(o, u"duration");
    // "01:30:00" gives 5400. A duration too long for int is dropped.
    return text ? fitInt(XtreamParse::parseDuration(*text)) : std::nullopt;
}

// Episode lists by season, filled from the "episodes" value in either of its shapes.
class SeasonBuilder
{
public:
    explicit SeasonBuilder(const Fallbacks &fallbacks)
        : m_fallbacks(fallbacks)
    {
    }

    void addAll(const QJsonValue &episodes)
    {
        // Any other type, a missing value included, adds nothing.
        if (episodes.isObject())
            addKeyed(episodes.toObject());
        else if (episodes.isArray())
            addListed(episodes.toArray());
    }

    // Each season by ascending number (stable), the first episode of a number kept.
    std::map<int, QList<Episode>> take()
    {
        for (auto &[season, list] : m_seasons) {
            // The stable sort puts equal numbers side by side, as unique() needs, and keeps them
            // in the order they came: 2, 1, 2 becomes 1, 2, 2, and the later 2 is dropped.
            std::stable_sort(
                list.begin(), list.end(), [](const Episode &a, const Episode &b) { return a.number < b.number; });
            const auto last = std::unique(
                list.begin(), list.end(), [](const Episode &a, const Episode &b) { return a.number == b.number; });
            list.erase(last, list.end());
        }
        // The map is moved out, so this is meant to be called once, after everything has been
        // added.
        return std::move(m_seasons);
    }

private:
    // {"1": [...], "02": [...]}: the key is the season when the episode names none.
    void addKeyed(const QJsonObject &bySeason)
    {
        for (auto it = bySeason.begin(); it != bySeason.end(); ++it) {
            // "02" and "2" both lead to season 2. A key that is not a decimal number is skipped
            // along with its episodes, even if these name a season themselves.
            const auto season = fitInt(parseDecimal(it.key()));
            if (season && it.value().isArray())
                addArray(it.value().toArray(), *season);
        }
    }

    // [[...], [...]] gives seasons 1, 2, ...; a flat list of episodes is season 1.
    void addListed(const QJsonArray &list)
    {
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QJsonValue v = list.at(i);
            // The season follows the place in the outer array, so an empty or unusable element
            // still uses up its number. The minimum keeps the cast to int in range.
            if (v.isArray())
                addArray(v.toArray(), int(std::min<qsizetype>(i + 1, std::numeric_limits<int>::max())));
            else if (v.isObject())
                add(v.toObject(), 1, i);
        }
    }

    void addArray(const QJsonArray &list, int fallbackSeason)
    {
        for (qsizetype i = 0; i < list.size(); ++i) {
            const QJsonValue v = list.at(i);
            if (v.isObject())
                add(v.toObject(), fallbackSeason, i);
        }
    }

    void add(const QJsonObject &o, int fallbackSeason, qsizetype index)
    {
        auto episodeId = str(o, u"id");
        // An episode without an id is dropped, but it keeps its place in the count: the ones after
        // it don't move up.
        if (!episodeId)
            return;
        // When there is no info object this one is empty, and the plot, image and duration below
        // are simply absent.
        const QJsonObject info = objectOf(o, u"info");
        // Counted from 1 within the array being read. It serves as both the number in a fallback
        // title and the episode number when the reply gives none.
        const int position = int(std::min<qsizetype>(index + 1, std::numeric_limits<int>::max()));
        Episode e;
        e.id = QStringLiteral("ep:") + *episodeId;
        e.episodeId = std::move(*episodeId);
        e.title = XtreamParse::cleanEpisodeTitle(
            str(o, u"title").value_or(m_fallbacks.episode + QString::number(position)));
        // The episode's own season wins over the key or array it was found under, so one listed
        // under "1" that says season 2 is filed in season 2.
        e.season = intOf(o, u"season").value_or(fallbackSeason);
        e.number = intOf(o, u"episode_num").value_or(position);
        e.ext = str(o, u"container_extension").value_or(QStringLiteral("mkv"));
        e.plot = firstOf(info, { u"plot", u"description" }, textOf);
        e.image = firstOf(info, { u"movie_image", u"cover_big" }, imageOf);
        e.durationSecs = durationOf(info);
        m_seasons[e.season].append(std::move(e));
    }

    // Held by reference, so the texts must outlive the builder.
    const Fallbacks &m_fallbacks;
    std::map<int, QList<Episode>> m_seasons;
};

std::optional<Programme> programme(const QJsonObject &o)
{
    const auto start = Lenient::int64(o, u"start_timestamp");
    const auto stop = Lenient::int64(o, u"stop_timestamp");
    // A programme needs both ends and a positive length; equal times are refused too.
    if (!start || !stop || *start >= *stop)
        return std::nullopt;
    Programme p;
    p.start = QDateTime::fromSecsSinceEpoch(*start, Qt::UTC);
    p.stop = QDateTime::fromSecsSinceEpoch(*stop, Qt::UTC);
    // Trimming comes after decoding, since spaces and line breaks at the ends may be inside the
    // encoded text.
    p.title = Lenient::trimmedWithLineBreaks(guideText(str(o, u"title"))).toString();
    // A programme without a title is of no use in the guide and is skipped, whereas an empty
    // description is only left unset.
    if (p.title.isEmpty() || !p.start.isValid() || !p.stop.isValid())
        return std::nullopt;
    const QString desc = Lenient::trimmedWithLineBreaks(guideText(str(o, u"description"))).toString();
    if (!desc.isEmpty())
        p.desc = desc;
    p.hasArchive = Lenient::flag(o, u"has_archive");
    return p;
}

// One entry per object element of a top-level array, in reply order; unusable entries skipped.
template <typename T, typename Make> QList<T> listOf(const QByteArray &reply, Make make)
{
    const QJsonArray array = topArray(reply);
    // Created once here and passed to each make call, so the language can't change halfway through
    // a list.
    const Fallbacks fallbacks;
    QList<T> out;
    out.reserve(array.size());
    for (const QJsonValue v : array) {
        if (!v.isObject())
            continue;
        if (auto item = make(v.toObject(), fallbacks))
            out.append(std::move(*item));
    }
    return out;
}

std::optional<QString> trailerOf(const QJsonObject &info)
{
    // The first key that holds a text is the one used. If no id can be found in it, the other key
    // is not tried.
    const auto text = firstOf(info, { u"youtube_trailer", u"trailer" }, textOf);
    return text ? XtreamParse::youtubeId(*text) : std::nullopt;
}

const icu::RegexPattern &episodeMarker()
{
    // Compiled on first use and shared from then on; what changes during a search is kept in the
    // matcher made for each call. The pattern takes "S01E05" as well as "s1 e12".
    static const std::unique_ptr<icu::RegexPattern> pattern = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<icu::RegexPattern>(
            icu::RegexPattern::compile(icu::UnicodeString(u"[Ss]\\d{1,2}\\s?[Ee]\\d{1,3}"), 0, status));
    }();
    return *pattern;
}

// End index (UTF-16) of the first season-episode marker, or -1.
qsizetype markerEnd(QStringView text)
{
    // Both the alias and the matcher refer to text they don't own, so u has to be declared before
    // the matcher and outlive it.
    const icu::UnicodeString u(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(episodeMarker().matcher(u, status));
    // The status is tested first because there may be no matcher to call after a failure.
    if (U_FAILURE(status) || !matcher->find())
        return -1;
    // ICU counts in UTF-16 units as QStringView does, so the index can be used for slicing without
    // conversion.
    const int32_t end = matcher->end(status);
    return U_SUCCESS(status) ? end : -1;
}

bool isTitleJoiner(QChar c)
{
    return c == u' ' || c == u'-' || c == u'\u2013' || c == u':' || c == u'\u00B7' || c == u'|';
}

} // namespace

namespace XtreamParse
{

Result<AccountInfo> account(const QByteArray &reply)
{
    const auto root = topObject(reply);
    // Only user_info is required. Anything missing inside it leaves its own field unset or at the
    // reader's default, and the reply is still accepted.
    if (!root || !root->value(u"user_info").isObject())
        return NuvoError::unexpectedResponse();
    const QJsonObject user = root->value(u"user_info").toObject();
    AccountInfo info;
    info.authenticated = Lenient::flag(user, u"auth");
    info.status = str(user, u"status");
    info.expiry = dateOf(user, u"exp_date");
    info.isTrial = Lenient::flag(user, u"is_trial");
    info.maxConnections = intOf(user, u"max_connections");
    info.activeConnections = intOf(user, u"active_cons");
    // toArray() gives an empty array for a missing value or another type, so the loop needs no
    // test before it.
    for (const QJsonValue format : user.value(u"allowed_output_formats").toArray()) {
        if (format.isString())
            info.allowedFormats.append(format.toString());
    }
    const QJsonValue server = root->value(u"server_info");
    if (server.isObject())
        info.serverTimeZone = str(server.toObject(), u"timezone");
    return info;
}

QList<Category> categories(const QByteArray &reply)
{
    QSet<QString> seen;
    return listOf<Category>(reply, [&seen](const QJsonObject &o, const auto &) -> std::optional<Category> {
        auto id = str(o, u"category_id");
        const auto rawName = str(o, u"category_name");
        if (!id || !rawName || seen.contains(*id))
            return std::nullopt;
        // An id is recorded only when its entry is kept, so an entry without a name doesn't block
        // a later one that has both.
        seen.insert(*id);
        return Category::make(*id, *rawName);
    });
}

QList<LiveChannel> liveStreams(const QByteArray &reply)
{
    return listOf<LiveChannel>(reply, liveChannel);
}

QList<Movie> vodStreams(const QByteArray &reply)
{
    return listOf<Movie>(reply, movie);
}

QList<Series> series(const QByteArray &reply)
{
    return listOf<Series>(reply, oneSeries);
}

std::optional<MovieInfo> vodInfo(const QByteArray &reply)
{
    const auto root = topObject(reply);
    // Without an info object there is nothing to show, so the result is absent and not a MovieInfo
    // with empty fields.
    if (!root || !root->value(u"info").isObject())
        return std::nullopt;
    const QJsonObject o = root->value(u"info").toObject();
    MovieInfo info;
    info.plot = firstOf(o, { u"plot", u"description" }, textOf);
    info.cast = firstOf(o, { u"cast", u"actors" }, textOf);
    info.director = str(o, u"director");
    info.genre = str(o, u"genre");
    info.releaseDate = firstOf(o, { u"releasedate", u"release_date" }, textOf);
    info.durationSecs = durationOf(o);
    info.rating = ratingOf(o, u"rating");
    info.cover = firstOf(o, { u"movie_image", u"cover_big" }, imageOf);
    info.backdrop = Lenient::firstURL(o, u"backdrop_path");
    info.trailer = trailerOf(o);
    return info;
}

SeriesDetails seriesInfo(const QByteArray &reply)
{
    // Unlike vodInfo this gives a result for every reply: one that can't be read acts as an empty
    // object and yields no seasons and no details.
    const QJsonObject root = topObject(reply).value_or(QJsonObject());
    const Fallbacks fallbacks;
    SeasonBuilder builder(fallbacks);
    builder.addAll(root.value(u"episodes"));
    const QJsonObject info = objectOf(root, u"info");
    SeriesDetails details;
    // Must follow addAll(), as it sorts and hands over what was gathered there.
    details.seasons = builder.take();
    details.plot = str(info, u"plot");
    details.cover = imageOf(info, u"cover");
    details.backdrop = Lenient::firstURL(info, u"backdrop_path");
    details.genre = str(info, u"genre");
    details.rating = ratingOf(info, u"rating");
    details.year = yearOfText(firstOf(info, { u"releaseDate", u"release_date" }, textOf));
    details.cast = str(info, u"cast");
    details.director = str(info, u"director");
    return details;
}

QList<Programme> epgListings(const QByteArray &reply)
{
    const auto root = topObject(reply);
    if (!root || !root->value(u"epg_listings").isArray())
        return {};
    QList<Programme> out;
    for (const QJsonValue v : root->value(u"epg_listings").toArray()) {
        if (!v.isObject())
            continue;
        if (auto p = programme(v.toObject()))
            out.append(std::move(*p));
    }
    // Stable, so among programmes with the same start the one that came first in the reply stays
    // in front and is the one kept below. Programmes that overlap but start at different times are
    // both kept.
    std::stable_sort(out.begin(), out.end(), [](const Programme &a, const Programme &b) { return a.start < b.start; });
    const auto last = std::unique(
        out.begin(), out.end(), [](const Programme &a, const Programme &b) { return a.start == b.start; });
    out.erase(last, out.end());
    return out;
}

std::optional<QString> validImage(QStringView text)
{
    const QStringView trimmed = Lenient::trimmedWithLineBreaks(text);
    // The trimmed text is returned, so surrounding blanks in the input don't reach the stored
    // address.
    return looksLikeImage(trimmed) ? std::optional(trimmed.toString()) : std::nullopt;
}

std::optional<qint64> parseDuration(QStringView text)
{
    const QStringView s = trimWhitespace(text);
    if (s.contains(u':')) {
        std::optional<qint64> total;
        // Each part multiplies the total so far by 60: "1:02:03" goes 1, then 62, then 3723
        // seconds. Parts that are empty or not a number are passed over without multiplying, so
        // "1:xx:30" reads as 1:30, or 90 seconds.
        for (const QStringView piece : s.split(u':', Qt::SkipEmptyParts)) {
            const auto value = parseDecimal(piece);
            if (!value)
                continue;
            qint64 next = 0;
            // The builtins return true on overflow and store their result in next. The
            // multiplication has to run first, and the || guarantees that it does.
            if (__builtin_mul_overflow(total.value_or(0), 60, &next) || __builtin_add_overflow(next, *value, &next))
                return std::nullopt;
            total = next;
        }
        // A total of zero or less, as from "00:00:00", counts as no duration.
        return total && *total >= 1 ? total : std::nullopt;
    }
    qsizetype digits = 0;
    while (digits < s.size() && s[digits] >= u'0' && s[digits] <= u'9')
        ++digits;
    // Only the leading digits are read, so "90 min" gives 90. A text that starts with a letter or
    // a sign has none and gives nothing.
    const auto value = parseDecimal(s.first(digits));
    if (!value || *value <= 0)
        return std::nullopt;
    // A bare number is taken as minutes below 400 and as seconds from there on: "90" becomes 5400
    // and "5400" stays 5400. Writing "min" settles it for larger numbers, so "450 min" becomes
    // 27000.
    if (*value >= 400 && !s.toString().toLower().contains(u"min"))
        return value;
    qint64 secs = 0;
    if (__builtin_mul_overflow(*value, 60, &secs))
        return std::nullopt;
    return secs;
}

std::optional<QString> youtubeId(QStringView text)
{
    const QStringView s = trimWhitespace(text);
    // Eleven characters with no slash or equals sign are taken as a bare id; these two would point
    // to an address or a query.
    if (graphemeCount(s) == 11 && !s.contains(u'/') && !s.contains(u'='))
        return s.toString();
    // Strict mode makes malformed text invalid, where the tolerant default would try to repair it.
    const QUrl url(s.toString(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QUrlQuery query(url);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name == u"v") {
            if (graphemeCount(value) == 11)
                return value;
            // Only the first v counts. If its length is wrong the search goes on in the path and
            // does not end with no result.
            break;
        }
    }
    // Covers addresses that carry the id as their last path segment, as in /embed/ followed by the
    // id. Empty segments are skipped, so a trailing slash does no harm.
    const QStringList pieces = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    if (!pieces.isEmpty() && graphemeCount(pieces.last()) == 11)
        return pieces.last();
    return std::nullopt;
}

QString cleanEpisodeTitle(QStringView text)
{
    const QStringView trimmed = trimWhitespace(text);
    const qsizetype end = markerEnd(trimmed);
    // Without a season and episode marker the title is only trimmed, and its dashes and colons
    // stay.
    if (end < 0)
        return trimmed.toString();
    // Everything up to the end of the first marker goes: "Show - S01E02 - Pilot" leaves " -
    // Pilot", and the loops below strip that to "Pilot".
    QStringView rest = trimmed.sliced(end);
    while (!rest.isEmpty() && isTitleJoiner(rest.front()))
        rest = rest.sliced(1);
    while (!rest.isEmpty() && isTitleJoiner(rest.back()))
        rest.chop(1);
    // When nothing follows the marker, as in "Show S01E02", the whole trimmed title is kept so
    // that the episode is not left without one.
    return (rest.isEmpty() ? trimmed : rest).toString();
}

} // namespace XtreamParse
