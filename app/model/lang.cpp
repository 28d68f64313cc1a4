/*
 * Picks the interface language from stored settings or the system's preferred languages, and
 * passes it to Tr with the clock style. Choosing and applying are separate: only save does both,
 * storing the code before it calls use.
 */
#include "lang.h"

#include "text/tr.h"

#include <QSettings>

namespace
{

const QString overrideKey = QStringLiteral("NuvoroLang");
const QString choiceKey = QStringLiteral("appLanguage");
const QString languagesKey = QStringLiteral("AppleLanguages");

bool isCode(const QString &text)
{
    return text == u"fr" || text == u"en";
}

// An absent key or a string list gives nullopt; other values become text and count as stored.
std::optional<QString> storedText(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (!value.isValid() || value.typeId() == QMetaType::QStringList)
        return std::nullopt;
    return value.toString();
}

} // namespace

namespace Lang
{

std::optional<QString> chosen()
{
    const QSettings settings;
    std::optional<QString> text = storedText(settings, overrideKey);
    if (!text)
        text = storedText(settings, choiceKey);
    if (text && isCode(*text))
        return text;
    return std::nullopt;
}

QString device()
{
    return deviceFrom(QLocale::system().uiLanguages());
}

QString deviceFrom(const QStringList &preferredLanguages)
{
    // For example "de-DE", "FR-ca", "en-GB" gives "fr".
    for (const QString &language : preferredLanguages) {
        const QString prefix = language.left(2).toLower();
        if (isCode(prefix))
            return prefix;
    }
    return QStringLiteral("en");
}

void save(const QString &code)
{
    QSettings settings;
    settings.setValue(choiceKey, code);
    settings.setValue(languagesKey, QStringList { code });
    use(code);
}

void use(const QString &code)
{
    // Any code other than "en" clears the flag; none is rejected.
    Tr::setEnglish(code == u"en");
    Tr::setClock24(clock24(QLocale::system()));
}

bool clock24(const QLocale &region)
{
    // "h:mm AP" contains an A, so 12-hour; "HH:mm" does not.
    return !region.timeFormat(QLocale::ShortFormat).contains(u'a', Qt::CaseInsensitive);
}

} // namespace Lang
