#include "jsondocument.h"

#include <QJsonDocument>
#include <QLocale>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace
{

constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");

// simdjson reads up to SIMDJSON_PADDING bytes past the end: a QByteArray with that much spare
// capacity is read in place, anything else through a padded copy that goes once it is parsed (the
// document keeps no reference to the text). The parser's own work buffers go with it too.
// progress hears of the bytes copied, counted from `at`.
bool parseInto(simdjson::dom::document &doc, QByteArrayView text, qsizetype room, simdjson::dom::element &root,
    const ReadProgress *progress = nullptr, qsizetype at = 0)
{
    simdjson::dom::parser parser;
    std::unique_ptr<char[]> copy;
    const char *data = text.data();
    if (room < qsizetype(simdjson::SIMDJSON_PADDING)) {
        copy.reset(simdjson::internal::allocate_padded_buffer(size_t(text.size())));
        if (!copy)
            return false;
        // Copied a part at a time, each let go behind: a file's mapping and its copy are never
        // both whole in memory.
        constexpr qsizetype part = 16 * 1024 * 1024;
        for (qsizetype done = 0; done < text.size(); done += part) {
            const qsizetype n = std::min(part, text.size() - done);
            std::memcpy(copy.get() + done, text.data() + done, size_t(n));
            if (progress && *progress)
                (*progress)(at + done + n);
        }
        data = copy.get();
    }
    auto parsed = parser.parse_into_document(doc, data, size_t(text.size()), false);
    if (parsed.error())
        return false;
    root = parsed.value_unsafe();
    return true;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Whether the first character after white space may begin a JSON value.
bool opensValue(QByteArrayView text)
{
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r')
            continue;
        return c == '[' || c == '{' || c == '"' || c == '-' || isDigit(c) || c == 't' || c == 'f' || c == 'n';
    }
    return false;
}

bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The code unit of a "\uXXXX" escape starting at i (the backslash), or -1.
int escapedUnit(QByteArrayView text, qsizetype i)
{
    if (i + 6 > text.size() || text[i] != '\\' || text[i + 1] != 'u')
        return -1;
    int unit = 0;
    for (qsizetype j = i + 2; j < i + 6; ++j) {
        const char c = text[j];
        if (!isHex(c))
            return -1;
        unit = unit * 16 + (isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return unit;
}

bool isStrictEscape(char c)
{
    return c == '"' || c == '\\' || c == '/' || c == 'b' || c == 'f' || c == 'n' || c == 'r' || c == 't';
}

locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// A number token outside strings, written strictly; integers keep their digits (quoted when they
// do not fit 64 bits, which strict readers refuse).
void appendNumber(QByteArray &out, QByteArrayView token)
{
    const bool negative = token.startsWith('-');
    const QByteArrayView digits = token.sliced(negative ? 1 : 0);
    const bool integer = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), isDigit);
    if (integer) {
        bool fits = false;
        if (negative)
            token.toByteArray().toLongLong(&fits);
        else
            digits.toByteArray().toULongLong(&fits);
        if (!fits)
            out += '"';
        out += token;
        if (!fits)
            out += '"';
        return;
    }
    const QByteArray text = token.toByteArray();
    char *end = nullptr;
    const double d = strtod_l(text.constData(), &end, cLocale());
    out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
}

} // namespace

QByteArray JsonText::strictForm(QByteArrayView text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 8 + 16);
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '"') {
            out += '"';
            ++i;
            while (i < n && text[i] != '"') {
                const unsigned char u = static_cast<unsigned char>(text[i]);
                if (u == '\\' && i + 1 < n) {
                    const int unit = escapedUnit(text, i);
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        const int next = escapedUnit(text, i + 6);
                        if (next >= 0xDC00 && next <= 0xDFFF) {
                            out += text.sliced(i, 12);
                            i += 12;
                        } else {
                            out += "\\ufffd";
                            i += 6;
                        }
                    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                        out += "\\ufffd";
                        i += 6;
                    } else if (unit >= 0 || isStrictEscape(text[i + 1])) {
                        out += text.sliced(i, unit >= 0 ? 6 : 2);
                        i += unit >= 0 ? 6 : 2;
                    } else {
                        // Qt's reader takes any other escaped character as itself.
                        ++i;
                    }
                } else if (u < 0x20) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(u));
                    out += escape;
                    ++i;
                } else {
                    out += char(u);
                    ++i;
                }
            }
            if (i < n) {
                out += '"';
                ++i;
            }
        } else if (c == '-' || c == '.' || isDigit(c)) {
            qsizetype end = i + 1;
            while (end < n
                && (isDigit(text[end]) || text[end] == '.' || text[end] == 'e' || text[end] == 'E' || text[end] == '+'
                    || text[end] == '-'))
                ++end;
            appendNumber(out, text.sliced(i, end - i));
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

JsonDocument::JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument &&) noexcept = default;
JsonDocument &JsonDocument::operator=(JsonDocument &&) noexcept = default;
JsonDocument::~JsonDocument() = default;

QByteArrayView JsonDocument::withoutByteOrderMark(const QByteArray &bytes)
{
    const QByteArrayView text(bytes);
    return text.startsWith(byteOrderMark) ? text.sliced(byteOrderMark.size()) : text;
}

JsonDocument JsonDocument::parse(const QByteArray &bytes, const ReadProgress *progress)
{
    JsonDocument doc;
    const QByteArrayView text = withoutByteOrderMark(bytes);
    // Neither reader takes a text that opens with anything else: a reply of hundreds of megabytes
    // that is no JSON at all is refused before it is copied to be parsed.
    if (!opensValue(text))
        return doc;
    doc.m_document = std::make_unique<simdjson::dom::document>();
    const qsizetype room = bytes.capacity() - bytes.size();
    if (parseInto(*doc.m_document, text, room, doc.m_root, progress, bytes.size() - text.size())) {
        doc.m_valid = true;
        return doc;
    }
    // simdjson is stricter than the reader replies were always read with; what that reader takes
    // is rewritten into strict form. Anything it refuses stays invalid.
    QJsonParseError error;
    QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size()), &error);
    if (error.error != QJsonParseError::NoError)
        return JsonDocument();
    const QByteArray strict = JsonText::strictForm(text);
    if (!parseInto(*doc.m_document, strict, strict.capacity() - strict.size(), doc.m_root))
        return JsonDocument();
    doc.m_valid = true;
    return doc;
}
