#include "expatreader.h"
#include "collector.h"

#include <expat.h>
#include <unicode/ucnv.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>

struct ExpatContext {
    XML_Parser parser;
    XMLTV::Collector &collector;
    int depth = 0;
};

namespace
{

void XMLCALL onText(void *userData, const XML_Char *text, int length)
{
    static_cast<ExpatContext *>(userData)->collector.characters(text, length);
}

// Text is the bulk of a guide and only a little of it is kept: the text handler is installed
// only while the collector wants text.
void followCollector(const ExpatContext &c)
{
    XML_SetCharacterDataHandler(c.parser, c.collector.wantsText() ? onText : nullptr);
}

void XMLCALL onStart(void *userData, const XML_Char *name, const XML_Char **attributes)
{
    auto &c = *static_cast<ExpatContext *>(userData);
    // A guide nests a few levels; expat's stack for thousands would cost more than the guide.
    if (++c.depth > ExpatReader::maxDepth) {
        XML_StopParser(c.parser, XML_FALSE);
        return;
    }
    c.collector.startElement(name, attributes);
    followCollector(c);
}

void XMLCALL onEnd(void *userData, const XML_Char *name)
{
    auto &c = *static_cast<ExpatContext *>(userData);
    // An empty element's end comes with its start, even once the parser was stopped there.
    if (c.depth-- > ExpatReader::maxDepth)
        return;
    c.collector.endElement(name);
    followCollector(c);
}

// One byte through the converter: its code point, or -1 when the byte maps to nothing.
int mapByte(UConverter *converter, int byte)
{
    const char in = char(byte);
    UChar out[4];
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(converter);
    const int32_t n = ucnv_toUChars(converter, out, 4, &in, 1, &status);
    if (U_FAILURE(status) || n != 1 || U16_IS_SURROGATE(out[0]))
        return -1;
    return out[0];
}

int XMLCALL onUnknownEncoding(void *, const XML_Char *name, XML_Encoding *info)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(ucnv_open(name, &status), &ucnv_close);
    if (U_FAILURE(status) || !converter || ucnv_getMaxCharSize(converter.get()) != 1)
        return XML_STATUS_ERROR;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return XML_STATUS_ERROR;
    for (int byte = 0; byte < 256; ++byte)
        info->map[byte] = mapByte(converter.get(), byte);
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace

ExpatReader::ExpatReader(XMLTV::Collector &collector, qint64 origin)
    : m_parser(XML_ParserCreate(nullptr))
    , m_context(new ExpatContext { m_parser, collector })
    , m_origin(origin)
{
    XML_SetUserData(m_parser, m_context.get());
    XML_SetElementHandler(m_parser, onStart, onEnd);
    XML_SetUnknownEncodingHandler(m_parser, onUnknownEncoding, nullptr);
    XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

ExpatReader::~ExpatReader()
{
    XML_ParserFree(m_parser);
}

bool ExpatReader::feedProlog(QByteArrayView prolog)
{
    parse(prolog, false);
    m_prologBytes += prolog.size();
    return !m_failed;
}

bool ExpatReader::feed(QByteArrayView bytes, bool last)
{
    // The markup under way is measured at fixed places of the document, so that whether it is too
    // long does not depend on where the reads end.
    constexpr qint64 measureEvery = 64 * 1024;
    while (!m_failed && !bytes.isEmpty()) {
        const qint64 toMark = measureEvery - (m_origin + m_fed) % measureEvery;
        const qsizetype n = qsizetype(std::min<qint64>(bytes.size(), toMark));
        parse(bytes.first(n), false);
        m_fed += n;
        bytes = bytes.sliced(n);
        // Outside a callback the parser stands just past its last complete event.
        const qint64 index = XML_GetCurrentByteIndex(m_parser);
        if (!m_failed && n == toMark && m_prologBytes + m_fed - index > maxTokenBytes)
            fail(index);
    }
    if (last && !m_failed)
        parse({}, true);
    return !m_failed;
}

void ExpatReader::parse(QByteArrayView bytes, bool last)
{
    if (m_failed)
        return;
    if (XML_Parse(m_parser, bytes.data(), int(bytes.size()), last ? XML_TRUE : XML_FALSE) != XML_STATUS_OK)
        fail(XML_GetCurrentByteIndex(m_parser));
}

void ExpatReader::fail(qint64 index)
{
    m_failed = true;
    m_errorAt = m_origin + std::max<qint64>(0, index - m_prologBytes);
}
