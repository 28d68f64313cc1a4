#include "texttools.h"

// Placeholder bodies; the rules follow.
namespace TextTools {

const QString &separators()
{
    static const QString s = QStringLiteral("|:-\u2013\u2014\u258E\u2503\u23AE\u2502\u00BB\u2022\u2726\u2605\u2B50\uFE31\uFF5C/");
    return s;
}

const QSet<QString> &prefixCodes()
{
    static const QSet<QString> s;
    return s;
}

const QHash<QString, QString> &qualityTags()
{
    static const QHash<QString, QString> s;
    return s;
}

const QHash<QString, QString> &languageTags()
{
    static const QHash<QString, QString> s;
    return s;
}

const QList<Superscript> &superscripts()
{
    static const QList<Superscript> s;
    return s;
}

const QStringList &qualityOrder()
{
    static const QStringList s;
    return s;
}

const QSet<QString> &smallWords()
{
    static const QSet<QString> s;
    return s;
}

const QString &adultRegex()
{
    static const QString s;
    return s;
}

CleanChannel cleanChannel(QStringView raw) { return { raw.trimmed().toString(), {} }; }
CleanTitle cleanTitle(QStringView raw) { return { raw.trimmed().toString(), std::nullopt, {} }; }
QString stripPrefixes(QStringView raw) { return raw.trimmed().toString(); }
bool isAdult(QStringView) { return false; }
QString fold(QStringView text) { return text.toString().toLower(); }
QStringList queryWords(QStringView query) { return splitWords(fold(query)); }
QStringList splitWords(QStringView text) { return text.toString().split(QLatin1Char(' '), Qt::SkipEmptyParts); }
QString titleCaseIfShouting(QStringView text) { return text.toString(); }
QStringList normalizeBadges(const QStringList &badges) { return badges; }
QString replaceGroups(QStringView text, const GroupHandler &) { return text.toString(); }
QString replaceSuperscripts(QStringView text, QStringList &) { return text.toString(); }

} // namespace TextTools
