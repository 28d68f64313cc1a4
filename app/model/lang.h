#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>
#include <optional>

// The interface language ("fr" or "en"): the stored choice, the device's preference, saving a
// choice and applying a language to Tr's two flags.
namespace Lang
{
// "NuvoroLang" is read first (never written) and hides "appLanguage", even when invalid.
[[nodiscard]] std::optional<QString> chosen();
[[nodiscard]] QString device();
// The first of the preferred languages that starts with "fr" or "en" (any case); else "en".
[[nodiscard]] QString deviceFrom(const QStringList &preferredLanguages);
void save(const QString &code);
void use(const QString &code);
// True unless the region's short time format shows an AM/PM marker; the region, not the
// chosen language, decides.
[[nodiscard]] bool clock24(const QLocale &region);
} // namespace Lang
