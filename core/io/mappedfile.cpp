#include "mappedfile.h"

#if defined(Q_OS_UNIX)
#include <sys/mman.h>
#include <unistd.h>
#endif

std::unique_ptr<MappedFile> MappedFile::map(QFile &file)
{
    const qint64 size = file.size();
    if (size <= 0 || size > std::numeric_limits<qsizetype>::max())
        return nullptr;
    uchar *const data = file.map(0, size);
    if (!data)
        return nullptr;
    return std::unique_ptr<MappedFile>(new MappedFile(file, data, qsizetype(size)));
}

MappedFile::MappedFile(QFile &file, uchar *data, qsizetype size)
    : m_file(file)
    , m_data(data)
    , m_size(size)
{
}

MappedFile::~MappedFile()
{
    m_file.unmap(m_data);
}

QByteArray MappedFile::bytes() const
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(m_data), m_size);
}

void MappedFile::releaseBefore(qsizetype offset)
{
#if defined(Q_OS_UNIX)
    static const qsizetype page = qsizetype(sysconf(_SC_PAGESIZE));
    if (page <= 0)
        return;
    const qsizetype end = std::min(offset, m_size) / page * page;
    QMutexLocker lock(&m_mutex);
    // Readers tell their progress in order: an offset short of what was given back is a reader
    // that started again, and gives back behind itself anew.
    if (offset < m_released)
        m_released = 0;
    if (end <= m_released)
        return;
    // The mapping starts on a page; a file mapping's pages given back read the file again.
    madvise(m_data + m_released, size_t(end - m_released), MADV_DONTNEED);
    m_released = end;
#else
    Q_UNUSED(offset);
#endif
}
