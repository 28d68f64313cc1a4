#include "gzip.h"

#include <limits>
#include <zlib.h>

namespace
{

constexpr qsizetype headerSize = 10;
constexpr qsizetype trailerSize = 8;

enum Flag : quint8 { HeaderCrc = 0x02, Extra = 0x04, Name = 0x08, Comment = 0x10 };

quint8 byteAt(QByteArrayView data, qsizetype i)
{
    return static_cast<quint8>(data[i]);
}

// One past the first zero byte from `p`, or past the end when there is none.
qsizetype skipZeroTerminated(QByteArrayView data, qsizetype p)
{
    while (p < data.size() && data[p] != '\0')
        ++p;
    return p + 1;
}

// Where the DEFLATE body starts.
qsizetype bodyStart(QByteArrayView data)
{
    const quint8 flags = byteAt(data, 3);
    qsizetype p = headerSize;
    if (flags & Extra)
        p = 12 + (byteAt(data, 10) | (byteAt(data, 11) << 8));
    if (flags & Name)
        p = skipZeroTerminated(data, p);
    if (flags & Comment)
        p = skipZeroTerminated(data, p);
    if (flags & HeaderCrc)
        p += 2;
    return p;
}

constexpr qsizetype largeOutput = 16 * 1024 * 1024;

std::optional<QByteArray> inflateRaw(QByteArrayView body, qsizetype limit)
{
    // One call feeds the whole body; downloads are bounded far below zlib's 4 GiB input counter.
    if (quint64(body.size()) > std::numeric_limits<uInt>::max())
        return std::nullopt;
    z_stream stream {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray out;
    out.resize(qBound<qsizetype>(64 * 1024, body.size() * 4, limit));
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(body.data()));
    stream.avail_in = static_cast<uInt>(body.size());
    int status = Z_OK;
    while (status == Z_OK) {
        if (qsizetype(stream.total_out) == out.size()) {
            if (out.size() >= limit)
                break;
            // Doubling copies the output into a block twice its size; a large output gets the
            // limit's whole block once instead, which costs only the pages written.
            out.resize(out.size() >= largeOutput ? limit : qMin(out.size() * 2, limit));
        }
        stream.next_out = reinterpret_cast<Bytef *>(out.data()) + stream.total_out;
        stream.avail_out = static_cast<uInt>(out.size() - qsizetype(stream.total_out));
        status = inflate(&stream, Z_NO_FLUSH);
    }
    const qsizetype produced = qsizetype(stream.total_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    out.truncate(produced);
    return out;
}

} // namespace

namespace Gzip
{

bool isGzip(QByteArrayView data)
{
    return data.size() >= 3 && byteAt(data, 0) == 0x1F && byteAt(data, 1) == 0x8B;
}

std::optional<QByteArray> decompress(QByteArrayView data, qsizetype limit)
{
    if (!isGzip(data) || data.size() < headerSize + 1 + trailerSize)
        return std::nullopt;
    const qsizetype start = bodyStart(data);
    const qsizetype end = data.size() - trailerSize;
    if (start >= end)
        return std::nullopt;
    return inflateRaw(data.sliced(start, end - start), limit);
}

} // namespace Gzip
