#pragma once

#include "io/readprogress.h"

#include <QByteArray>
#include <memory>
#include <simdjson.h>

// A parsed JSON reply whose values stay valid while the document lives. Parsing is strict where
// strictness costs nothing and otherwise accepts what Qt's reader accepts (raw control characters
// in strings, "1." or ".5", lone surrogate escapes, integers beyond 64 bits), so that a reply reads
// the same as it always did; integers keep every digit as written.
class JsonDocument
{
public:
    using Element = simdjson::dom::element;

    // A leading UTF-8 byte order mark is skipped. Invalid JSON or UTF-8 gives an invalid document.
    // progress, when given, hears of the bytes copied for the parser, which may then be let go.
    [[nodiscard]] static JsonDocument parse(const QByteArray &bytes, const ReadProgress *progress = nullptr);
    // The text that parse reads: the bytes after a leading byte order mark.
    [[nodiscard]] static QByteArrayView withoutByteOrderMark(const QByteArray &bytes);

    JsonDocument();
    JsonDocument(JsonDocument &&) noexcept;
    JsonDocument &operator=(JsonDocument &&) noexcept;
    ~JsonDocument();

    [[nodiscard]] bool isValid() const { return m_valid; }
    // The top-level value; only meaningful when valid.
    [[nodiscard]] Element root() const { return m_root; }
    [[nodiscard]] bool isArray() const { return m_valid && m_root.is_array(); }
    [[nodiscard]] bool isObject() const { return m_valid && m_root.is_object(); }

private:
    std::unique_ptr<simdjson::dom::document> m_document;
    Element m_root;
    bool m_valid = false;
};

namespace JsonText
{
// The text rewritten into strict JSON with the same meaning for the readers: control characters in
// strings escaped, lone surrogate escapes as U+FFFD, numbers in strict form, integers beyond 64
// bits quoted so that their digits survive. Only called on text Qt's reader accepted.
[[nodiscard]] QByteArray strictForm(QByteArrayView text);
} // namespace JsonText
