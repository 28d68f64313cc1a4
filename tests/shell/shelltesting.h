#pragma once

#include "library/librarydata.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// What the app's end-to-end tests share: their fixtures and the library as it is on disk.
namespace ShellTesting
{
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QByteArray fixture(const QString &name)
{
    return readAll(QStringLiteral(NUVO_SOURCE_DIR "/tests/shell/data/") + name);
}

// The library on disk; empty when there is none.
inline LibraryData libraryOnDisk()
{
    return LibraryData::fromJson(readAll(LibraryFile::defaultPath())).value_or(LibraryData());
}
} // namespace ShellTesting
