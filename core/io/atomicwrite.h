#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

// Replaces the file whole or not at all. Unbuffered, so a write that fails part-way (disk full,
// size limit) is seen before the commit; a buffered QSaveFile would commit the truncated file.
[[nodiscard]] bool writeAtomically(
    const QString &path, const QByteArray &bytes, std::optional<QFileDevice::Permissions> permissions = std::nullopt);
