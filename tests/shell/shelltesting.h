#pragma once

#include "library/librarydata.h"
#include "testsupport.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// What the app's end-to-end tests share: their fixtures and the library as it is on disk.
namespace ShellTesting
{
using TestSupport::readFile;

inline QByteArray fixture(const QString &name)
{
    return readFile(QStringLiteral(NUVO_SOURCE_DIR "/tests/shell/data/") + name);
}

// The library on disk; empty when there is none.
inline LibraryData libraryOnDisk()
{
    return LibraryData::fromJson(readFile(LibraryFile::defaultPath())).value_or(LibraryData());
}
} // namespace ShellTesting
