/*
 * Computes the values that the kit's components show, such as fractions, tags, initials and
 * keyboard hints, from their arguments alone. The KitRules functions keep no state, and the KitQml
 * methods defined here adapt QML's doubles and language pairs to them.
 */
#include "kitrules.h"

#include "text/tr.h"
#include "text/unicodetext.h"

#include <cmath>
#include <limits>

namespace
{

// The first `count` user-perceived characters of `text`.
QString firstCharacters(const QString &text, int count)
{
    qsizetype end = 0;
    int taken = 0;
    UnicodeText::forEachGrapheme(text, [&](qsizetype start, qsizetype length) {
        end = start + length;
        return ++taken < count;
    });
    return text.left(end);
}

bool startsWithLetterOrNumber(const QString &word)
{
    // Read as a full code point, so a letter stored as a surrogate pair is recognised; an empty
    // word gives 0, which is no letter.
    const char32_t first = QStringView(word).toUcs4().value(0);
    return QChar::isLetterOrNumber(first);
}

} // namespace

double KitRules::progressFraction(double value)
{
    if (value < 1)
        return value >= 0 ? value : 0;
    return 1; // from 1 on, and not a number
}

QString KitRules::ratingText(double rating)
{
    return QStringLiteral("★ ") + QString::asprintf("%.1f", rating);
}

QString KitRules::numberTag(qint64 number)
{
    return number >= 1 ? QString::asprintf("%03lld", static_cast<long long>(number)) : QString();
}

QString KitRules::initials(const QString &title)
{
    QString result;
    int taken = 0;
    // Words starting with a symbol are skipped: "The - Big Show" gives "TB". If no word qualifies,
    // the title's first two characters serve, so "***" gives "**".
    for (const QString &word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (taken == 2)
            break;
        if (!startsWithLetterOrNumber(word))
            continue;
        result += firstCharacters(word, 1).toUpper();
        ++taken;
    }
    return taken > 0 ? result : firstCharacters(title, 2).toUpper();
}

double KitRules::programmeProgress(const QDateTime &start, const QDateTime &stop, const QDateTime &now)
{
    if (!start.isValid() || !stop.isValid() || !now.isValid())
        return 0;
    const double length = start.msecsTo(stop) / 1000.0;
    // Guards the division below against a programme that ends at or before its start.
    if (!(length > 0))
        return 0;
    // 30 minutes into a 120-minute programme gives 0.25; a time before the start is negative and
    // becomes 0.
    double q = (start.msecsTo(now) / 1000.0) / length;
    if (!(q >= 0))
        q = 0;
    return q >= 1 ? 1 : q;
}

int KitRules::inputHints(const QString &keyboard, bool secure)
{
    int hints = Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText;
    if (keyboard == QLatin1String("URL") || keyboard == QLatin1String("webSearch"))
        hints |= Qt::ImhUrlCharactersOnly;
    else if (keyboard == QLatin1String("emailAddress"))
        hints |= Qt::ImhEmailCharactersOnly;
    else if (keyboard == QLatin1String("numberPad"))
        hints |= Qt::ImhDigitsOnly;
    else if (keyboard == QLatin1String("decimalPad"))
        hints |= Qt::ImhFormattedNumbersOnly;
    else if (keyboard == QLatin1String("phonePad"))
        hints |= Qt::ImhDialableCharactersOnly;
    else if (keyboard == QLatin1String("asciiCapable"))
        hints |= Qt::ImhLatinOnly;
    if (secure)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData;
    return hints;
}

QString KitQml::numberTag(double number) const
{
    // The negated test also turns away NaN.
    if (!(number >= 1))
        return {};
    // The bound lies just below 2^63, about 9.223e18, beyond which the cast would be undefined;
    // infinity takes this branch too.
    return KitRules::numberTag(number >= 9.2e18 ? std::numeric_limits<qint64>::max() : static_cast<qint64>(number));
}

QString KitQml::tr(const QString &french, const QString &english) const
{
    return Tr::pick(french, english);
}
