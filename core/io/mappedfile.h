#pragma once

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <memory>

// A file's bytes read in place from a read-only mapping, never copied into memory of their own; a
// reader that is done with the start of the file gives those pages back (the system reads them
// from the file again if they are touched again).
class MappedFile
{
public:
    // None when the file is empty or cannot be mapped. The file must stay open while mapped.
    [[nodiscard]] static std::unique_ptr<MappedFile> map(QFile &file);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    // The bytes, valid while this lives.
    [[nodiscard]] QByteArray bytes() const;
    // Gives back the whole pages before offset; from any thread, in the order the bytes are read.
    void releaseBefore(qsizetype offset);

private:
    MappedFile(QFile &file, uchar *data, qsizetype size);

    QFile &m_file;
    uchar *m_data;
    qsizetype m_size;
    QMutex m_mutex;
    qsizetype m_released = 0;
};
