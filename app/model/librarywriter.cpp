#include "librarywriter.h"

#include "io/atomicwrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

LibraryWriter::LibraryWriter(QString path, bool keepExistingAside)
    : m_path(std::move(path))
    , m_keepAside(keepExistingAside)
{
    m_pool.setMaxThreadCount(1);
    m_pool.setThreadPriority(QThread::LowPriority);
}

LibraryWriter::~LibraryWriter()
{
    wait();
}

void LibraryWriter::enqueue(LibraryData snapshot)
{
    m_pool.start([this, snapshot = std::move(snapshot)] { write(snapshot); });
}

void LibraryWriter::writeNow(const LibraryData &data)
{
    wait();
    write(data);
}

void LibraryWriter::wait()
{
    m_pool.waitForDone();
}

// Failures are dropped: the data stays in memory and the next save tries again. Playlist stream
// addresses can carry a user name and password, so the file is the owner's alone (0600 in a 0700
// folder), as the stored source is.
void LibraryWriter::write(const LibraryData &data)
{
    const QByteArray bytes = data.toJson();
    const QMutexLocker lock(&m_mutex);
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return;
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (m_keepAside && !moveUnreadableAside())
        return;
    (void)writeAtomically(m_path, bytes, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool LibraryWriter::moveUnreadableAside()
{
    const QFileInfo info(m_path);
    if (!info.exists() && !info.isSymLink()) {
        m_keepAside = false;
        return true;
    }
    const QString stem = info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = stem + QStringLiteral(".json");
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = stem + u'-' + QString::number(n) + QStringLiteral(".json");
    if (!QFile::rename(m_path, aside))
        return false;
    QFile::setPermissions(aside, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_keepAside = false;
    return true;
}
