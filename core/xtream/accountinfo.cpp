/*
 * Derives the live stream extension and the remaining days from fields already read, changing
 * nothing.
 */
#include "accountinfo.h"

#include <limits>

QString AccountInfo::liveExtension() const
{
    bool hasTs = false;
    bool hasM3u8 = false;
    for (const QString &format : allowedFormats) {
        const QString lower = format.toLower();
        hasTs = hasTs || lower == u"ts";
        hasM3u8 = hasM3u8 || lower == u"m3u8";
    }
    return hasM3u8 && !hasTs ? QStringLiteral("m3u8") : QStringLiteral("ts");
}

std::optional<int> AccountInfo::daysLeft(const QDateTime &now) const
{
    if (!expiry)
        return std::nullopt;
    constexpr qint64 day = 86'400'000;
    const qint64 msecs = now.msecsTo(*expiry);
    if (msecs <= 0)
        return 0;
    // Rounds a started day up: 90,000,000 ms is one day and a remainder, giving 2, while exactly
    // 86,400,000 ms gives 1.
    const qint64 days = msecs / day + (msecs % day != 0 ? 1 : 0);
    return static_cast<int>(std::min<qint64>(days, std::numeric_limits<int>::max()));
}
