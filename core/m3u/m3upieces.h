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
    // Texts the pieces point into when they were decoded here.
    std::vector<QString> storage;
};

// Pieces of about pieceChars characters each.
[[nodiscard]] Pieces split(QStringView text, qsizetype pieceChars);
// The UTF-8 bytes decoded in parallel pieces of about pieceBytes bytes; the same text as decoding
// them whole with QString::fromUtf8.
[[nodiscard]] Pieces decodeAndSplit(const QByteArray &utf8, qsizetype pieceBytes);

} // namespace M3UPieces
