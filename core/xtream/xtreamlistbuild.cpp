/*
 * Parses the pieces of a large array reply and hands the elements of each to a builder, together
 * with a store of texts that repeat between items. A parser and its store travel as one worker,
 * lent to one task at a time from an idle list under a mutex, so neither needs a lock of its own.
 * One piece that fails to parse fails the whole run, and what was built by then is for the caller
 * to drop.
 */
#include "xtreamlistbuild.h"

#include <atomic>

namespace XtreamReaders
{

Shared::Shared(const Fallbacks &fallbacks)
    : fallbacks(fallbacks)
{
}

Shared::~Shared() = default;

std::optional<QString> Shared::repeated(const Value &value)
{
    // Past this many values a field is not one whose values repeat: its texts are not kept.
    constexpr size_t kept = 512;
    if (!value)
        return std::nullopt;
    std::string_view text;
    int64_t number = 0;
    m_key.clear();
    // The first letter keeps the types apart: the text "12" is looked up as s12, the number 12 as
    // i12. A text over 24 bytes fails the integer read too and is read afresh without being kept.
    if (value->get_string().get(text) == simdjson::SUCCESS && text.size() <= 24)
        m_key.append(1, 's').append(text);
    else if (value->get_int64().get(number) == simdjson::SUCCESS)
        m_key.append(1, 'i').append(std::to_string(number));
    else
        return Lenient::str(value);
    if (const auto found = m_texts.find(m_key); found != m_texts.end())
        return found->second;
    std::optional<QString> read = Lenient::str(value);
    if (m_texts.size() < kept)
        m_texts.emplace(m_key, read);
    return read;
}

QStringList Shared::badges(QStringList list)
{
    constexpr size_t kept = 64;
    if (list.isEmpty())
        return QStringList();
    // A linear search is enough for at most 64 lists; once these are kept, a new list is returned
    // unshared.
    for (const QStringList &known : m_badges) {
        if (known == list)
            return known;
    }
    if (m_badges.size() < kept)
        m_badges.push_back(list);
    return list;
}

std::vector<Object> topObjects(const JsonDocument &doc)
{
    std::vector<Object> objects;
    if (!doc.isArray())
        return objects;
    // The isArray() test above is what allows the unchecked access. The objects point into the
    // document, which must outlive them.
    const simdjson::dom::array array = doc.root().get_array().value_unsafe();
    objects.reserve(array.size());
    for (const JsonDocument::Element e : array) {
        Object object;
        if (e.get_object().get(object) == simdjson::SUCCESS)
            objects.push_back(object);
    }
    return objects;
}

bool Shared::firstTime(const QString &key)
{
    if (m_seen.contains(key))
        return false;
    m_seen.insert(key);
    return true;
}

bool lastPieceParses(QByteArrayView text, const std::vector<JsonPieces::Piece> &pieces, const Reading &reading)
{
    // A single piece is left to forEachPiece, since testing it here would parse it twice.
    if (pieces.size() < 2)
        return true;
    const JsonPieces::Piece piece = pieces.back();
    const QByteArrayView bytes = text.sliced(piece.begin, piece.end - piece.begin);
    JsonPieces::Parser parser;
    return (reading.lenient ? parser.parseLenient(bytes, reading.array) : parser.parse(bytes)).has_value();
}

bool forEachPiece(const QByteArray &reply, const std::vector<JsonPieces::Piece> &pieces, const Reading &reading,
    const BuildPiece &build)
{
    // One parser per worker, its buffers kept from piece to piece, all gone with the build.
    struct Worker {
        explicit Worker(const Fallbacks &fallbacks)
            : shared(fallbacks)
        {
        }
        JsonPieces::Parser parser;
        Shared shared;
    };
    // Piece positions count from after the byte order mark, so they must be applied to this view
    // and not to the reply.
    const QByteArrayView text = JsonDocument::withoutByteOrderMark(reply);
    const Fallbacks fallbacks;
    QMutex mutex;
    std::vector<std::unique_ptr<Worker>> idle;
    std::atomic<bool> failed = false;
    const auto one = [&](qsizetype i) {
        // Pieces not yet started are skipped after a failure. Relaxed order will do, as the flag
        // guards no other data.
        if (failed.load(std::memory_order_relaxed))
            return;
        std::unique_ptr<Worker> worker;
        {
            QMutexLocker lock(&mutex);
            if (!idle.empty()) {
                worker = std::move(idle.back());
                idle.pop_back();
            }
        }
        if (!worker)
            worker = std::make_unique<Worker>(fallbacks);
        const JsonPieces::Piece piece = pieces[size_t(i)];
        const QByteArrayView bytes = text.sliced(piece.begin, piece.end - piece.begin);
        // The elements live in this worker's parser and last until its next parse, so build must
        // be done with them before the worker goes back to the idle list.
        if (const auto elements
            = reading.lenient ? worker->parser.parseLenient(bytes, reading.array) : worker->parser.parse(bytes))
            build(i, *elements, worker->shared);
        else
            failed.store(true, std::memory_order_relaxed);
        QMutexLocker lock(&mutex);
        idle.push_back(std::move(worker));
    };
    if (reading.inOrder) {
        // One worker serves the whole loop, so firstTime() remembers the keys of earlier pieces.
        for (qsizetype i = 0; i < qsizetype(pieces.size()) && !failed.load(); ++i)
            one(i);
    } else {
        Parallel::forEachChunk(qsizetype(pieces.size()), one);
    }
    return !failed.load();
}

} // namespace XtreamReaders
