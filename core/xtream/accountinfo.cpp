#include "accountinfo.h"

QString AccountInfo::liveExtension() const
{
    return QStringLiteral("ts");
}

std::optional<int> AccountInfo::daysLeft(const QDateTime &) const
{
    return std::nullopt;
}
