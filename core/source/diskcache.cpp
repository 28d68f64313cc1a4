#include "diskcache.h"
#include "io/atomicwrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace
{

constexpr QFile::Permissions folderPermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions filePermissions = QFile::ReadOwner | QFile::WriteOwner;

QString cachesFolder()
{
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!caches.isEmpty() && QDir().mkpath(caches))
        return caches;
    return QDir::tempPath();
}

void makePrivateFolder(const QString &path)
{
    QDir().mkdir(path, folderPermissions);
    QFile::setPermissions(path, folderPermissions);
}

std::optional<QByteArray> readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace

DiskCache::DiskCache(const QString &nameSpace, const std::optional<QString> &base)
    : m_parent(QDir(base.value_or(cachesFolder())).filePath(u"Nuvoro"_s))
    , m_directory(QDir(m_parent).filePath(fileName(nameSpace)))
{
}

QString DiskCache::fileName(const QString &name)
{
    QString file = name;
    file.replace(u'/', u'_');
    if (file.isEmpty() || file == u"."_s || file == u".."_s)
        file.prepend(u'_');
    return file;
}

QString DiskCache::filePath(const QString &name) const
{
    return QDir(m_directory).filePath(fileName(name));
}

std::unique_ptr<QFile> DiskCache::open(const QString &name, double maxAgeSecs) const
{
    const QFileInfo info(filePath(name));
    const QDateTime modified = info.lastModified();
    if (!info.isFile() || !modified.isValid())
        return nullptr;
    const double age = double(modified.msecsTo(QDateTime::currentDateTime())) / 1000.0;
    if (age >= maxAgeSecs)
        return nullptr;
    auto file = std::make_unique<QFile>(info.filePath());
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
}

std::optional<QByteArray> DiskCache::read(const QString &name, double maxAgeSecs) const
{
    const std::unique_ptr<QFile> file = open(name, maxAgeSecs);
    if (!file)
        return std::nullopt;
    return file->readAll();
}

std::optional<QByteArray> DiskCache::readAnyAge(const QString &name) const
{
    return readAll(filePath(name));
}

void DiskCache::write(const QString &name, const QByteArray &bytes) const
{
    QDir().mkpath(QFileInfo(m_parent).path());
    makePrivateFolder(m_parent);
    makePrivateFolder(m_directory);
    (void)writeAtomically(filePath(name), bytes, filePermissions);
}

void DiskCache::clear() const
{
    QDir(m_directory).removeRecursively();
}
