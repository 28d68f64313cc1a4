#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// Recognises and unwraps gzip-compressed downloads (playlists, guide files).
namespace Gzip
{

// Inflated bodies beyond this stop with no result instead of exhausting memory.
inline constexpr qsizetype maxInflatedSize = qsizetype(512) * 1024 * 1024;

// At least 3 bytes starting with the magic 1F 8B.
[[nodiscard]] bool isGzip(QByteArrayView data);

// The inflated body of one gzip member, or nothing for anything malformed. The header's optional
// fields are skipped by hand and the trailer is ignored, so a bad CRC or length still inflates.
[[nodiscard]] std::optional<QByteArray> decompress(QByteArrayView data, qsizetype limit = maxInflatedSize);

} // namespace Gzip
