/*
 * Passes decoded pictures from the decoder to the renderer without copying them. lock() hands out
 * the buffer of the next slot in a ring, and display() wraps that buffer in a QImage that shares
 * its ownership and becomes the latest picture. A slot whose buffer is still shared gets another
 * one before it is written. All state is guarded by one mutex, which is released before frameReady
 * is emitted, so a directly connected slot may call latest().
 */
#include "videoframes.h"

#include <QMutexLocker>

namespace
{
// Bounds each side, which also keeps the pitch and buffer size computations far from overflow.
constexpr int maxSide = 8192;
constexpr size_t keptBuffers = 4;
// Converters may write whole vectors past the visible end of a line or of the picture.
constexpr int pitchAlign = 64;
constexpr int linesAlign = 16;
constexpr size_t tailPadding = 64;

// Rounds up to a multiple of the alignment: 2568 with 64 gives 2624, and 2560 stays 2560.
int alignUp(int value, int alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}
} // namespace

VideoFrames::VideoFrames(QObject *parent)
    : QObject(parent)
{
}

// For 640x360 the pitch is 2560 bytes and the lines are 368. Slots keep their old buffers here;
// lock() sees the different layout and replaces them.
VideoFrames::Layout VideoFrames::setFormat(QSize size)
{
    Layout layout;
    if (size.width() > 0 && size.height() > 0 && size.width() <= maxSide && size.height() <= maxSide)
        layout = { size, alignUp(size.width() * 4, pitchAlign), alignUp(size.height(), linesAlign) };
    const QMutexLocker locker(&m_lock);
    m_layout = layout;
    m_shownSize = QSize();
    m_free.clear();
    return layout;
}

// The caller must hold m_lock. At 640x360 a buffer takes 2560 * 368 + 64 = 942144 bytes.
std::shared_ptr<VideoFrames::Buffer> VideoFrames::takeBuffer()
{
    const size_t bytes = size_t(m_layout.pitch) * size_t(m_layout.lines) + tailPadding;
    for (auto it = m_free.begin(); it != m_free.end(); ++it) {
        // A buffer still held by a shown picture must not be written.
        if (it->use_count() == 1 && (*it)->size() == bytes) {
            std::shared_ptr<Buffer> buffer = std::move(*it);
            m_free.erase(it);
            return buffer;
        }
    }
    return std::make_shared<Buffer>(bytes);
}

void VideoFrames::recycle(std::shared_ptr<Buffer> buffer)
{
    std::erase_if(m_free, [](const std::shared_ptr<Buffer> &kept) { return kept.use_count() == 1; });
    if (m_free.size() < keptBuffers)
        m_free.push_back(std::move(buffer));
}

void *VideoFrames::lock(void **token)
{
    const QMutexLocker locker(&m_lock);
    // No usable format was set: a null token goes with the null buffer, and display() ignores it.
    if (m_layout.pitch == 0) {
        *token = nullptr;
        return nullptr;
    }
    Slot &slot = m_slots[m_nextSlot];
    m_nextSlot = (m_nextSlot + 1) % m_slots.size();
    // The slot's buffer is written again only if no image shares it and its layout is the current
    // one.
    if (!slot.buffer || slot.buffer.use_count() > 1 || slot.layout != m_layout) {
        if (slot.buffer && slot.layout == m_layout)
            recycle(std::move(slot.buffer));
        slot.buffer = takeBuffer();
        slot.layout = m_layout;
    }
    *token = &slot;
    return slot.buffer->data();
}

void VideoFrames::display(void *token)
{
    const auto *slot = static_cast<const Slot *>(token);
    {
        const QMutexLocker locker(&m_lock);
        if (slot == nullptr || !slot->buffer)
            return;
        m_latest = wrap(*slot);
        ++m_frameCount;
    }
    Q_EMIT frameReady();
}

QImage VideoFrames::wrap(const Slot &slot)
{
    // The image keeps the buffer alive for as long as any copy of it exists.
    auto *owner = new std::shared_ptr<Buffer>(slot.buffer);
    // The image reads these bytes in place and uses the pitch, as lines may be longer than the
    // visible width.
    const uchar *data = slot.buffer->data();
    return QImage(
        data, slot.layout.size.width(), slot.layout.size.height(), slot.layout.pitch, QImage::Format_RGB32,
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

// The frame count and the shown size are kept.
void VideoFrames::clear()
{
    {
        const QMutexLocker locker(&m_lock);
        if (m_latest.isNull())
            return;
        m_latest = QImage();
    }
    Q_EMIT frameReady();
}

void VideoFrames::setShownSize(QSize size)
{
    {
        const QMutexLocker locker(&m_lock);
        if (size == m_shownSize)
            return;
        m_shownSize = size;
    }
    Q_EMIT frameReady();
}

// Before any shown size is known this is the pixel size of the latest picture, which is empty if
// there is none.
QSize VideoFrames::shownSize() const
{
    const QMutexLocker locker(&m_lock);
    return m_shownSize.isEmpty() ? m_latest.size() : m_shownSize;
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
