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
// is not an array, or would be one piece. Tells progress as it goes.
[[nodiscard]] std::vector<Piece> cut(QByteArrayView text, qsizetype pieceBytes, const Progress *progress = nullptr);

// The elements of an array in text (after any byte order mark) found by following its strings and
// brackets: each piece is a run of whole elements of about pieceBytes, cut at a comma between two
// elements, so that the array reads as every piece read as an array of its own would.
struct Elements {
    qsizetype open = 0; // the array's "["
    qsizetype close = 0; // its "]"
    std::vector<Piece> pieces; // none for an empty array
};

// Nothing when the text cannot be one JSON array for what its quotes, brackets and commas show: not
// opened by "[", never closed, anything but white space after its end, or an element of white space
// alone. Reads the text once, telling progress as it goes.
[[nodiscard]] std::optional<Elements> split(
    QByteArrayView text, qsizetype pieceBytes, const Progress *progress = nullptr);

// Whether Qt's reader takes the text as a JSON array, judged a piece at a time so that no tree of the
// whole text is built.
[[nodiscard]] bool isArray(QByteArrayView text, qsizetype pieceBytes, const Progress *progress = nullptr);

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
    // The same for the elements as Qt's reader takes them (see JsonDocument::parse). array, when
    // given, is the whole array's text when it holds just these elements, read without a copy.
    [[nodiscard]] std::optional<simdjson::dom::array> parseLenient(QByteArrayView elements, QByteArrayView array = {});

private:
    simdjson::dom::parser m_parser;
    std::unique_ptr<char[]> m_buffer;
    size_t m_capacity = 0;
};

} // namespace JsonPieces
