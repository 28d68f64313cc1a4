/*
 * Divides the text of a large JSON array into runs of whole elements that can be checked or parsed
 * one at a time. One scan follows strings and nesting byte by byte and cuts at the commas between
 * outermost elements; the other only looks for the end of an object past the wanted size and may
 * guess wrong. The parser puts brackets back around a run, in a buffer it keeps between calls,
 * with a second path for text that only Qt's reader accepts.
 */
#include "jsonpieces.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cstring>

namespace
{

// How often the scans tell their progress, in bytes.
constexpr qsizetype reportEvery = 16 * 1024 * 1024;

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

qsizetype skipSpace(QByteArrayView text, qsizetype i)
{
    while (i < text.size() && isSpace(text[i]))
        ++i;
    return i;
}

// Where the next piece starts when a cut fits right after the "}" at i, else -1.
qsizetype nextObjectAfter(QByteArrayView text, qsizetype i, qsizetype end)
{
    // The skips may run past end, so both finds are checked against it.
    const qsizetype comma = skipSpace(text, i + 1);
    if (comma >= end || text[comma] != ',')
        return -1;
    const qsizetype open = skipSpace(text, comma + 1);
    return open < end && text[open] == '{' ? open : -1;
}

// Whether Qt's reader takes the text as JSON.
bool qtTakes(QByteArrayView text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size()), &error);
    return error.error == QJsonParseError::NoError;
}

// Whether Qt's reader takes the elements as an array; array, when given, is their array's text.
bool qtTakesElements(QByteArrayView elements, QByteArrayView array)
{
    if (!array.isEmpty())
        return qtTakes(array);
    QByteArray wrapped;
    wrapped.reserve(elements.size() + 2);
    wrapped.append('[').append(elements).append(']');
    return qtTakes(wrapped);
}

// The index of the quote that ends the string whose opening quote is at i, or -1.
qsizetype stringEnd(QByteArrayView text, qsizetype i)
{
    const char *const data = text.data();
    const qsizetype n = text.size();
    for (++i; i < n; ++i) {
        const char c = data[i];
        if (c == '"')
            return i;
        // A backslash hides the byte after it, so an escaped quote does not end the string.
        if (c == '\\')
            ++i;
    }
    return -1;
}

} // namespace

namespace JsonPieces
{

// Brackets are counted without matching their kinds: "[{]]" passes here, and isArray leaves it to
// Qt's reader. A piece closes at the first comma where it has reached pieceBytes: "[1,22,333]"
// with 3 gives 1 to 5 ("1,22") and 6 to 9 ("333").
std::optional<Elements> split(QByteArrayView text, qsizetype pieceBytes, const Progress *progress)
{
    const char *const data = text.data();
    const qsizetype n = text.size();
    Elements out;
    out.open = skipSpace(text, 0);
    if (out.open >= n || data[out.open] != '[')
        return std::nullopt;
    qsizetype depth = 1;
    qsizetype pieceBegin = -1; // the first element of the piece under way
    qsizetype elementBegin = -1; // the element under way; -1 before its first byte
    qsizetype elementEnd = -1;
    bool separated = false;
    qsizetype reported = 0;
    qsizetype i = out.open + 1;
    for (; i < n; ++i) {
        if (progress && *progress && i - reported >= reportEvery) {
            (*progress)(i);
            reported = i;
        }
        const char c = data[i];
        if (isSpace(c))
            continue;
        if (depth == 1 && c == ',') {
            // No element before this comma, as in "[,1]" or "[1,,2]".
            if (elementBegin < 0)
                return std::nullopt;
            if (pieceBegin < 0)
                pieceBegin = elementBegin;
            if (elementEnd - pieceBegin >= pieceBytes) {
                out.pieces.push_back({ pieceBegin, elementEnd });
                pieceBegin = -1;
            }
            elementBegin = -1;
            separated = true;
            continue;
        }
        if (c == ']' || c == '}') {
            if (--depth == 0) {
                if (c != ']')
                    return std::nullopt;
                break;
            }
        } else if (c == '[' || c == '{') {
            ++depth;
        }
        // The array's own closing bracket has already left the loop, so "[]" never begins an
        // element.
        if (elementBegin < 0)
            elementBegin = i;
        if (c == '"') {
            i = stringEnd(text, i);
            if (i < 0)
                return std::nullopt;
        }
        elementEnd = i + 1;
    }
    if (i >= n || skipSpace(text, i + 1) != n)
        return std::nullopt;
    out.close = i;
    // The last piece may be shorter than pieceBytes. No element after a comma means a trailing
    // comma, which is refused; "[]" is accepted with no pieces.
    if (elementBegin >= 0)
        out.pieces.push_back({ pieceBegin < 0 ? elementBegin : pieceBegin, elementEnd });
    else if (separated)
        return std::nullopt;
    return out;
}

bool isArray(QByteArrayView text, qsizetype pieceBytes, const Progress *progress)
{
    // Qt's reader skips a byte order mark of its own at the start.
    constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
    const qsizetype skipped = text.startsWith(byteOrderMark) ? byteOrderMark.size() : 0;
    const QByteArrayView json = text.sliced(skipped);
    // Offsets are told in the caller's text, so a skipped mark is added back.
    const Progress read = [&](qsizetype at) {
        if (progress && *progress)
            (*progress)(skipped + at);
    };
    const std::optional<Elements> elements = split(json, pieceBytes, &read);
    if (!elements)
        return false;
    // The whole array is read in place here, without the copy that wrapping a piece needs.
    if (elements->pieces.size() <= 1)
        return qtTakes(json.sliced(elements->open, elements->close + 1 - elements->open));
    // Qt's tree is built for one piece at a time. The offsets told here start over from the front,
    // after the scan has reached the end.
    for (const Piece &piece : elements->pieces) {
        if (!qtTakesElements(json.sliced(piece.begin, piece.end - piece.begin), {}))
            return false;
        read(piece.end);
    }
    return true;
}

// Strings and depth are not followed, so a cut may land inside a nested array or a string. The
// first such piece is left with an open bracket or quote, and parsing it fails. With pieceBytes 4,
// "[{"a":1},{"b":2}]" is searched from 5, finds the brace at 7 and gives 1 to 8 and 9 to 16.
std::vector<Piece> cut(QByteArrayView text, qsizetype pieceBytes, const Progress *progress)
{
    qsizetype reported = 0;
    const auto tell = [&](qsizetype at) {
        if (progress && *progress && at - reported >= reportEvery) {
            (*progress)(at);
            reported = at;
        }
    };
    std::vector<Piece> pieces;
    const qsizetype open = skipSpace(text, 0);
    qsizetype close = text.size();
    while (close > 0 && isSpace(text[close - 1]))
        --close;
    if (pieceBytes <= 0 || open >= close || text[open] != '[' || text[close - 1] != ']')
        return pieces;
    qsizetype end = close - 1;
    while (end > open && isSpace(text[end - 1]))
        --end;
    qsizetype begin = skipSpace(text, open + 1);
    while (begin < end) {
        qsizetype from = begin + pieceBytes;
        qsizetype next = -1;
        while (from < end) {
            // Searched a window at a time, so that what was searched can be let go as it goes.
            tell(from);
            const qsizetype window = std::min(end - from, reportEvery);
            const void *brace = std::memchr(text.data() + from, '}', size_t(window));
            if (!brace) {
                from += window;
                continue;
            }
            const qsizetype at = static_cast<const char *>(brace) - text.data();
            next = nextObjectAfter(text, at, end);
            if (next >= 0) {
                pieces.push_back({ begin, at + 1 });
                break;
            }
            // No object follows this brace, so the piece grows past pieceBytes until one does.
            from = at + 1;
        }
        if (next < 0) {
            pieces.push_back({ begin, end });
            break;
        }
        begin = next;
    }
    // An empty result stands both for unsuitable text and for an array with no place to cut.
    if (pieces.size() < 2)
        pieces.clear();
    return pieces;
}

Parser::Parser() = default;
Parser::~Parser() = default;

// The array lives in this parser's document, so the next parse or the parser's end invalidates it.
std::optional<simdjson::dom::array> Parser::parse(QByteArrayView elements)
{
    const size_t length = size_t(elements.size()) + 2;
    // A quarter is added to spare later calls an allocation: 98 bytes make a length of 100 and
    // room for 125 plus the padding.
    if (length + simdjson::SIMDJSON_PADDING > m_capacity) {
        m_capacity = length + length / 4 + simdjson::SIMDJSON_PADDING;
        m_buffer = std::make_unique_for_overwrite<char[]>(m_capacity);
    }
    char *const buffer = m_buffer.get();
    buffer[0] = '[';
    std::memcpy(buffer + 1, elements.data(), size_t(elements.size()));
    buffer[length - 1] = ']';
    std::memset(buffer + length, ' ', simdjson::SIMDJSON_PADDING);
    simdjson::dom::array array;
    // The padding is already in the buffer, so false keeps simdjson from making its own copy.
    if (m_parser.parse(buffer, length, false).get_array().get(array) != simdjson::SUCCESS)
        return std::nullopt;
    return array;
}

} // namespace JsonPieces

namespace JsonPieces
{

std::optional<simdjson::dom::array> Parser::parseLenient(QByteArrayView elements, QByteArrayView array)
{
    // Qt's reader goes first because strictForm expects text it accepted. The rewritten text may
    // be a temporary, since parse copies it.
    if (!qtTakesElements(elements, array))
        return std::nullopt;
    return parse(JsonText::strictForm(elements));
}

} // namespace JsonPieces
