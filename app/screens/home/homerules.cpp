/*
 * Turns catalogue, library and subscription data into what the home screen displays. Each function
 * works from its arguments alone and changes none of them, so calls can come in any order. Missing
 * data comes back as an empty optional or list, or as -1, and the caller has to test for it. The
 * channel functions build on each other: discoverChannels asks discovers first, so both agree on
 * when suggestions appear.
 */
#include "homerules.h"

#include "format.h"
#include "text/texttools.h"
#include "text/tr.h"

#include <QSet>
#include <algorithm>

namespace HomeRules
{
QString greeting(int hour)
{
    if (hour >= 5 && hour <= 11)
        return Tr::pick(QStringLiteral("Bonjour"), QStringLiteral("Good morning"));
    if (hour >= 12 && hour <= 17)
        return Tr::pick(QStringLiteral("Bon après-midi"), QStringLiteral("Good afternoon"));
    // Takes hours 18 to 23 and 0 to 4, and also any value outside the day.
    return Tr::pick(QStringLiteral("Bonsoir"), QStringLiteral("Good evening"));
}

std::optional<Badge> subscriptionBadge(std::optional<int> daysLeft)
{
    // No known end date gives no badge, and neither do 31 days; 30 days do.
    if (!daysLeft || *daysLeft > 30)
        return std::nullopt;
    // A date already past counts as 0: -3 becomes 0, which reads as expired and is urgent.
    const int days = std::max(*daysLeft, 0);
    const bool urgent = days <= 7;
    if (days == 0)
        return Badge { Tr::pick(QStringLiteral("Abonnement expiré"), QStringLiteral("Subscription expired")), urgent };
    const QString count = QString::number(days);
    return Badge { Tr::pick(QStringLiteral("Abonnement : ") + count + QStringLiteral(" j"),
                       QStringLiteral("Subscription: ") + count
                           + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"))),
        urgent };
}

QList<LiveChannel> recentNotFavorite(const QList<LiveChannel> &recent, const QList<LiveChannel> &favorites)
{
    // A set of ids keeps each lookup cheap, so the favourites are not scanned again for every
    // recent channel.
    QSet<QString> favoriteIds;
    for (const auto &channel : favorites)
        favoriteIds.insert(channel.id);
    QList<LiveChannel> list;
    for (const auto &channel : recent) {
        if (!favoriteIds.contains(channel.id))
            list.append(channel);
    }
    return list;
}

bool discovers(const QList<LiveChannel> &favorites, const QList<LiveChannel> &recent)
{
    return favorites.isEmpty() && recent.isEmpty();
}

QList<LiveChannel> discoverChannels(
    const QList<LiveChannel> &favorites, const QList<LiveChannel> &recent, const QList<LiveChannel> &visible)
{
    if (!discovers(favorites, recent))
        return {};
    return visible.mid(0, discoverLimit);
}

std::optional<double> resumeFraction(const LibraryData &library, const QString &id)
{
    const auto saved = library.resume(id);
    if (!saved)
        return std::nullopt;
    // Written as a negation so that a NaN duration also ends here instead of reaching the
    // division.
    if (!(saved->duration > 0))
        return 0.0;
    // 30 s of 120 s gives 0.25; a position past the end gives 1.0.
    return std::clamp(saved->position / saved->duration, 0.0, 1.0);
}

std::optional<QString> resumeSubtitle(const ContentRef &ref, const LibraryData &library)
{
    const auto saved = library.resume(ref.id);
    if (!saved)
        return ref.group;
    QString time;
    if (saved->duration > 0) {
        // A position beyond the duration leaves 0, not a negative time.
        const QString left = Format::duration(std::max(saved->duration - saved->position, 0.0));
        time = Tr::pick(QStringLiteral("Reste ") + left, left + QStringLiteral(" left"));
    } else {
        time = Format::resume(saved->position);
    }
    if (ref.kind == ContentKind::Episode)
        return ref.name + QStringLiteral(" · ") + time;
    return time;
}

QString resumeTitle(const ContentRef &ref)
{
    if (ref.kind == ContentKind::Episode && ref.seriesName)
        return *ref.seriesName;
    return ref.name;
}

qsizetype newReleasesCategory(const QList<Category> &visible)
{
    static const QStringList keywords { QStringLiteral("nouveau"), QStringLiteral("new"), QStringLiteral("recent"),
        QStringLiteral("dernier") };
    // Categories are the outer loop, so the earliest matching category wins whichever keyword it
    // holds. A keyword also matches inside a word: "news" contains "new".
    for (qsizetype i = 0; i < visible.size(); ++i) {
        const QString folded = TextTools::fold(visible[i].name);
        for (const QString &keyword : keywords) {
            if (folded.contains(keyword))
                return i;
        }
    }
    return visible.isEmpty() ? -1 : 0;
}
} // namespace HomeRules
