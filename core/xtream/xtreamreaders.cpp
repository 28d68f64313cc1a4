/*
 * Narrows loosely typed JSON values and texts from a player API reply into checked optionals, so
 * that the caller gets a usable value or none. Readers of numbers and texts go through Lenient
 * first, then apply their own range or shape check. guideText differs: it gives the text as sent
 * when decoding fails. durationOf calls XtreamParse::parseDuration, which in turn uses
 * parseDecimal from here, so a change to the accepted digits reaches both.
 */
#include "xtreamreaders.h"

#include "text/texttools.h"
#include "text/unicodetext.h"
#include "xtream/xtreamparse.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace
{

bool isBase64Letter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'+' || c == u'/';
}

// Standard padded base64; characters outside the alphabet are skipped.
std::optional<QByteArray> decodeBase64(QStringView text)
{
    QByteArray kept;
    kept.reserve(text.size());
    qsizetype padding = 0;
    for (const QChar c : text) {
        if (isBase64Letter(c.unicode())) {
            // Padding may only end the text: a letter after '=' refuses the whole of it.
            if (padding > 0)
                return std::nullopt;
            kept.append(char(c.unicode()));
        } else if (c == u'=') {
            ++padding;
            kept.append('=');
        }
    }
    // The first test refuses text without a single letter, empty text included. Padding counts
    // towards the length, so "QUI=" passes with 4 while "QUI" fails with 3.
    if (kept.size() == padding || padding > 2 || kept.size() % 4 != 0)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(kept, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

bool hasStrayControl(QStringView text)
{
    return std::any_of(text.begin(), text.end(),
        [](QChar c) { return c.category() == QChar::Other_Control && c != u'\t' && c != u'\n' && c != u'\r'; });
}

} // namespace

namespace XtreamReaders
{

std::optional<qint64> parseDecimal(QStringView text)
{
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    if (i == text.size())
        return std::nullopt;
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text[j] < u'0' || text[j] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    // Only digits are left after the sign, so ok is false just on overflow: 9223372036854775808
    // gives no value.
    const qint64 v = text.toLongLong(&ok, 10);
    return ok ? std::optional(v) : std::nullopt;
}

std::optional<int> fitInt(std::optional<qint64> v)
{
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<int> intOf(const Value &value)
{
    return fitInt(Lenient::int64(value));
}

std::optional<QDateTime> dateOf(const Value &value)
{
    const auto secs = Lenient::int64(value);
    if (!secs || *secs < 1)
        return std::nullopt;
    const QDateTime date = QDateTime::fromSecsSinceEpoch(*secs, Qt::UTC);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

bool looksLikeImage(QStringView trimmed)
{
    return trimmed.startsWith(u"http") && UnicodeText::graphemeCount(trimmed) > 10;
}

std::optional<QString> imageOf(const Value &value)
{
    auto text = Lenient::str(value);
    return text && looksLikeImage(*text) ? text : std::nullopt;
}

std::optional<double> rating(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString s = *text;
    s.replace(u',', u'.');
    const auto value = Lenient::parseDouble(s);
    // Zero and below count as no rating. 85 becomes 8.5, while 10 is still read on the ten-point
    // scale and stays 10.
    if (!value || !std::isfinite(*value) || *value <= 0)
        return std::nullopt;
    return *value > 10 ? *value / 10 : *value;
}

std::optional<double> ratingOf(const Value &value)
{
    return rating(Lenient::str(value));
}

std::optional<int> yearInRange(std::optional<qint64> v)
{
    if (!v || *v < 1900 || *v > 2100)
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<int> yearOfText(const std::optional<QString> &text)
{
    // first(4) needs at least four characters, so the length is checked before it.
    if (!text || text->size() < 4)
        return std::nullopt;
    return TextTools::yearOf(QStringView(*text).first(4));
}

std::optional<int> durationOf(const Value &durationSecs, const Value &duration)
{
    // A count beyond the int range reads as absent here and falls through to the text.
    if (const auto secs = intOf(durationSecs))
        return secs;
    const auto text = Lenient::str(duration);
    return text ? fitInt(XtreamParse::parseDuration(*text)) : std::nullopt;
}

QString guideText(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QString();
    const auto bytes = decodeBase64(*text);
    if (!bytes)
        return *text;
    // A plain title may also be valid base64 («Film»); its decoding then holds control characters,
    // and the text is kept as sent.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The result must be a QString: decode() converts lazily, and hasError() tells about the
    // conversion only once it has run. "Film" decodes to the bytes 16 29 66 in hex, and the first
    // is a control character.
    const QString decoded = utf8.decode(*bytes);
    if (utf8.hasError() || hasStrayControl(decoded))
        return *text;
    return decoded;
}

std::optional<Object> objectOf(const Value &value)
{
    Object object;
    // The object is a view into the parsed document and is valid only as long as the parser keeps
    // that document.
    if (!value || value->get_object().get(object) != simdjson::SUCCESS)
        return std::nullopt;
    return object;
}

std::optional<simdjson::dom::array> arrayOf(const Value &value)
{
    simdjson::dom::array array;
    if (!value || value->get_array().get(array) != simdjson::SUCCESS)
        return std::nullopt;
    return array;
}

} // namespace XtreamReaders
