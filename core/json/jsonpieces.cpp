#include "jsonpieces.h"

#include <cstring>

namespace
{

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
    const qsizetype comma = skipSpace(text, i + 1);
    if (comma >= end || text[comma] != ',')
        return -1;
    const qsizetype open = skipSpace(text, comma + 1);
    return open < end && text[open] == '{' ? open : -1;
}

} // namespace

namespace JsonPieces
{

std::vector<Piece> cut(QByteArrayView text, qsizetype pieceBytes)
{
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
            const void *brace = std::memchr(text.data() + from, '}', size_t(end - from));
            if (!brace)
                break;
            const qsizetype at = static_cast<const char *>(brace) - text.data();
            next = nextObjectAfter(text, at, end);
            if (next >= 0) {
                pieces.push_back({ begin, at + 1 });
                break;
            }
            from = at + 1;
        }
        if (next < 0) {
            pieces.push_back({ begin, end });
            break;
        }
        begin = next;
    }
    if (pieces.size() < 2)
        pieces.clear();
    return pieces;
}

Parser::Parser() = default;
Parser::~Parser() = default;

std::optional<simdjson::dom::array> Parser::parse(QByteArrayView elements)
{
    const size_t length = size_t(elements.size()) + 2;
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
    if (m_parser.parse(buffer, length, false).get_array().get(array) != simdjson::SUCCESS)
        return std::nullopt;
    return array;
}

} // namespace JsonPieces
