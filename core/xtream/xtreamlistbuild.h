#pragma once

#include "common/parallel.h"
#include "xtream/xtreamreaders.h"
#include "json/jsonpieces.h"

#include <QList>
#include <QMutex>
#include <QSet>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The walk over a top-level list of objects that builds a list reply's items on the thread pool.
namespace XtreamReaders
{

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
    // True the first time this worker is given the key.
    [[nodiscard]] bool firstTime(const QString &key);

private:
    QSet<QString> m_seen;
    std::string m_key;
    std::unordered_map<std::string, std::optional<QString>> m_texts;
    std::vector<QStringList> m_badges;
};

// Items built in parallel from the objects of a top-level array, chunkItems objects per task, and
// joined in reply order; elements that are not objects or give no item are skipped. The result does
// not depend on the chunk size. Fewer objects than two chunks are built on the calling thread.
// A reply larger than pieceBytes (when not 0) is parsed a piece at a time on the pool instead (in
// order on the calling thread, one worker, when inOrder), the items of each piece built as soon as
// it is parsed, and never as a whole: what it gives is what the whole reply would give, since a
// JSON array reads as its pieces read one by one.
template <typename Item> using Make = std::function<std::optional<Item>(const Object &, Shared &)>;
inline constexpr qsizetype defaultChunkItems = 2048;
inline constexpr qsizetype defaultPieceBytes = 256 * 1024;

// The objects of the top-level array, in order (none when the reply is not a JSON array).
[[nodiscard]] std::vector<Object> topObjects(const JsonDocument &doc);

using BuildPiece = std::function<void(qsizetype piece, simdjson::dom::array elements, Shared &shared)>;
// How the pieces are read: as strict JSON, or as Qt's reader takes them (array: the whole array's
// text when it is one piece).
struct Reading {
    bool lenient = false;
    QByteArrayView array;
    bool inOrder = false;
};
// Parses every piece (on the pool unless in order) and builds each; false once a piece fails to
// parse.
[[nodiscard]] bool forEachPiece(const QByteArray &reply, const std::vector<JsonPieces::Piece> &pieces,
    const Reading &reading, const BuildPiece &build);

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

// Whether the last of the pieces parses. A reply broken at its end, the likeliest broken one (a
// download cut short), is told by that piece alone, before the items of all the others are built.
[[nodiscard]] bool lastPieceParses(
    QByteArrayView text, const std::vector<JsonPieces::Piece> &pieces, const Reading &reading);

template <typename Item>
std::optional<QList<Item>> listOfPieces(const QByteArray &reply, const std::vector<JsonPieces::Piece> &pieces,
    const Make<Item> &make, const Reading &reading, const JsonPieces::Progress *progress)
{
    if (pieces.empty() || !lastPieceParses(JsonDocument::withoutByteOrderMark(reply), pieces, reading))
        return std::nullopt;
    OrderedJoin<Item> join(pieces, reply.size() - JsonDocument::withoutByteOrderMark(reply).size(), progress);
    const bool parsed
        = forEachPiece(reply, pieces, reading, [&](qsizetype piece, simdjson::dom::array elements, Shared &shared) {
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

// A large reply's list, read a piece at a time: first cut where a cut is cheap to guess, and when
// those pieces do not all parse, cut by following the array's strings and brackets, read strictly
// and then as Qt's reader takes it.
template <typename Item>
QList<Item> listOfLarge(const QByteArray &reply, const Make<Item> &make, qsizetype pieceBytes, bool inOrder,
    const JsonPieces::Progress *progress)
{
    const QByteArrayView text = JsonDocument::withoutByteOrderMark(reply);
    const qsizetype offset = reply.size() - text.size();
    const JsonPieces::Progress scanned = [&](qsizetype at) {
        if (progress && *progress)
            (*progress)(offset + at);
    };
    if (std::optional<QList<Item>> items
        = listOfPieces(reply, JsonPieces::cut(text, pieceBytes, &scanned), make, { false, {}, inOrder }, progress))
        return std::move(*items);
    const std::optional<JsonPieces::Elements> elements = JsonPieces::split(text, pieceBytes, &scanned);
    // Not an array, or not JSON: no items either way.
    if (!elements)
        return {};
    const QByteArrayView array = elements->pieces.size() == 1
        ? text.sliced(elements->open, elements->close + 1 - elements->open)
        : QByteArrayView();
    for (const bool lenient : { false, true }) {
        if (std::optional<QList<Item>> items
            = listOfPieces(reply, elements->pieces, make, { lenient, array, inOrder }, progress))
            return std::move(*items);
    }
    return {};
}

// progress, when given, hears how far the pieces have been read.
template <typename Item>
QList<Item> listOf(const QByteArray &reply, const Make<Item> &make, qsizetype chunkItems = defaultChunkItems,
    qsizetype pieceBytes = 0, const JsonPieces::Progress *progress = nullptr, bool inOrder = false)
{
    if (pieceBytes > 0 && reply.size() > pieceBytes)
        return listOfLarge(reply, make, pieceBytes, inOrder, progress);
    const JsonDocument doc = JsonDocument::parse(reply, progress);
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
