#pragma once

#include "common/parallel.h"
#include "text/tr.h"
#include "json/jsonfields.h"
#include "json/jsonpieces.h"
#include "json/lenient.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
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

// What the items built by one worker during one list build share: the fallback texts, and one
// string (or list) per value that repeats from item to item, instead of a copy in every item.
class Shared
{
public:
    explicit Shared(const Fallbacks &fallbacks);
    Shared(const Shared &) = delete;
    Shared &operator=(const Shared &) = delete;
    ~Shared();

    const Fallbacks fallbacks;

    // Lenient::str for fields whose few values repeat (extensions, category ids); the same value as
    // written, type included, gives the same string.
    [[nodiscard]] std::optional<QString> repeated(const Value &value);
    // Equal badge lists share one list.
    [[nodiscard]] QStringList badges(QStringList list);

private:
    std::string m_key;
    std::unordered_map<std::string, std::optional<QString>> m_texts;
    std::vector<QStringList> m_badges;
};

// Items built in parallel from the objects of a top-level array, chunkItems objects per task, and
// joined in reply order; elements that are not objects or give no item are skipped. The result does
// not depend on the chunk size. Fewer objects than two chunks are built on the calling thread.
// A reply larger than pieceBytes (when not 0) is parsed a piece at a time on the pool instead, the
// items of each piece built as soon as it is parsed; a reply whose pieces do not all parse goes the
// whole-document way, so that what it gives never depends on the pieces.
template <typename Item> using Make = std::function<std::optional<Item>(const Object &, Shared &)>;
inline constexpr qsizetype defaultChunkItems = 2048;
inline constexpr qsizetype defaultPieceBytes = 256 * 1024;

// The objects of the top-level array, in order (none when the reply is not a JSON array).
[[nodiscard]] std::vector<Object> topObjects(const JsonDocument &doc);

using BuildPiece = std::function<void(qsizetype piece, simdjson::dom::array elements, Shared &shared)>;
// The pieces of a large reply's top-level array (none for a reply read whole).
[[nodiscard]] std::vector<JsonPieces::Piece> piecesOf(const QByteArray &reply, qsizetype pieceBytes);
// Parses every piece on the pool and builds each; false once a piece fails to parse.
[[nodiscard]] bool forEachPiece(
    const QByteArray &reply, const std::vector<JsonPieces::Piece> &pieces, const BuildPiece &build);

// Lists of the pieces joined in reply order as they come, each piece's list released once joined.
template <typename Item> class OrderedJoin
{
    // A list of relocatable items grows in place (realloc), without a second copy.
    static_assert(std::is_nothrow_move_constructible_v<Item>, "pieces' lists are moved, not copied");

public:
    // offset: where the pieces' text starts in the reply, for progress.
    OrderedJoin(const std::vector<JsonPieces::Piece> &pieces, qsizetype offset, const JsonPieces::Progress *progress)
        : m_pieces(pieces)
        , m_offset(offset)
        , m_progress(progress)
        , m_ready(pieces.size())
    {
    }

    void add(qsizetype piece, QList<Item> &&items)
    {
        QMutexLocker lock(&m_mutex);
        m_ready[size_t(piece)] = std::move(items);
        while (m_next < m_ready.size() && m_ready[m_next]) {
            QList<Item> &next = *m_ready[m_next];
            const JsonPieces::Piece &bytes = m_pieces[m_next];
            m_joinedBytes += bytes.end - bytes.begin;
            reserveFor(next.size());
            m_out.append(std::move(next));
            m_ready[m_next].reset();
            ++m_next;
            if (m_progress && *m_progress)
                (*m_progress)(m_offset + bytes.end);
        }
    }

    [[nodiscard]] QList<Item> take() { return std::move(m_out); }

private:
    // Room for the whole list as estimated from what came so far: pages reserved and never written
    // cost no memory, where growing by steps would copy.
    void reserveFor(qsizetype more)
    {
        if (m_out.capacity() - m_out.size() >= more)
            return;
        const qsizetype allBytes = m_pieces.back().end - m_pieces.front().begin;
        const double perByte = double(m_out.size() + more) / double(std::max<qsizetype>(1, m_joinedBytes));
        m_out.reserve(std::max(m_out.size() + more, qsizetype(perByte * double(allBytes) * 1.1) + 16));
    }

    const std::vector<JsonPieces::Piece> &m_pieces;
    const qsizetype m_offset;
    const JsonPieces::Progress *const m_progress;
    QMutex m_mutex;
    std::vector<std::optional<QList<Item>>> m_ready;
    size_t m_next = 0;
    qsizetype m_joinedBytes = 0;
    QList<Item> m_out;
};

template <typename Item>
std::optional<QList<Item>> listOfPieces(
    const QByteArray &reply, const Make<Item> &make, qsizetype pieceBytes, const JsonPieces::Progress *progress)
{
    const std::vector<JsonPieces::Piece> pieces = piecesOf(reply, pieceBytes);
    if (pieces.empty())
        return std::nullopt;
    OrderedJoin<Item> join(pieces, reply.size() - JsonDocument::withoutByteOrderMark(reply).size(), progress);
    const bool parsed
        = forEachPiece(reply, pieces, [&](qsizetype piece, simdjson::dom::array elements, Shared &shared) {
              QList<Item> items;
              items.reserve(qsizetype(elements.size()));
              for (const JsonDocument::Element e : elements) {
                  Object object;
                  if (e.get_object().get(object) != simdjson::SUCCESS)
                      continue;
                  if (auto item = make(object, shared))
                      items.append(std::move(*item));
              }
              join.add(piece, std::move(items));
          });
    if (!parsed)
        return std::nullopt;
    return join.take();
}

// progress, when given, hears how far the pieces have been read.
template <typename Item>
QList<Item> listOf(const QByteArray &reply, const Make<Item> &make, qsizetype chunkItems = defaultChunkItems,
    qsizetype pieceBytes = 0, const JsonPieces::Progress *progress = nullptr)
{
    if (std::optional<QList<Item>> pieces = listOfPieces(reply, make, pieceBytes, progress))
        return std::move(*pieces);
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
        Shared shared(fallbacks);
        const qsizetype begin = chunk * per;
        const qsizetype end = std::min(count, begin + per);
        for (qsizetype i = begin; i < end; ++i) {
            if (auto item = make(objects[size_t(i)], shared)) {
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
