/*
 * Compresses through zlib piece by piece: gzipStream pulls input from one callback and pushes
 * output to another, and gzip wraps it for a body already in memory.
 */
#include "gzipencode.h"

#include <cstdlib>

bool gzipStream(
    const std::function<QByteArray()> &next, const std::function<bool(const QByteArray &)> &write, int level)
{
    z_stream zs {};
    // Adding 16 to the window bits selects the gzip header and trailer instead of zlib's own.
    if (deflateInit2(&zs, level, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::abort();
    QByteArray out(256 * 1024, Qt::Uninitialized);
    bool ok = true;
    for (bool last = false; ok && !last;) {
        const QByteArray in = next();
        last = in.isEmpty();
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in.constData()));
        zs.avail_in = uInt(in.size());
        // A full output buffer may mean deflate holds more, so it is called again until it leaves
        // room. The piece written can be empty when deflate has only buffered its input.
        do {
            zs.next_out = reinterpret_cast<Bytef *>(out.data());
            zs.avail_out = uInt(out.size());
            if (deflate(&zs, last ? Z_FINISH : Z_NO_FLUSH) == Z_STREAM_ERROR)
                std::abort();
            ok = write(out.left(out.size() - qsizetype(zs.avail_out)));
        } while (ok && zs.avail_out == 0);
    }
    deflateEnd(&zs);
    return ok;
}

QByteArray gzip(const QByteArray &raw, int level)
{
    QByteArray out;
    bool given = false;
    gzipStream(
        [&] {
            // The second call yields nothing, which ends the stream; an empty raw already ends it
            // on the first.
            const bool first = !given;
            given = true;
            return first ? raw : QByteArray();
        },
        [&](const QByteArray &piece) {
            out += piece;
            return true;
        },
        level);
    return out;
}
