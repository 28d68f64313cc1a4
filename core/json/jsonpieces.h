#pragma once

#include "io/readprogress.h"
#include "json/jsondocument.h"

#include <QByteArrayView>
#include <memory>
#include <optional>
#include <vector>

// A large top-level array read a piece at a time, so that no parse tree of the whole reply is ever
// held: each piece is a run of whole elements parsed as a small array of its own.
namespace JsonPieces
{

using Progress = ReadProgress;

struct Piece {
    qsizetype begin = 0;
    qsizetype end = 0;
};

// Cuts the array in text (after any byte order mark) into runs of about pieceBytes bytes, each cut
// between an object's "}" and the next object's "{" with only a comma and whitespace between them.
// A cut is only a guess until its pieces parse: a "},{" inside a string or a nested array gives a
// piece that fails to parse, never one that parses into something else. Gives nothing when the text
// is not an array, or would be one piece.
[[nodiscard]] std::vector<Piece> cut(QByteArrayView text, qsizetype pieceBytes);

// Parses pieces with one parser whose buffers are kept from one piece to the next.
class Parser
{
public:
    Parser();
    ~Parser();
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    // The elements of one piece as an array, valid until the next parse; nothing when the piece is
    // not strict JSON and valid UTF-8.
    [[nodiscard]] std::optional<simdjson::dom::array> parse(QByteArrayView elements);

private:
    simdjson::dom::parser m_parser;
    std::unique_ptr<char[]> m_buffer;
    size_t m_capacity = 0;
};

} // namespace JsonPieces
