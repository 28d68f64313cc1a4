#pragma once

#include <QByteArrayView>

#include <memory>

struct XML_ParserStruct;
struct ExpatContext;

namespace XMLTV
{
class Collector;
}

// Expat fed piece by piece, answering the collector's three events. Namespaces are not processed,
// external entities are never loaded, and single-byte encodings unknown to expat (windows-1252,
// ISO-8859-15, ...) are read through ICU's tables. Elements nested deeper than maxDepth are an
// error, as malformed markup is.
class ExpatReader
{
public:
    static constexpr int maxDepth = 64;

    explicit ExpatReader(XMLTV::Collector &collector);
    ~ExpatReader();
    ExpatReader(const ExpatReader &) = delete;
    ExpatReader &operator=(const ExpatReader &) = delete;

    // Hands over the next piece of the document; false once the document proved malformed.
    bool feed(QByteArrayView bytes, bool last = false);
    [[nodiscard]] bool failed() const { return m_failed; }
    // Once failed: where the error lies, in bytes from the first one fed. The same bytes give the
    // same place however they were fed.
    [[nodiscard]] qint64 errorAt() const { return m_errorAt; }

private:
    XML_ParserStruct *m_parser = nullptr;
    std::unique_ptr<ExpatContext> m_context;
    bool m_failed = false;
    qint64 m_errorAt = 0;
};
