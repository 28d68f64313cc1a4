#pragma once

#include "source/source.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>

// The configured source, kept in the system keychain as its JSON form; when the keychain refuses
// it, in "source.json" (mode 0600, in a 0700 folder) beside the library file. Every operation is
// awaited without blocking, and they run one after another in the order they were asked for, so a
// removal asked before a save never undoes it.
namespace SourceKeychain
{
[[nodiscard]] QString service();
[[nodiscard]] QString account();
[[nodiscard]] QString fallbackPath();

// The keychain item, else the fallback file; absent when neither holds a readable source.
[[nodiscard]] QCoro::Task<std::optional<Source>> load();
// True when the source is stored in one of the two places. The old stored source is only
// given up once the new one is stored, so a failed write never leaves neither place holding one.
[[nodiscard]] QCoro::Task<bool> save(Source source);
// Removes the keychain item and the fallback file; failures (nothing stored included) are ignored.
QCoro::Task<> remove();
} // namespace SourceKeychain
