#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Rules that turn cluttered provider names into display names, badges and years, flag adult
// categories and fold search words. Every function is pure and safe to call from any thread;
// the tables are built once on first use and never change.
namespace TextTools
{

struct CleanChannel {
    QString name;
    QStringList badges;

    bool operator==(const CleanChannel &) const = default;
};

struct CleanTitle {
    QString name;
    std::optional<int> year;
    QStringList badges;

    bool operator==(const CleanTitle &) const = default;
};

struct Superscript {
    QString mark;
    QString badge;
};

// Upper-case country and service codes stripped from the front of names.
[[nodiscard]] const QSet<QString> &prefixCodes();
// Upper-case token -> badge; an empty badge drops the token without a badge.
[[nodiscard]] const QHash<QString, QString> &qualityTags();
[[nodiscard]] const QHash<QString, QString> &languageTags();
// Superscript quality marks with their badges, in the order they are tried.
[[nodiscard]] const QList<Superscript> &superscripts();
// "4K", "FHD", "HD", "SD": the main qualities, best first; only the best one is kept.
[[nodiscard]] const QStringList &qualityOrder();
// Upper-case French words that title casing keeps in lower case.
[[nodiscard]] const QSet<QString> &smallWords();
// The adult expression in ICU syntax (matched case-insensitively).
[[nodiscard]] const QString &adultRegex();

[[nodiscard]] CleanChannel cleanChannel(QStringView raw);
[[nodiscard]] CleanTitle cleanTitle(QStringView raw);
[[nodiscard]] QString stripPrefixes(QStringView raw);
// Whether the adult expression matches somewhere in the text.
[[nodiscard]] bool isAdult(QStringView text);

// Case-, diacritic- and width-insensitive folding (French rules). Stored ids derive from it,
// so its results must never change.
[[nodiscard]] QString fold(QStringView text);
// The folded query split at spaces and tabs, empty pieces dropped.
[[nodiscard]] QStringList queryWords(QStringView query);

// Helpers of the rules above.
// Words split at space, tab and no-break space, empty pieces dropped.
[[nodiscard]] QStringList splitWords(QStringView text);
// Names written all in capitals become title case ("LA CHAINE DE L'INFO" -> "La Chaine de L'info").
[[nodiscard]] QString titleCaseIfShouting(QStringView text);
// The best main quality first (the others dropped), then the other badges once each, in order.
[[nodiscard]] QStringList normalizeBadges(const QStringList &badges);
// Each "[...]" or "(...)" group is handed (its inner text) to the handler: no result keeps the
// group, an empty result writes one space, any other result replaces the group.
using GroupHandler = std::function<std::optional<QString>(QStringView inner)>;
[[nodiscard]] QString replaceGroups(QStringView text, const GroupHandler &handler);
// Replaces every superscript mark found by a space and appends its badge to badges.
[[nodiscard]] QString replaceSuperscripts(QStringView text, QStringList &badges);

// 1900 to 2100 written with exactly 4 characters as a plain integer (optional sign, digits 0-9).
[[nodiscard]] std::optional<int> yearOf(QStringView s);
} // namespace TextTools
