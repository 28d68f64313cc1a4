#pragma once

#include "collector.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <optional>

class QIODevice;

// XMLTV guides, plain or gzip-compressed, read as a stream: only the programmes of the wanted
// channels from 3 hours before now to 36 hours after it are kept. Nothing fails: data that is not
// a guide gives an empty result, and a guide broken in the middle gives what came before.
namespace XMLTV
{

// What one document gave: the kept programmes, and whether it held any channel or programme at
// all (an error page or object in place of a guide holds none).
struct Reading {
    Guide guide;
    bool heldGuideItems = false;
};

[[nodiscard]] Guide parse(const QByteArray &data, const QSet<QString> &wanted, const QDateTime &now);
// Reads the device in pieces, so memory follows the programmes kept rather than the file's size;
// a large guide's pieces are parsed side by side on the thread pool (a gzip guide inflated on a
// thread of its own meanwhile), which the result does not show.
[[nodiscard]] Guide parse(QIODevice &device, const QSet<QString> &wanted, const QDateTime &now);
// The same, telling a guide from something else. With no wanted channel the whole document is
// still read to tell.
[[nodiscard]] Reading read(QIODevice &device, const QSet<QString> &wanted, const QDateTime &now);
// The same, the document parsed in pieces of about pieceBytes side by side where that is safe;
// 0 parses it with one parser. Either gives the same reading.
[[nodiscard]] Reading read(QIODevice &device, const QSet<QString> &wanted, const QDateTime &now, qsizetype pieceBytes);

// "YYYYMMDDhhmm[ss] [+hhmm]": at least 12 digits; an offset of "+hhmm" or "+hh:mm", else UTC.
[[nodiscard]] std::optional<QDateTime> date(const std::optional<QString> &text);
// The same rule on the raw UTF-8 bytes of an attribute, as seconds since 1970.
[[nodiscard]] std::optional<qint64> epochSeconds(QByteArrayView text);

} // namespace XMLTV
