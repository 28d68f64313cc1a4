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
// error, as malformed markup is, and so is one piece of markup (a tag, a comment, ...) longer than
// maxTokenBytes: expat scans such a piece again with every read that does not complete it.
class ExpatReader
{
public:
    static constexpr int maxDepth = 64;
    static constexpr qint64 maxTokenBytes = 1 << 20;

    // origin: where the bytes given to feed() begin in the document, counted in bytes.
    explicit ExpatReader(XMLTV::Collector &collector, qint64 origin = 0);
    ~ExpatReader();
    ExpatReader(const ExpatReader &) = delete;
    ExpatReader &operator=(const ExpatReader &) = delete;

    // The document's start, for a reader that reads on from a later place of it (the origin).
    bool feedProlog(QByteArrayView prolog);
    // Hands over the next piece of the document; false once the document proved malformed.
    bool feed(QByteArrayView bytes, bool last = false);
    [[nodiscard]] bool failed() const { return m_failed; }
    // Once failed: where the error lies in the document. The same bytes give the same place
    // however they were fed.
    [[nodiscard]] qint64 errorAt() const { return m_errorAt; }

private:
    void parse(QByteArrayView bytes, bool last);
    void fail(qint64 index);

    XML_ParserStruct *m_parser = nullptr;
    std::unique_ptr<ExpatContext> m_context;
    qint64 m_origin = 0;
    qint64 m_prologBytes = 0;
    qint64 m_fed = 0;
    bool m_failed = false;
    qint64 m_errorAt = 0;
};
