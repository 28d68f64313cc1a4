#pragma once

#include "text/tr.h"
#include "json/jsonfields.h"
#include "json/lenient.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

// Readers shared by the Xtream reply builders: typed fields over the lenient readers.
namespace XtreamReaders
{
using Lenient::Value;
using Object = simdjson::dom::object;

// An optional sign followed by digits only; nothing else.
[[nodiscard]] std::optional<qint64> parseDecimal(QStringView text);
[[nodiscard]] std::optional<int> fitInt(std::optional<qint64> v);
[[nodiscard]] std::optional<int> intOf(const Value &value);
// Seconds since 1970, when at least 1.
[[nodiscard]] std::optional<QDateTime> dateOf(const Value &value);
// str() already trims what an image address is trimmed of, so the text is kept without a copy.
[[nodiscard]] std::optional<QString> imageOf(const Value &value);
[[nodiscard]] bool looksLikeImage(QStringView trimmed);
// Decimal comma accepted; a 0-100 scale becomes 0-10.
[[nodiscard]] std::optional<double> rating(const std::optional<QString> &text);
[[nodiscard]] std::optional<double> ratingOf(const Value &value);
[[nodiscard]] std::optional<int> yearInRange(std::optional<qint64> v);
// The first four characters as a year from 1900 to 2100 ("2019-05-01" -> 2019).
[[nodiscard]] std::optional<int> yearOfText(const std::optional<QString> &text);
// Used as is when present, 0 included; else read from the "duration" text.
[[nodiscard]] std::optional<int> durationOf(const Value &durationSecs, const Value &duration);
// Guide texts usually come base64-encoded, but some panels send them plain.
[[nodiscard]] QString guideText(const std::optional<QString> &text);

// Lenient::str as one function, for firstOf.
[[nodiscard]] inline std::optional<QString> textOf(const Value &value)
{
    return Lenient::str(value);
}

[[nodiscard]] std::optional<Object> objectOf(const Value &value);
[[nodiscard]] std::optional<simdjson::dom::array> arrayOf(const Value &value);

template <typename T> std::optional<T> orElse(std::optional<T> first, const std::optional<T> &second)
{
    return first ? first : second;
}

// The reading of the first value that gives one; later values are not read once one does.
template <typename Read> auto firstOf(Read read, const Value &first, const Value &second) -> decltype(read(first))
{
    if (auto value = read(first))
        return value;
    return read(second);
}

// Fallback texts, read once per reply so that a whole list speaks one language.
struct Fallbacks {
    QString untitledChannel = Tr::pick(QStringLiteral("Sans nom"), QStringLiteral("Untitled"));
    QString untitled = Tr::pick(QStringLiteral("Sans titre"), QStringLiteral("Untitled"));
    QString episode = Tr::pick(QStringLiteral("Épisode "), QStringLiteral("Episode "));
};

} // namespace XtreamReaders
