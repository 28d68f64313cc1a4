/*
 * Fills a temporary file that takes the target's place at the commit.
 */
#include "io/atomicwrite.h"

#include <QSaveFile>

bool writeAtomically(const QString &path, const QByteArray &bytes, std::optional<QFileDevice::Permissions> permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Set before writing, so the bytes never sit under other permissions.
    if ((permissions && !file.setPermissions(*permissions)) || file.write(bytes) != bytes.size()
        || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
