#include "playlistfile.h"

#include "common/gzip.h"
#include "common/gzipinflater.h"
#include "m3u/m3ustream.h"

namespace
{

constexpr qint64 readBytes = 1024 * 1024;
// A gzip member ends with its CRC and length, which are not part of the compressed body.
constexpr qint64 gzipTrailer = 8;
constexpr qint64 gzipSmallest = 10 + 1 + gzipTrailer;

M3UCatalog inflated(QFileDevice &file, QByteArray &buffer)
{
    const qint64 size = file.size();
    if (size < gzipSmallest)
        return {};
    M3UStream stream(M3UStream::defaultPieceBytes, size * 4);
    qint64 total = 0;
    bool tooLarge = false;
    GzipInflater inflater([&](QByteArrayView piece) {
        total += piece.size();
        tooLarge = total > Gzip::maxInflatedSize;
        if (!tooLarge)
            stream.push(piece);
        return !tooLarge;
    });
    for (qint64 left = size - gzipTrailer; left > 0 && !inflater.failed() && !inflater.finished();) {
        const qint64 n = file.read(buffer.data(), std::min<qint64>(left, buffer.size()));
        if (n <= 0 || !inflater.push(QByteArrayView(buffer.constData(), n)))
            break;
        left -= n;
    }
    if (!inflater.finished() || tooLarge)
        return {};
    return stream.finish();
}

} // namespace

namespace PlaylistFile
{

M3UCatalog read(QFileDevice &file)
{
    QByteArray buffer(readBytes, Qt::Uninitialized);
    if (!file.seek(0))
        return {};
    const QByteArray head = file.peek(3);
    if (Gzip::isGzip(head))
        return inflated(file, buffer);
    M3UStream stream(M3UStream::defaultPieceBytes, file.size());
    // Each part read is handed over whole: most pieces are then parsed where they were read.
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n <= 0)
            break;
        buffer.truncate(n);
        stream.push(std::exchange(buffer, QByteArray(readBytes, Qt::Uninitialized)));
    }
    return stream.finish();
}

} // namespace PlaylistFile
