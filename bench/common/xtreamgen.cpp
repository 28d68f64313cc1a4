/*
 * Writes Xtream-style JSON replies straight into byte arrays, without a JSON library, so the exact
 * spelling of each field is under control. The movie reply varies its fields at random from a
 * seed, mixing quoted and bare numbers, empty values and absent keys; the live, series and
 * category replies derive theirs from the index alone. Objects in the first three open with num,
 * which BenchRun::replyObjects counts.
 */
#include "xtreamgen.h"

#include "namegen.h"

#include <random>

namespace
{

// json_encode's default form: slashes escaped, everything outside ASCII as \uXXXX.
void appendString(QByteArray &out, const QString &text)
{
    out += '"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\' || u == u'/') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20 || u > 0x7E) {
            // Six characters and the terminating zero fit, as a unit never needs more than four
            // hex digits.
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", unsigned(u));
            out += buffer;
        } else {
            out += char(u);
        }
    }
    out += '"';
}

// A number either bare or quoted, as panels mix both.
void appendNumber(QByteArray &out, const QByteArray &digits, bool quoted)
{
    if (quoted)
        out += '"' + digits + '"';
    else
        out += digits;
}

QByteArray ratingText(std::mt19937 &random)
{
    // One in six is empty, one uses a decimal comma, one is a bare integer up to 99, and the
    // remaining half are quoted with a decimal point, so a parser meets each form.
    switch (random() % 6) {
    case 0:
        return "\"\"";
    case 1:
        return "\"" + QByteArray::number(random() % 10) + "," + QByteArray::number(random() % 10) + "\"";
    case 2:
        return QByteArray::number(random() % 100);
    default:
        return "\"" + QByteArray::number(random() % 10) + "." + QByteArray::number(random() % 10) + "\"";
    }
}

void appendMovie(QByteArray &out, int index, const QString &name, std::mt19937 &random)
{
    // Ids follow the index while num counts from 1: index 0 has num 1 and stream_id 100000.
    const QByteArray id = QByteArray::number(100000 + index);
    out += "{\"num\":" + QByteArray::number(index + 1) + ",\"name\":";
    appendString(out, name);
    out += ",\"stream_type\":\"movie\",\"stream_id\":";
    appendNumber(out, id, random() % 2);
    out += ",\"stream_icon\":";
    if (random() % 10 == 0)
        out += "\"\"";
    else
        out += "\"https:\\/\\/image.tmdb.org\\/t\\/p\\/w500\\/" + QByteArray::number(random(), 36)
            + QByteArray::number(random(), 36) + ".jpg\"";
    out += ",\"rating\":" + ratingText(random);
    // Dividing 0 to 49 by 10 gives 0 to 4.9, always as a bare number, unlike rating.
    out += ",\"rating_5based\":" + QByteArray::number((random() % 50) / 10.0);
    out += ",\"added\":";
    appendNumber(out, QByteArray::number(1600000000 + random() % 100000000), random() % 2);
    out += ",\"is_adult\":\"0\",\"category_id\":";
    appendNumber(out, QByteArray::number(1 + random() % 60), random() % 3 != 0);
    out += ",\"container_extension\":\"" + QByteArray(random() % 3 ? "mkv" : "mp4") + "\"";
    out += ",\"custom_sid\":" + QByteArray(random() % 2 ? "null" : "\"\"");
    out += ",\"direct_source\":\"\"";
    // Two movies in three have no year key at all.
    if (random() % 3 == 0)
        out += ",\"year\":\"" + QByteArray::number(1950 + random() % 75) + "\"";
    out += '}';
}

} // namespace

namespace XtreamGen
{

QByteArray vodStreamsReply(int count, unsigned seed)
{
    // The names come from a generator of their own with the same seed, so a change to the draws in
    // appendMovie leaves them as they are.
    const QStringList names = NameGen::providerNames(count, seed);
    std::mt19937 random(seed);
    QByteArray out;
    out.reserve(qsizetype(count) * 320);
    out += '[';
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ',';
        appendMovie(out, i, names[i], random);
    }
    out += ']';
    return out;
}

QByteArray liveStreamsReply(int count)
{
    QByteArray out = "[";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        // The name is already escaped here, as it does not pass through appendString. The
        // QByteArray around the comma is needed because two C strings cannot be joined with +. Odd
        // indexes have an archive, and categories run from 0 to 39.
        out += QByteArray(i ? "," : "") + "{\"num\":" + n + ",\"name\":\"FR: Cha\\u00eene " + n
            + " HD\",\"stream_type\":\"live\",\"stream_id\":" + n + ",\"stream_icon\":\"http:\\/\\/logo.example\\/" + n
            + ".png\",\"epg_channel_id\":\"c" + n + ".fr\",\"added\":\"1600000000\",\"category_id\":\""
            + QByteArray::number(i % 40) + "\",\"tv_archive\":" + QByteArray::number(i % 2)
            + ",\"direct_source\":\"\",\"tv_archive_duration\":\"3\"}";
    }
    return out + "]";
}

QByteArray seriesReply(int count)
{
    QByteArray out = "[";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Only the numbers vary with the index; the other texts are the same in every object, and
        // categories run from 0 to 29.
        out += QByteArray(i ? "," : "") + "{\"num\":" + n + ",\"name\":\"EN - Show " + n + " (20"
            + QByteArray::number(i % 25) + ")\",\"series_id\":" + n + ",\"cover\":\"http:\\/\\/img.example\\/s" + n
            + ".jpg\",\"plot\":\"A plot of a few words, as panels send.\",\"cast\":\"Someone\",\"director\":\"\","
              "\"genre\":\"Drama\",\"releaseDate\":\"2019-05-01\",\"last_modified\":\"1600000000\",\"rating\":\"7.5\","
              "\"category_id\":\""
            + QByteArray::number(i % 30) + "\"}";
    }
    return out + "]";
}

QByteArray categoriesReply(int first, int count, QByteArray (*name)(int id))
{
    QByteArray out = "[";
    for (int id = first; id < first + count; ++id) {
        // The result of name(id) goes in as it is, so it must already be valid inside a JSON
        // string, with quotes and backslashes escaped. With first 5 and count 3 the ids are 5, 6
        // and 7; a count of 0 gives "[]".
        out += QByteArray(id > first ? "," : "") + "{\"category_id\":\"" + QByteArray::number(id)
            + "\",\"category_name\":\"" + name(id) + "\",\"parent_id\":0}";
    }
    return out + "]";
}

} // namespace XtreamGen
