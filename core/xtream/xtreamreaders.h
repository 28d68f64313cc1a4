#pragma once

#include "common/parallel.h"
#include "text/tr.h"
#include "json/jsonfields.h"
#include "json/lenient.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Readers shared by the Xtream reply builders: typed fields over the lenient readers, and the
// walk over a top-level list of objects.
namespace XtreamReaders
{
using Lenient::Value;
using Object = simdjson::dom::object;

// An optional sign followed by digits only; nothing else.
[[nodiscard]] std::optional<qint64> parseDecimal(QStringView text);
[[nodiscard]] std::optional<int> fitInt(std::optional<qint64> v);
[[nodiscard]] std::optional<int> intOf(const Value &value);
// Seconds since 1970, when at least 1.
[[nodiscard]] std::optional<QDateTime> dateOf(const Value &value);
// str() already trims what an image address is trimmed of, so the text is kept without a copy.
[[nodiscard]] std::optional<QString> imageOf(const Value &value);
[[nodiscard]] bool looksLikeImage(QStringView trimmed);
// Decimal comma accepted; a 0-100 scale becomes 0-10.
[[nodiscard]] std::optional<double> rating(const std::optional<QString> &text);
[[nodiscard]] std::optional<double> ratingOf(const Value &value);
[[nodiscard]] std::optional<int> yearInRange(std::optional<qint64> v);
// The first four characters as a year from 1900 to 2100 ("2019-05-01" -> 2019).
[[nodiscard]] std::optional<int> yearOfText(const std::optional<QString> &text);
// Used as is when present, 0 included; else read from the "duration" text.
[[nodiscard]] std::optional<int> durationOf(const Value &durationSecs, const Value &duration);
// Guide texts usually come base64-encoded, but some panels send them plain.
[[nodiscard]] QString guideText(const std::optional<QString> &text);

// Lenient::str for fields whose few values repeat from item to item (extensions, category ids):
// items of a list share one string per value instead of each holding its own copy.
[[nodiscard]] std::optional<QString> repeatedText(const Value &value);

// Lenient::str as one function, for firstOf.
[[nodiscard]] inline std::optional<QString> textOf(const Value &value)
{
    return Lenient::str(value);
}

[[nodiscard]] std::optional<Object> objectOf(const Value &value);
[[nodiscard]] std::optional<simdjson::dom::array> arrayOf(const Value &value);

template <typename T> std::optional<T> orElse(std::optional<T> first, const std::optional<T> &second)
{
    return first ? first : second;
}

// The reading of the first value that gives one; later values are not read once one does.
template <typename Read> auto firstOf(Read read, const Value &first, const Value &second) -> decltype(read(first))
{
    if (auto value = read(first))
        return value;
    return read(second);
}

// Fallback texts, read once per reply so that a whole list speaks one language.
struct Fallbacks {
    QString untitledChannel = Tr::pick(QStringLiteral("Sans nom"), QStringLiteral("Untitled"));
    QString untitled = Tr::pick(QStringLiteral("Sans titre"), QStringLiteral("Untitled"));
    QString episode = Tr::pick(QStringLiteral("Épisode "), QStringLiteral("Episode "));
};

// Items built in parallel from the objects of a top-level array, chunkItems objects per task, and
// joined in reply order; elements that are not objects or give no item are skipped. The result does
// not depend on the chunk size. Fewer objects than two chunks are built on the calling thread.
template <typename Item> using Make = std::function<std::optional<Item>(const Object &, const Fallbacks &)>;
inline constexpr qsizetype defaultChunkItems = 2048;

// The objects of the top-level array, in order (none when the reply is not a JSON array).
[[nodiscard]] std::vector<Object> topObjects(const JsonDocument &doc);

template <typename Item>
QList<Item> listOf(const QByteArray &reply, const Make<Item> &make, qsizetype chunkItems = defaultChunkItems)
{
    const JsonDocument doc = JsonDocument::parse(reply);
    const std::vector<Object> objects = topObjects(doc);
    const Fallbacks fallbacks;
    const qsizetype count = qsizetype(objects.size());
    chunkItems = std::max<qsizetype>(1, chunkItems);
    const qsizetype chunks = count < 2 * chunkItems ? 1 : (count + chunkItems - 1) / chunkItems;
    const qsizetype per = chunks == 1 ? count : chunkItems;
    // Items go straight to their place in one list; the places of skipped objects are closed up
    // afterwards, so no second copy of a large list is ever held.
    QList<Item> out(count);
    std::vector<char> made(static_cast<size_t>(count), 0);
    Item *const slots = out.data();
    Parallel::forEachChunk(chunks, [&](qsizetype chunk) {
        const qsizetype begin = chunk * per;
        const qsizetype end = std::min(count, begin + per);
        for (qsizetype i = begin; i < end; ++i) {
            if (auto item = make(objects[size_t(i)], fallbacks)) {
                slots[i] = std::move(*item);
                made[size_t(i)] = 1;
            }
        }
    });
    qsizetype kept = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (made[size_t(i)]) {
            if (kept != i)
                slots[kept] = std::move(slots[i]);
            ++kept;
        }
    }
    out.resize(kept);
    return out;
}

} // namespace XtreamReaders
