#pragma once

#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <array>
#include <memory>
#include <vector>

// The latest decoded picture, shared between the decoder's threads and the renderer.
// A decoder locks a buffer, writes a picture into it and later displays it; the buffer becomes
// the latest picture without a copy, and a buffer still shown is never written again.
class VideoFrames : public QObject
{
    Q_OBJECT

public:
    using Buffer = std::vector<uchar>;

    struct Layout {
        QSize size;
        int pitch = 0; // bytes per line
        int lines = 0; // lines allocated, at least size.height()
        bool operator==(const Layout &) const = default;
    };

    explicit VideoFrames(QObject *parent = nullptr);

    // Any thread. Sets the size of the pictures to come (32-bit RGB); an empty layout on a size
    // that is empty or too large.
    Layout setFormat(QSize size);
    // Any thread. A buffer for one picture, and the token that displays it; the token stays
    // valid for the life of this object.
    [[nodiscard]] void *lock(void **token);
    void display(void *token);

    // Any thread: hands over a finished picture (a player without a decoder of its own).
    void present(const QImage &frame);
    // Any thread: no picture until the next one is displayed (a new media must not show the last
    // picture of the one before).
    void clear();

    // Any thread. The size the pictures are shown at when it differs from their pixel size: a
    // decoder may hand over its padded buffer (640x386) before it tells the visible size (640x360),
    // and the picture is then scaled into the whole buffer. Emptied by setFormat().
    void setShownSize(QSize size);
    // The shown size of the pictures, else the pixel size of the latest one.
    [[nodiscard]] QSize shownSize() const;

    [[nodiscard]] QImage latest() const;
    [[nodiscard]] qint64 frameCount() const;

Q_SIGNALS:
    // What is to be drawn changed (a picture displayed, cleared or its shown size learnt);
    // emitted on the thread that changed it.
    void frameReady();

private:
    struct Slot {
        std::shared_ptr<Buffer> buffer;
        Layout layout;
    };

    [[nodiscard]] std::shared_ptr<Buffer> takeBuffer();
    void recycle(std::shared_ptr<Buffer> buffer);
    [[nodiscard]] static QImage wrap(const Slot &slot);

    mutable QMutex m_lock;
    Layout m_layout;
    // Pictures written but not yet displayed keep their slot until the ring comes round.
    std::array<Slot, 4> m_slots;
    size_t m_nextSlot = 0;
    std::vector<std::shared_ptr<Buffer>> m_free;
    QImage m_latest;
    QSize m_shownSize;
    qint64 m_frameCount = 0;
};
