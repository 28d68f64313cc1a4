/*
 * Works out the texts of the settings rows and choices from the values handed in, keeping no state
 * between calls. sourceRows() chooses its rows by the kind of source and shortens server and
 * playlist addresses through hostOf(). subscriptionEnd(), connections() and versionText() decide
 * how a missing value reads, or whether it gives a text at all.
 */
#include "settingsrules.h"

#include "format.h"
#include "text/tr.h"

#include <QUrl>

namespace SettingsRules
{
QList<Row> sourceRows(const std::optional<Source> &source)
{
    if (!source)
        return { { QStringLiteral("Source"), Tr::pick(QStringLiteral("Aucune"), QStringLiteral("None")) } };
    switch (source->kind()) {
    case Source::Kind::Xtream: {
        // Used without a null test, as is playlistSource() below: both rely on the kind matching
        // what the source holds.
        const XtreamAccount *account = source->xtreamAccount();
        return {
            { Tr::pick(QStringLiteral("Compte Xtream"), QStringLiteral("Xtream account")), account->username },
            { Tr::pick(QStringLiteral("Serveur"), QStringLiteral("Server")), hostOf(account->server) },
        };
    }
    case Source::Kind::Playlist:
        return { { QStringLiteral("Playlist"), hostOf(source->playlistSource()->url) } };
    case Source::Kind::Demo:
        break;
    }
    return { { QStringLiteral("Source"), Tr::pick(QStringLiteral("Démonstration"), QStringLiteral("Demo")) } };
}

QString hostOf(const QString &address)
{
    // Strict mode turns down malformed addresses that Qt's default tolerant mode would try to
    // repair; those go on to the fallback below.
    const QUrl url(address, QUrl::StrictMode);
    if (url.isValid() && !url.host().isEmpty())
        return url.host();
    // Shown as stored, less any "user:password@" a broken address may still carry.
    const qsizetype scheme = address.indexOf(QStringLiteral("://"));
    const qsizetype start = scheme < 0 ? 0 : scheme + 3;
    const qsizetype slash = address.indexOf(QLatin1Char('/'), start);
    // The last "@" up to the first slash is taken, so an "@" inside a password is cut along with
    // it, while one later in the path stays. In "bob:pw@my tv/x" start is 0, slash 12 and at 6,
    // which leaves "my tv/x".
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'), slash < 0 ? -1 : slash);
    if (at >= start && (slash < 0 || at < slash))
        return address.left(start) + address.mid(at + 1);
    return address;
}

QString subscriptionEnd(const std::optional<QDateTime> &expiry)
{
    if (!expiry)
        return Tr::pick(QStringLiteral("Illimité"), QStringLiteral("Never"));
    QString text = Format::day(*expiry);
    // Only the first character is raised; the rest stays as Format::day() wrote it, and an empty
    // text stays empty.
    if (!text.isEmpty())
        text.replace(0, 1, text.left(1).toUpper());
    return text;
}

std::optional<QString> connections(const AccountInfo &account)
{
    if (!account.maxConnections)
        return std::nullopt;
    // A missing active count reads as zero: a maximum of 2 alone gives "0 / 2".
    return QString::number(account.activeConnections.value_or(0)) + QStringLiteral(" / ")
        + QString::number(*account.maxConnections);
}

QString versionText(const QString &shortVersion, const QString &build)
{
    // Each half falls back by itself: "2.3" with an empty build gives "2.3 (1)".
    return (shortVersion.isEmpty() ? QStringLiteral("1.0") : shortVersion) + QStringLiteral(" (")
        + (build.isEmpty() ? QStringLiteral("1") : build) + QLatin1Char(')');
}

QList<Option> liveFormatOptions()
{
    return {
        { QStringLiteral("auto"), Tr::pick(QStringLiteral("Automatique"), QStringLiteral("Automatic")) },
        { QStringLiteral("ts"),
            Tr::pick(QStringLiteral("MPEG-TS (le plus compatible)"), QStringLiteral("MPEG-TS (most compatible)")) },
        { QStringLiteral("m3u8"), QStringLiteral("HLS") },
    };
}

// The values are milliseconds and each label repeats its value in seconds, 1500 as 1.5 s, so the
// two must be changed together.
QList<Option> bufferOptions()
{
    return {
        { 1000, Tr::pick(QStringLiteral("Courte (1 s)"), QStringLiteral("Short (1 s)")) },
        { 1500, Tr::pick(QStringLiteral("Normale (1,5 s)"), QStringLiteral("Normal (1.5 s)")) },
        { 3000, Tr::pick(QStringLiteral("Longue (3 s)"), QStringLiteral("Long (3 s)")) },
        { 6000, Tr::pick(QStringLiteral("Très longue (6 s)"), QStringLiteral("Very long (6 s)")) },
    };
}
} // namespace SettingsRules
