/*
 * Keeps named files in one private folder per namespace and judges their age by modification time.
 * Names pass through fileName before they become paths, for reading and writing alike. Small
 * replies go through write; large ones are streamed into the file from newFile and then moved over
 * the final name by replace. The object holds only two paths, so the disk is the shared state, and
 * clear may take the folder away between any two calls.
 */
#include "diskcache.h"
#include "io/atomicwrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThreadPool>
#include <QUuid>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace
{

constexpr QFile::Permissions folderPermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions filePermissions = QFile::ReadOwner | QFile::WriteOwner;

// Falls back to the temporary folder when the platform names no cache location or it cannot be
// created.
QString cachesFolder()
{
    const QString caches = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!caches.isEmpty() && QDir().mkpath(caches))
        return caches;
    return QDir::tempPath();
}

void makePrivateFolder(const QString &path)
{
    // mkdir leaves an existing folder as it is, so the permissions are set again to narrow one
    // that was made with wider access.
    QDir().mkdir(path, folderPermissions);
    QFile::setPermissions(path, folderPermissions);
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
    // For example, "a/b" becomes "a_b" and ".." becomes "_..".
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
    // Milliseconds keep fractions of a second: a file 60.0 s old is refused for a limit of 60, one
    // 59.9 s old is opened. An infinite limit refuses no age.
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
    const std::unique_ptr<QFile> file = openAnyAge(name);
    if (!file)
        return std::nullopt;
    return file->readAll();
}

std::unique_ptr<QFile> DiskCache::openAnyAge(const QString &name) const
{
    auto file = std::make_unique<QFile>(filePath(name));
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
}

void DiskCache::write(const QString &name, const QByteArray &bytes) const
{
    // Needed before every write, since clear may have moved the folder away.
    makeFolders();
    (void)writeAtomically(filePath(name), bytes, filePermissions);
}

void DiskCache::makeFolders() const
{
    // Missing folders above the parent get default permissions; only the two levels below are made
    // private.
    QDir().mkpath(QFileInfo(m_parent).path());
    makePrivateFolder(m_parent);
    makePrivateFolder(m_directory);
}

std::unique_ptr<QTemporaryFile> DiskCache::newFile(const QString &name) const
{
    makeFolders();
    // Created beside its final name because rename cannot cross file systems.
    auto file = std::make_unique<QTemporaryFile>(filePath(name) + u".XXXXXX"_s);
    if (!file->open() || !file->setPermissions(filePermissions))
        return nullptr;
    return file;
}

bool DiskCache::replace(const QString &name, const QString &path) const
{
    // rename(2) replaces an existing file in one step, where QFile::rename refuses to.
    return std::rename(QFile::encodeName(path).constData(), QFile::encodeName(filePath(name)).constData()) == 0;
}

void DiskCache::clear() const
{
    // A large cache takes a while to delete, so the folder is only moved aside here and removed on
    // the pool; files written after the clear go to a new folder the removal never touches. The
    // removal also takes what an earlier run left aside.
    const QString asidePrefix = QFileInfo(m_directory).fileName() + u".cleared-"_s;
    const QString aside = QDir(m_parent).filePath(asidePrefix + QUuid::createUuid().toString(QUuid::Id128));
    // If the move fails while the folder exists, it is deleted here, before returning. A missing
    // folder falls through, so leftovers are still removed.
    if (!QDir().rename(m_directory, aside) && QFileInfo::exists(m_directory)) {
        QDir(m_directory).removeRecursively();
        return;
    }
    // The job captures copies of the strings, so it may outlive this object.
    QThreadPool::globalInstance()->start([parent = m_parent, asidePrefix] {
        const QDir folder(parent);
        for (const QString &name : folder.entryList({ asidePrefix + u'*' }, QDir::Dirs | QDir::NoDotAndDotDot))
            QDir(folder.filePath(name)).removeRecursively();
    });
}
