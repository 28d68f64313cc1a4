/*
 * Turns dates and second counts into display text in French or American English. The language is
 * asked of Tr at each call, while the two locales are fixed, so the system's own locale does not
 * affect the wording. Second counts pass through `wholeSeconds` before they are split into hours
 * and minutes.
 */
#include "format.h"

#include "text/tr.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace
{

const QLocale &french()
{
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}

const QLocale &american()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

} // namespace

qint64 Format::wholeSeconds(double seconds)
{
    // Negative values, NaN and both infinities count as 0.
    if (!std::isfinite(seconds) || !(seconds >= 0))
        return 0;
    // 2^63 is exactly representable; anything from there on does not fit.
    if (seconds >= 9223372036854775808.0)
        return std::numeric_limits<qint64>::max();
    return static_cast<qint64>(seconds);
}

QString Format::hour(const QDateTime &date)
{
    const QDateTime local = date.toLocalTime();
    if (!Tr::english())
        return french().toString(local, QStringLiteral("HH:mm"));
    // The 24-hour setting matters only in English; French uses 24 hours regardless.
    return american().toString(local, Tr::clock24() ? QStringLiteral("HH:mm") : QStringLiteral("h:mm AP"));
}

QString Format::day(const QDateTime &date)
{
    const QDateTime local = date.toLocalTime();
    if (Tr::english())
        return american().toString(local, QStringLiteral("dddd, MMMM d"));
    return french().toString(local, QStringLiteral("dddd d MMMM"));
}

QString Format::duration(double seconds)
{
    const qint64 n = wholeSeconds(seconds);
    // Leftover seconds are dropped: 5430 gives 1 hour and 30 minutes, and 59 gives "0 min".
    const qint64 minutes = (n % 3600) / 60;
    if (n < 3600)
        return QString::number(minutes) + QStringLiteral(" min");
    const char *pattern = Tr::english() ? "%lldh %02lld" : "%lld h %02lld";
    return QString::asprintf(pattern, static_cast<long long>(n / 3600), static_cast<long long>(minutes));
}

QString Format::resume(double seconds)
{
    // Below a minute the time would read "0 min", so it is left out.
    if (seconds < 60)
        return Tr::pick(QStringLiteral("Reprendre"), QStringLiteral("Resume"));
    return Tr::pick(QStringLiteral("Reprendre à "), QStringLiteral("Resume at ")) + duration(seconds);
}

QString Format::clock(double seconds)
{
    const long long n = wholeSeconds(seconds);
    if (n < 3600)
        return QString::asprintf("%lld:%02lld", (n % 3600) / 60, n % 60);
    // 3725 seconds gives "1:02:05", while 125 takes the branch above and gives "2:05".
    return QString::asprintf("%lld:%02lld:%02lld", n / 3600, (n % 3600) / 60, n % 60);
}
