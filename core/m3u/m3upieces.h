#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// A playlist cut into pieces that read independently: every piece but the last ends right after
// an address line, where the line reader starts afresh, so reading the pieces one after the other
// gives exactly what reading the whole text gives.
namespace M3UPieces
{

struct Piece {
    QStringView text;
    // Whether the piece starts the playlist (where a byte-order mark is skipped).
    bool first = false;
};

struct Pieces {
    std::vector<Piece> pieces;
};

// Pieces of about pieceChars characters each.
[[nodiscard]] Pieces split(QStringView text, qsizetype pieceChars);

// A part of the playlist's UTF-8 bytes that ends after a line feed (or ends the playlist), decoded
// (the same text as its share of decoding the whole playlist) and cut right after its first and its
// last address line: the lines between read on their own, while what comes before the first cut
// and after the last one joins the neighbouring parts. first < 0 without an address line.
struct Decoded {
    QString text;
    qsizetype first = -1;
    qsizetype last = -1;
};
[[nodiscard]] Decoded decode(QByteArrayView utf8, bool startsPlaylist);

} // namespace M3UPieces
