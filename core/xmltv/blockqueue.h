#pragma once

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

// Hands blocks of bytes from one thread to another in order, holding a few at most: the giving
// thread waits while the queue is full, the taking one while it is empty.
class BlockQueue
{
public:
    explicit BlockQueue(qsizetype capacity)
        : m_capacity(capacity)
    {
    }

    void push(QByteArray block)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return qsizetype(m_blocks.size()) < m_capacity; });
        m_blocks.push_back(std::move(block));
        m_changed.notify_all();
    }

    // The next block; false once the queue is closed and empty.
    bool pop(QByteArray &block)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_blocks.empty() || m_closed; });
        if (m_blocks.empty())
            return false;
        block = std::move(m_blocks.front());
        m_blocks.pop_front();
        m_changed.notify_all();
        return true;
    }

    // A block taken back once used, so that its room serves again; empty when there is none.
    QByteArray spare()
    {
        const std::lock_guard lock(m_mutex);
        if (m_spares.empty())
            return {};
        QByteArray block = std::move(m_spares.back());
        m_spares.pop_back();
        return block;
    }

    void giveBack(QByteArray block)
    {
        const std::lock_guard lock(m_mutex);
        if (qsizetype(m_spares.size()) < m_capacity)
            m_spares.push_back(std::move(block));
    }

    // No more blocks come.
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

private:
    const qsizetype m_capacity;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QByteArray> m_blocks;
    std::vector<QByteArray> m_spares;
    bool m_closed = false;
};
