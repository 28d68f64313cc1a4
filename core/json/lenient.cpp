/*
 * Reads loosely typed JSON values as texts, integers, flags and http addresses, with one set of
 * overloads for Qt's values and one for simdjson's. str is the centre: it brings a scalar to one
 * text form, which int64 and flag then read, so a change to that form changes them too. The
 * simdjson overloads of int64 and flag answer directly when the type already fits. firstURL goes
 * around str and looks at the raw strings. A value that does not fit is absent, or false for a
 * flag.
 */
#include "lenient.h"

#include "text/unicodetext.h"
#include "json/jsonfields.h"

#include <QJsonArray>
#include <QJsonValue>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace
{

constexpr bool isTrimmed(char16_t u)
{
    return UnicodeText::isWhitespace(u) || (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

locale_t cLocale()
{
    // Made once on first use and kept for the life of the process, so that strtod_l reads "." as
    // the decimal point whatever locale the program has set.
    static const locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Shortest text that reads back as the same double.
QString shortestDouble(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// Integral values within 64 bits print as integers (3.0 gives "3").
QString doubleText(double d)
{
    // The range is tested before the cast because converting a double outside qint64 is undefined.
    // The upper bound is exclusive: 2^63 is one more than the largest qint64. So 1e19 falls
    // through and prints as "1e+19".
    if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
        return QString::number(static_cast<qint64>(d));
    return shortestDouble(d);
}

// An empty text and the exact word "null" count as no value. Both are tested after trimming, so "
// null " is absent too, while "NULL" stays a text.
std::optional<QString> finished(const QString &text)
{
    const QStringView trimmed = Lenient::trimmedWithLineBreaks(text);
    if (trimmed.isEmpty() || trimmed == u"null")
        return std::nullopt;
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

bool isPlainEnd(char c)
{
    // Bytes of a multi-byte UTF-8 character fail one of the two tests whether char is signed or
    // not, so a text that may end in a Unicode space takes the slower way through finished.
    return c > ' ' && c < 0x7F;
}

std::optional<QString> textOf(std::string_view utf8)
{
    // Most texts start and end with a visible ASCII character: nothing to trim.
    if (!utf8.empty() && isPlainEnd(utf8.front()) && isPlainEnd(utf8.back())) {
        if (utf8 == "null")
            return std::nullopt;
        return QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
    }
    return finished(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

bool isTrueText(const QString &s)
{
    const QString lower = s.toLower();
    return lower == u"1" || lower == u"true" || lower == u"yes";
}

} // namespace

// Walks the whole object instead of stopping at the first hit, so the last of duplicate keys wins:
// {"a":1,"a":2} gives 2 for "a".
std::optional<JsonDocument::Element> jsonMember(simdjson::dom::object object, std::string_view key)
{
    std::optional<JsonDocument::Element> found;
    for (const auto member : object) {
        if (member.key == key)
            found = member.value;
    }
    return found;
}

namespace Lenient
{

QStringView trimmedWithLineBreaks(QStringView text)
{
    return UnicodeText::trimmed(text, isTrimmed);
}

std::optional<QString> str(const QJsonValue &value)
{
    QString text;
    switch (value.type()) {
    case QJsonValue::String:
        text = value.toString();
        break;
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QJsonValue::Double:
        return doubleText(value.toDouble());
    default:
        return std::nullopt;
    }
    return finished(text);
}

std::optional<QString> str(const Value &value)
{
    if (!value)
        return std::nullopt;
    using Type = simdjson::dom::element_type;
    const JsonDocument::Element &e = *value;
    // value_unsafe skips the error check, which is allowed only because each case has already
    // matched the type it asks for.
    switch (e.type()) {
    case Type::STRING:
        return textOf(e.get_string().value_unsafe());
    case Type::BOOL:
        return e.get_bool().value_unsafe() ? QStringLiteral("1") : QStringLiteral("0");
    case Type::INT64:
        return QString::number(e.get_int64().value_unsafe());
    case Type::UINT64:
        return QString::number(e.get_uint64().value_unsafe());
    case Type::DOUBLE:
        return doubleText(e.get_double().value_unsafe());
    default:
        return std::nullopt;
    }
}

std::optional<qint64> int64(const Value &value)
{
    if (value && value->type() == simdjson::dom::element_type::INT64)
        return value->get_int64().value_unsafe();
    // Other types go by their text: true gives 1, 12.9 gives 12, and an unsigned value above the
    // qint64 range fails in parseInt and is absent.
    const auto s = str(value);
    return s ? parseInt(*s) : std::nullopt;
}

bool flag(const Value &value)
{
    if (value && value->type() == simdjson::dom::element_type::BOOL)
        return value->get_bool().value_unsafe();
    // The number 1 and the text " Yes " are true this way; 2 and a missing value are false.
    const auto s = str(value);
    return s && isTrueText(*s);
}

std::optional<QString> firstURL(const Value &value)
{
    if (!value)
        return std::nullopt;
    // Accepts "https" as well, but is case-sensitive and does not trim. substr from 0 is valid on
    // a text shorter than four bytes.
    const auto startsWithHttp = [](std::string_view s) { return s.substr(0, 4) == "http"; };
    std::string_view text;
    if (value->get_string().get(text) == simdjson::SUCCESS)
        return startsWithHttp(text) ? std::optional(QString::fromUtf8(text.data(), qsizetype(text.size())))
                                    : std::nullopt;
    simdjson::dom::array array;
    if (value->get_array().get(array) != simdjson::SUCCESS)
        return std::nullopt;
    for (const JsonDocument::Element e : array) {
        if (e.get_string().get(text) == simdjson::SUCCESS && startsWithHttp(text))
            return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    return std::nullopt;
}

std::optional<QString> str(const QJsonObject &object, QStringView key)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return std::nullopt;
    return str(it.value());
}

std::optional<qint64> parseInt(QStringView s)
{
    // Integer syntax first: an optional sign, then digits only.
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    bool digitsOnly = i < s.size();
    for (qsizetype j = i; j < s.size(); ++j) {
        if (s[j] < u'0' || s[j] > u'9') {
            digitsOnly = false;
            break;
        }
    }
    if (digitsOnly) {
        bool ok = false;
        const qint64 v = (s[0] == u'+' ? s.sliced(1) : s).toLongLong(&ok, 10);
        if (ok)
            return v;
        // Digits that overflow end here instead of going on to the double, which would round
        // -9223372036854775809 to the smallest qint64 and pass the range test below.
        return std::nullopt;
    }
    // The fraction is cut towards zero, so "-12.9" gives -12. The "inf" and "nan" that strtod
    // understands are refused.
    const auto d = parseDouble(s);
    if (!d || !std::isfinite(*d))
        return std::nullopt;
    const double t = std::trunc(*d);
    if (t < -9223372036854775808.0 || t >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(t);
}

std::optional<double> parseDouble(QStringView text)
{
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return std::nullopt;
    const char *begin = bytes.constData();
    char *end = nullptr;
    const double d = strtod_l(begin, &end, cLocale());
    // strtod stops at the first character it cannot use, so "12abc" leaves end short of the size.
    // Overflow comes back as infinity, not as absent, and parseInt refuses it itself.
    if (end == begin || end != begin + bytes.size())
        return std::nullopt;
    return d;
}

std::optional<qint64> int64(const QJsonValue &value)
{
    // A Qt number goes through text as well: 3.0 prints as "3" and 3.7 as "3.7", and both read as
    // 3.
    const auto s = str(value);
    if (!s)
        return std::nullopt;
    return parseInt(*s);
}

std::optional<qint64> int64(const QJsonObject &object, QStringView key)
{
    const auto s = str(object, key);
    if (!s)
        return std::nullopt;
    return parseInt(*s);
}

bool flag(const QJsonObject &object, QStringView key)
{
    const auto s = str(object, key);
    if (!s)
        return false;
    const QString lower = s->toLower();
    return lower == u"1" || lower == u"true" || lower == u"yes";
}

std::optional<QString> firstURL(const QJsonObject &object, QStringView key)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        return std::nullopt;
    const QJsonValue v = it.value();
    if (v.isString()) {
        const QString s = v.toString();
        return s.startsWith(u"http") ? std::optional(s) : std::nullopt;
    }
    if (v.isArray()) {
        for (const QJsonValue e : v.toArray()) {
            if (e.isString() && e.toString().startsWith(u"http"))
                return e.toString();
        }
    }
    return std::nullopt;
}

} // namespace Lenient
