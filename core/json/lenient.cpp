#include "lenient.h"

#include <QJsonArray>
#include <QJsonValue>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace
{

bool isTrimmed(QChar c)
{
    const char16_t u = c.unicode();
    if (u == 0x09 || (u >= 0x0A && u <= 0x0D) || u == 0x85)
        return true;
    switch (c.category()) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

locale_t cLocale()
{
    static const locale_t loc = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return loc;
}

// Shortest text that reads back as the same double.
QString shortestDouble(double d)
{
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

} // namespace

namespace Lenient
{

QStringView trimmedWithLineBreaks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmed(text[begin]))
        ++begin;
    while (end > begin && isTrimmed(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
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
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Integral values within 64 bits print as integers (3.0 gives "3").
        if (std::isfinite(d) && d == std::trunc(d) && d >= -9223372036854775808.0 && d < 9223372036854775808.0)
            return QString::number(static_cast<qint64>(d));
        text = shortestDouble(d);
        break;
    }
    default:
        return std::nullopt;
    }
    const QStringView trimmed = trimmedWithLineBreaks(text);
    if (trimmed.isEmpty() || trimmed == u"null")
        return std::nullopt;
    return trimmed.size() == text.size() ? text : trimmed.toString();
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
        return std::nullopt;
    }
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
    if (end == begin || end != begin + bytes.size())
        return std::nullopt;
    return d;
}

std::optional<qint64> int64(const QJsonValue &value)
{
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
