#include "m3upieces.h"

#include "common/parallel.h"
#include "m3utext.h"
#include "text/unicodetext.h"

#include <cstring>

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

Pieces decodeAndSplit(const QByteArray &utf8, qsizetype pieceBytes)
{
    // Byte ranges cut right after a line feed: no UTF-8 sequence spans two of them.
    pieceBytes = std::max<qsizetype>(pieceBytes, 1);
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    qsizetype begin = 0;
    while (begin < utf8.size()) {
        qsizetype end = utf8.size();
        if (utf8.size() - begin > 2 * pieceBytes) {
            const void *lf = std::memchr(utf8.constData() + begin + pieceBytes, '\n', size_t(end - begin - pieceBytes));
            if (lf)
                end = static_cast<const char *>(lf) - utf8.constData() + 1;
        }
        ranges.emplace_back(begin, end);
        begin = end;
    }
    Pieces out;
    if (ranges.empty()) {
        out.pieces.push_back(Piece { QStringView(), true });
        return out;
    }
    out.storage.resize(ranges.size());
    std::vector<Cuts> cuts(ranges.size());
    static constexpr QByteArrayView byteOrderMark("\xEF\xBB\xBF");
    Parallel::forEachChunk(qsizetype(ranges.size()), [&](qsizetype k) {
        const auto [from, to] = ranges[size_t(k)];
        const QByteArrayView bytes(utf8.constData() + from, to - from);
        QString &text = out.storage[size_t(k)];
        text = QString::fromUtf8(bytes);
        // Decoding drops a byte-order mark only where the whole text starts.
        if (k > 0 && bytes.startsWith(byteOrderMark))
            text.prepend(QChar(0xFEFF));
        cuts[size_t(k)] = addressCuts(text, 0, false);
    });
    // Between the last address line of one range and the first of a later one lies a seam,
    // joined into a text of its own.
    QString seam;
    bool seamIsFirst = true;
    std::vector<QString> seams;
    seams.reserve(ranges.size() + 1);
    struct Planned {
        qsizetype seam = -1; // index into seams, else a view
        QStringView view;
        bool first = false;
    };
    std::vector<Planned> planned;
    for (size_t k = 0; k < ranges.size(); ++k) {
        const QString &text = out.storage[k];
        const Cuts &c = cuts[k];
        if (c.first < 0) {
            seam += text;
            continue;
        }
        if (seam.isEmpty()) {
            planned.push_back(Planned { -1, QStringView(text).first(c.first), seamIsFirst });
        } else {
            seams.push_back(seam + text.first(c.first));
            planned.push_back(Planned { qsizetype(seams.size() - 1), {}, seamIsFirst });
        }
        seamIsFirst = false;
        if (c.last > c.first)
            planned.push_back(Planned { -1, QStringView(text).sliced(c.first, c.last - c.first), false });
        seam = QStringView(text).sliced(c.last).toString();
    }
    if (!seam.isEmpty() || planned.empty()) {
        seams.push_back(seam);
        planned.push_back(Planned { qsizetype(seams.size() - 1), {}, seamIsFirst });
    }
    for (QString &s : seams)
        out.storage.push_back(std::move(s));
    const size_t seamBase = out.storage.size() - seams.size();
    for (const Planned &p : planned) {
        const QStringView view = p.seam >= 0 ? QStringView(out.storage[seamBase + size_t(p.seam)]) : p.view;
        out.pieces.push_back(Piece { view, p.first });
    }
    return out;
}

} // namespace M3UPieces
