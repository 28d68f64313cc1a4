#pragma once

#include "source/source.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The configured source, kept in the system keychain as its JSON form; when the keychain refuses
// it, in "source.json" (mode 0600, in a 0700 folder) beside the library file.
namespace SourceKeychain
{
[[nodiscard]] QString service();
[[nodiscard]] QString account();
[[nodiscard]] QString fallbackPath();

// The keychain item, else the fallback file; absent when neither holds a readable source.
[[nodiscard]] std::optional<Source> load();
// True when the source is stored in one of the two places. The old stored source is only
// given up once the new one is stored, so a failed write never leaves neither place holding one.
bool save(const Source &source);
// Removes the keychain item and the fallback file; failures (nothing stored included) are ignored.
void remove();
} // namespace SourceKeychain
