#include "videoframes.h"

#include <QMutexLocker>

namespace
{
constexpr int maxSide = 8192;
constexpr size_t keptBuffers = 4;
// Converters may write whole vectors past the visible end of a line or of the picture.
constexpr int pitchAlign = 64;
constexpr int linesAlign = 16;
constexpr size_t tailPadding = 64;

int alignUp(int value, int alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}
} // namespace

VideoFrames::VideoFrames(QObject *parent)
    : QObject(parent)
{
}

VideoFrames::Layout VideoFrames::setFormat(QSize size)
{
    Layout layout;
    if (size.width() > 0 && size.height() > 0 && size.width() <= maxSide && size.height() <= maxSide)
        layout = { size, alignUp(size.width() * 4, pitchAlign), alignUp(size.height(), linesAlign) };
    const QMutexLocker locker(&m_lock);
    m_layout = layout;
    m_free.clear();
    return layout;
}

std::shared_ptr<VideoFrames::Buffer> VideoFrames::takeBuffer()
{
    const size_t bytes = size_t(m_layout.pitch) * size_t(m_layout.lines) + tailPadding;
    while (!m_free.empty()) {
        std::shared_ptr<Buffer> buffer = std::move(m_free.back());
        m_free.pop_back();
        // A buffer still held by a shown picture must not be written.
        if (buffer.use_count() == 1 && buffer->size() == bytes)
            return buffer;
    }
    return std::make_shared<Buffer>(bytes);
}

void *VideoFrames::lock(void **token)
{
    const QMutexLocker locker(&m_lock);
    if (m_layout.pitch == 0) {
        *token = nullptr;
        return nullptr;
    }
    auto *picture = new Picture { takeBuffer(), m_layout };
    *token = picture;
    return picture->buffer->data();
}

void VideoFrames::display(void *token)
{
    auto *picture = static_cast<Picture *>(token);
    if (picture == nullptr)
        return;
    {
        const QMutexLocker locker(&m_lock);
        m_latest = wrap(*picture);
        ++m_frameCount;
    }
    Q_EMIT frameReady();
}

void VideoFrames::unlock(void *token)
{
    std::unique_ptr<Picture> picture(static_cast<Picture *>(token));
    if (!picture)
        return;
    const QMutexLocker locker(&m_lock);
    if (m_free.size() < keptBuffers && picture->layout.pitch == m_layout.pitch
        && picture->layout.lines == m_layout.lines)
        m_free.push_back(std::move(picture->buffer));
}

QImage VideoFrames::wrap(const Picture &picture)
{
    // The image keeps the buffer alive for as long as any copy of it exists.
    auto *owner = new std::shared_ptr<Buffer>(picture.buffer);
    const uchar *data = picture.buffer->data();
    return QImage(
        data, picture.layout.size.width(), picture.layout.size.height(), picture.layout.pitch, QImage::Format_RGB32,
        [](void *info) { delete static_cast<std::shared_ptr<Buffer> *>(info); }, owner);
}

void VideoFrames::present(const QImage &frame)
{
    {
        const QMutexLocker locker(&m_lock);
        m_latest = frame;
        ++m_frameCount;
    }
    Q_EMIT frameReady();
}

QImage VideoFrames::latest() const
{
    const QMutexLocker locker(&m_lock);
    return m_latest;
}

qint64 VideoFrames::frameCount() const
{
    const QMutexLocker locker(&m_lock);
    return m_frameCount;
}
