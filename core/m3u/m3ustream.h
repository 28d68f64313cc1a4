#pragma once

#include "m3ucatalog.h"
#include "m3ulines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

namespace M3UBuild
{
class Builder;
}

// Builds a playlist's catalogue from its UTF-8 bytes handed over in parts of any size (a file read
// bit by bit, an inflating download). The bytes are cut into pieces after line feeds; each piece is
// decoded and its entries prepared on the thread pool while later ones are read, and the pieces are
// placed in playlist order as they come back, a bounded number of them in flight: beside the
// catalogue, only a few pieces' text is ever in memory. The catalogue is the one of
// M3U::catalog(QString::fromUtf8(all the bytes)), whatever the parts and the piece size. A line
// too long for the line reader is never held whole: once it is surely too long (more than
// maxLineBytes without a line break) its bytes are skipped as they come.
//
// Used from one thread; waits for the pool's help but never depends on it (the calling thread takes
// pieces too, so it may itself be a pool thread).
class M3UStream
{
public:
    static constexpr qsizetype defaultPieceBytes = 128 * 1024;
    // A UTF-8 line of more bytes than this decodes to more than M3ULines::maxLineChars code units
    // (each takes at most 3 bytes; a byte-order mark dropped at the start, none).
    static constexpr qsizetype maxLineBytes = 3 * M3ULines::maxLineChars + 3;

    // expectedBytes: the playlist's size when known, for room made at once.
    explicit M3UStream(qsizetype pieceBytes = defaultPieceBytes, qint64 expectedBytes = 0);
    ~M3UStream();
    M3UStream(const M3UStream &) = delete;
    M3UStream &operator=(const M3UStream &) = delete;

    void push(QByteArrayView bytes);
    // The same, keeping the bytes rather than copying them where a piece lies whole within them.
    void push(QByteArray &&bytes);
    // The catalogue of every byte pushed; call once, push nothing after.
    [[nodiscard]] M3UCatalog finish();

private:
    struct Shared;
    struct Done;

    void push(const QByteArray &owner, QByteArrayView bytes);
    // piece: bytes within owner, kept alive by it. endsBeforeLongLine: a line too long follows.
    void submit(const QByteArray &owner, QByteArrayView piece, bool endsBeforeLongLine = false);
    // The carry holds pieceBytes + maxLineBytes bytes without a line feed past the piece size.
    void cutLongCarry();
    // While a line too long is skipped: the bytes after its end, or none while it goes on.
    QByteArrayView skipLongLine(QByteArrayView bytes);
    // Places every piece that is ready in order; returns once fewer than `limit` are in flight.
    void settle(qsizetype limit);
    void place(Done &&done);
    void placeEntries(Done &done);
    // Lines around the pieces' cuts, read in playlist order as they are placed.
    void readSeam(QStringView lines);

    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<M3UBuild::Builder> m_builder;
    qsizetype m_pieceBytes;
    qsizetype m_window;
    // The bytes of the line under way (while skipping a long one: its last two, which may begin
    // its line break).
    QByteArray m_carry;
    bool m_skipping = false;
    qint64 m_submitted = 0;
    qint64 m_placed = 0;
    // Reads the lines between the last address line of each piece and the next piece's first.
    M3ULines::Reader m_seam;
    std::optional<QString> m_guide;
};
