#include "m3upieces.h"

#include "m3utext.h"
#include "text/unicodetext.h"

using namespace M3UText;

namespace
{

// Where the line after the one holding position i (a break) starts.
qsizetype afterBreak(QStringView text, qsizetype i)
{
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
        ++i;
    return i + 1;
}

qsizetype nextBreak(QStringView text, qsizetype from)
{
    return findFirstOf<u'\n', u'\r', 0x85, 0x2028, 0x2029>(text, from);
}

bool isAddressLine(QStringView line)
{
    const QStringView trimmed = UnicodeText::trimmedWhitespace(line);
    return !trimmed.isEmpty() && trimmed.front() != u'#';
}

// Positions right after the first and the last address line of the lines starting at from; -1
// without one. The last address line may end the text without a break.
struct Cuts {
    qsizetype first = -1;
    qsizetype last = -1;
};

Cuts addressCuts(QStringView text, qsizetype from, bool firstOnly)
{
    Cuts cuts;
    qsizetype start = from;
    while (start < text.size()) {
        const qsizetype i = nextBreak(text, start);
        const qsizetype end = i < 0 ? text.size() : i;
        const qsizetype next = i < 0 ? text.size() : afterBreak(text, i);
        if (isAddressLine(text.sliced(start, end - start))) {
            if (cuts.first < 0)
                cuts.first = next;
            cuts.last = next;
            if (firstOnly)
                break;
        }
        start = next;
    }
    return cuts;
}

} // namespace

namespace M3UPieces
{

Pieces split(QStringView text, qsizetype pieceChars)
{
    Pieces out;
    pieceChars = std::max<qsizetype>(pieceChars, 1);
    qsizetype begin = 0;
    while (begin < text.size()) {
        qsizetype cut = text.size();
        if (text.size() - begin > 2 * pieceChars) {
            const qsizetype i = nextBreak(text, begin + pieceChars);
            if (i >= 0) {
                const qsizetype found = addressCuts(text, afterBreak(text, i), true).first;
                cut = found < 0 ? text.size() : found;
            }
        }
        out.pieces.push_back(Piece { text.sliced(begin, cut - begin), begin == 0 });
        begin = cut;
    }
    if (out.pieces.empty())
        out.pieces.push_back(Piece { text, true });
    return out;
}

Decoded decode(QByteArrayView utf8, bool startsPlaylist)
{
    Decoded out;
    out.text = QString::fromUtf8(utf8);
    // Decoding drops a byte-order mark only where the whole text starts.
    static constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
    if (!startsPlaylist && utf8.startsWith(byteOrderMark))
        out.text.prepend(QChar(0xFEFF));
    const Cuts cuts = addressCuts(out.text, 0, false);
    out.first = cuts.first;
    out.last = cuts.last;
    return out;
}

} // namespace M3UPieces
