/*
 * Unpacks a gzip stream piece by piece and hands the output to a sink. Early pieces gather in
 * m_header until headerLength finds the whole header; then zlib is set up and the state moves from
 * Header to Body, where each push goes straight to inflateBody. Done, Failed and Stopped are
 * final: later pushes ignore their bytes and only report whether the body had ended properly.
 */
#include "gzipinflater.h"

#include <zlib.h>

namespace
{

constexpr qsizetype outputChunk = 256 * 1024;
// A header longer than this (a name or comment without its end) is taken as damage.
constexpr qsizetype maxHeader = 1024 * 1024;

// Moves past a zero-terminated field; -1 when the data ends first.
qsizetype skipZeroTerminated(QByteArrayView data, qsizetype p)
{
    const qsizetype zero = data.indexOf('\0', p);
    return zero < 0 ? -1 : zero + 1;
}

} // namespace

GzipInflater::GzipInflater(Sink sink)
    : m_sink(std::move(sink))
    , m_zs(new z_stream {})
{
}

GzipInflater::~GzipInflater()
{
    if (m_state != State::Header)
        inflateEnd(m_zs);
    delete m_zs;
}

qsizetype GzipInflater::headerLength(QByteArrayView data)
{
    if (data.size() < 10)
        return -1;
    const auto flags = quint8(data[3]);
    qsizetype p = 10;
    if (flags & 0x04) {
        if (data.size() < 12)
            return -1;
        // The extra field's length is little-endian: bytes 05 01 mean 5 + 256 = 261, so the next
        // field starts at 273.
        p = 12 + (quint8(data[10]) | (quint8(data[11]) << 8));
    }
    if ((flags & 0x08) && p >= 0)
        p = p <= data.size() ? skipZeroTerminated(data, p) : -1;
    if ((flags & 0x10) && p >= 0)
        p = p <= data.size() ? skipZeroTerminated(data, p) : -1;
    if ((flags & 0x02) && p >= 0)
        p += 2;
    return (p < 0 || p > data.size()) ? -1 : p;
}

bool GzipInflater::push(QByteArrayView input)
{
    if (m_state == State::Body)
        return inflateBody(input);
    if (m_state != State::Header)
        return m_state == State::Done;
    m_header.append(input);
    const qsizetype length = headerLength(m_header);
    if (length < 0) {
        if (m_header.size() > maxHeader)
            m_state = State::Failed;
        return m_state != State::Failed;
    }
    if (inflateInit2(m_zs, -MAX_WBITS) != Z_OK) {
        m_state = State::Failed;
        return false;
    }
    m_state = State::Body;
    // The local keeps the bytes alive while inflateBody reads its slice, and the member gives up
    // its buffer.
    const QByteArray header = std::exchange(m_header, {});
    return inflateBody(QByteArrayView(header).sliced(length));
}

bool GzipInflater::inflateBody(QByteArrayView input)
{
    if (m_out.size() != outputChunk)
        m_out.resize(outputChunk);
    m_zs->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    m_zs->avail_in = uInt(input.size());
    // Goes on without input while the last round filled the whole buffer, because zlib may still
    // hold output.
    while (m_state == State::Body && (m_zs->avail_in > 0 || m_zs->avail_out == 0)) {
        m_zs->next_out = reinterpret_cast<Bytef *>(m_out.data());
        m_zs->avail_out = uInt(m_out.size());
        const int rc = inflate(m_zs, Z_NO_FLUSH);
        const qsizetype produced = m_out.size() - qsizetype(m_zs->avail_out);
        // What came out before damage is passed on too, so that the sink sees the same bytes
        // however the input was cut into pieces.
        if (produced > 0 && !m_sink(QByteArrayView(m_out.constData(), produced))) {
            m_state = State::Stopped;
            break;
        }
        // Z_BUF_ERROR is not damage: zlib could make no progress, so the loop ends below and the
        // state stays Body for the next piece.
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            m_state = State::Failed;
            break;
        }
        if (rc == Z_STREAM_END)
            m_state = State::Done;
        else if (rc == Z_BUF_ERROR && produced == 0)
            break;
    }
    return m_state == State::Body || m_state == State::Done;
}
