#include "xmltv.h"
#include "blockqueue.h"
#include "common/gzip.h"
#include "common/gzipinflater.h"
#include "pieceparser.h"
#include "programmefilter.h"

#include <QIODevice>

#include <cstring>
#include <thread>

namespace
{

constexpr qint64 windowBefore = 3 * 3600;
constexpr qint64 windowAfter = 36 * 3600;
constexpr qint64 maxOffset = 18 * 3600;
constexpr qsizetype readChunk = 256 * 1024;
// Parsed side by side in pieces of this many bytes (of those the filter passes on).
constexpr qsizetype parallelPiece = 1024 * 1024;
// Inflated pieces waiting for the filter at most.
constexpr qsizetype inflatedBlocks = 16;

QSet<QByteArray> utf8(const QSet<QString> &texts)
{
    QSet<QByteArray> out;
    out.reserve(texts.size());
    for (const QString &t : texts)
        out.insert(t.toUtf8());
    return out;
}

// Runs the document, given piece by piece by next() until it gives an empty piece, through the
// parser: first through the inflater when it is gzip, then past the filter that drops the
// programmes of unwanted channels.
template <typename Next>
XMLTV::Reading collect(const QSet<QString> &wanted, const QDateTime &now, qsizetype pieceBytes, bool gzip, Next next)
{
    const QSet<QByteArray> ids = utf8(wanted);
    XMLTV::PieceParser parser(
        ids, now.addSecs(-windowBefore).toSecsSinceEpoch(), now.addSecs(windowAfter).toSecsSinceEpoch(), pieceBytes);
    ProgrammeFilter filter(ids, [&parser](QByteArrayView bytes) { return parser.feed(bytes); });
    parser.watch(&filter);
    const auto result = [&]() {
        filter.finish();
        return parser.finish();
    };
    if (!gzip) {
        for (QByteArrayView piece = next(); !piece.isEmpty() && filter.push(piece); piece = next()) { }
        return result();
    }
    // A gzip guide that does not inflate to its end is no guide at all, whatever came before the
    // damage and however the bytes arrived: once the parser has stopped (an XML error), the rest is
    // still inflated to learn whether the stream ends properly. An XML error inside a good stream
    // keeps what came before it.
    bool parsing = true;
    if (pieceBytes <= 0) {
        GzipInflater inflater([&filter, &parsing](QByteArrayView out) {
            parsing = parsing && filter.push(out);
            return true;
        });
        for (QByteArrayView piece = next(); !piece.isEmpty() && inflater.push(piece); piece = next()) { }
        if (!inflater.finished())
            return XMLTV::Reading {};
        return result();
    }
    // Inflating takes about as long as filtering and cutting the bytes: this thread inflates while
    // another filters and cuts, and the pool parses.
    BlockQueue inflated(inflatedBlocks);
    std::thread cutter([&] {
        for (QByteArray block; inflated.pop(block);) {
            parsing = parsing && filter.push(block);
            inflated.giveBack(std::move(block));
        }
    });
    GzipInflater inflater([&inflated](QByteArrayView out) {
        QByteArray block = inflated.spare();
        block.resize(0);
        block.append(out);
        inflated.push(std::move(block));
        return true;
    });
    for (QByteArrayView piece = next(); !piece.isEmpty() && inflater.push(piece); piece = next()) { }
    inflated.close();
    cutter.join();
    if (!inflater.finished())
        return XMLTV::Reading {};
    return result();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int number(QByteArrayView digits)
{
    int n = 0;
    for (const char c : digits)
        n = n * 10 + (c - '0');
    return n;
}

// Space, tab and the Unicode space separators, as UTF-8; the length of the one at p, else 0.
qsizetype spaceAt(QByteArrayView s, qsizetype p)
{
    static const char *const spaces[]
        = { " ", "\t", "\xC2\xA0", "\xE1\x9A\x80", "\xE2\x80\xAF", "\xE2\x81\x9F", "\xE3\x80\x80" };
    const QByteArrayView rest = s.sliced(p);
    for (const char *space : spaces) {
        if (rest.startsWith(QByteArrayView(space)))
            return qsizetype(std::strlen(space));
    }
    // U+2000 to U+200A
    if (rest.size() >= 3 && quint8(rest[0]) == 0xE2 && quint8(rest[1]) == 0x80 && quint8(rest[2]) >= 0x80
        && quint8(rest[2]) <= 0x8A)
        return 3;
    return 0;
}

QByteArrayView trimSpaces(QByteArrayView s)
{
    qsizetype b = 0;
    for (qsizetype n = 0; b < s.size() && (n = spaceAt(s, b)) > 0;)
        b += n;
    s = s.sliced(b);
    // Trailing: all separators end in a byte that cannot start one, so test candidates backwards.
    bool trimmed = true;
    while (trimmed && !s.isEmpty()) {
        trimmed = false;
        for (qsizetype len = 1; len <= 3 && len <= s.size(); ++len) {
            if (spaceAt(s, s.size() - len) == len) {
                s.chop(len);
                trimmed = true;
                break;
            }
        }
    }
    return s;
}

// "+hhmm" or "+hh:mm" (with "-" for west), in seconds; 0 for anything else, including zone names.
qint64 offsetSeconds(QByteArrayView rest)
{
    if (rest.size() < 5 || (rest[0] != '+' && rest[0] != '-'))
        return 0;
    const qsizetype minutesAt = (rest[3] == ':' && rest.size() >= 6) ? 4 : 3;
    const QByteArrayView hours = rest.sliced(1, 2);
    const QByteArrayView minutes = rest.sliced(minutesAt, 2);
    if (!isDigit(hours[0]) || !isDigit(hours[1]) || !isDigit(minutes[0]) || !isDigit(minutes[1]))
        return 0;
    const qint64 seconds = number(hours) * 3600 + number(minutes) * 60;
    return rest[0] == '-' ? -seconds : seconds;
}

// Days from 1970-01-01 to the given Gregorian date.
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + qint64(doe) - 719468;
}

} // namespace

namespace XMLTV
{

Guide parse(const QByteArray &data, const QSet<QString> &wanted, const QDateTime &now)
{
    if (wanted.isEmpty())
        return {};
    qsizetype at = 0;
    return collect(wanted, now, 0, Gzip::isGzip(data), [&]() {
        const QByteArrayView piece = QByteArrayView(data).sliced(at, std::min(readChunk, data.size() - at));
        at += piece.size();
        return piece;
    }).guide;
}

Guide parse(QIODevice &device, const QSet<QString> &wanted, const QDateTime &now)
{
    if (wanted.isEmpty())
        return {};
    return read(device, wanted, now).guide;
}

Reading read(QIODevice &device, const QSet<QString> &wanted, const QDateTime &now)
{
    return read(device, wanted, now, parallelPiece);
}

Reading read(QIODevice &device, const QSet<QString> &wanted, const QDateTime &now, qsizetype pieceBytes)
{
    QByteArray buffer(readChunk, Qt::Uninitialized);
    const auto readPiece = [&]() {
        const qint64 n = device.read(buffer.data(), buffer.size());
        return QByteArrayView(buffer.constData(), n > 0 ? qsizetype(n) : 0);
    };
    // A slow device may give fewer bytes than the magic: read until it is known.
    QByteArray head;
    while (head.size() < 3) {
        const QByteArrayView piece = readPiece();
        if (piece.isEmpty())
            break;
        head.append(piece);
    }
    bool headGiven = false;
    return collect(wanted, now, pieceBytes, Gzip::isGzip(head), [&]() {
        if (!headGiven) {
            headGiven = true;
            return QByteArrayView(head);
        }
        return readPiece();
    });
}

std::optional<qint64> epochSeconds(QByteArrayView text)
{
    text = trimSpaces(text);
    qsizetype digits = 0;
    while (digits < text.size() && isDigit(text[digits]))
        ++digits;
    if (digits < 12)
        return std::nullopt;
    const int year = number(text.sliced(0, 4));
    const int month = number(text.sliced(4, 2));
    const int day = number(text.sliced(6, 2));
    const int hour = number(text.sliced(8, 2));
    const int minute = number(text.sliced(10, 2));
    const int second = digits >= 14 ? number(text.sliced(12, 2)) : 0;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    const qint64 offset = offsetSeconds(trimSpaces(text.sliced(digits)));
    if (offset > maxOffset || offset < -maxOffset)
        return std::nullopt;
    // Day 31 of a shorter month rolls into the next one, as a lenient calendar would.
    const qint64 days = daysFromCivil(year, unsigned(month), 1) + (day - 1);
    return days * 86400 + hour * 3600 + minute * 60 + second - offset;
}

std::optional<QDateTime> date(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const std::optional<qint64> seconds = epochSeconds(text->toUtf8());
    if (!seconds)
        return std::nullopt;
    return QDateTime::fromSecsSinceEpoch(*seconds, Qt::UTC);
}

} // namespace XMLTV
