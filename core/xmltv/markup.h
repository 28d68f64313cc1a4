#pragma once

#include <QByteArrayView>

// What the guide's byte scanners share about XML markup, read without parsing it.
namespace Markup
{

inline bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The ">" that ends the markup opened at `at` (quoted values may hold ">"), or -1 when the bytes end
// first. stop: a character that ends the search with -2 (an internal subset's "[").
inline qsizetype tagEnd(QByteArrayView b, qsizetype at, char stop = 0)
{
    for (qsizetype i = at + 1; i < b.size(); ++i) {
        const char c = b[i];
        if (c == '>')
            return i;
        if (stop && c == stop)
            return -2;
        if (c == '"' || c == '\'') {
            i = b.indexOf(c, i + 1);
            if (i < 0)
                return -1;
        }
    }
    return -1;
}

// A byte-order mark or a zero byte in the first two: UTF-16 (or wider), whose markup is not ASCII's.
inline bool looksLikeUtf16(QByteArrayView head)
{
    const auto b0 = static_cast<unsigned char>(head[0]);
    const auto b1 = static_cast<unsigned char>(head[1]);
    return (b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE) || b0 == 0 || b1 == 0;
}

} // namespace Markup
