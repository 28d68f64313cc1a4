/*
 * Runs queued pieces through at most one pool task at a time, which is what keeps them in order.
 * push() queues a piece and starts drain() if no task is running; drain() works until the queue is
 * empty and then ends. The queue, byte count and flags sit in a shared block under one mutex,
 * while the callbacks run outside it.
 */
#include "pieceworker.h"

#include <QFutureInterface>
#include <QThreadPool>
#include <condition_variable>
#include <deque>
#include <mutex>

// Held by the worker and its pool task alike, so the mutex outlives a destructor that wakes while
// drain() is still leaving.
struct PieceWorker::Shared {
    Shared(Work work, std::function<void()> worked)
        : work(std::move(work))
        , worked(std::move(worked))
    {
        done.reportStarted();
    }

    Work work;
    std::function<void()> worked;
    std::mutex mutex;
    std::condition_variable idle;
    std::deque<QByteArray> queue;
    qint64 pending = 0;
    bool running = false;
    bool closed = false;
    bool reported = false;
    QFutureInterface<void> done;

    // Under the lock: ends the future once nothing more can come.
    void reportIfDone()
    {
        // An empty queue is not enough: the piece in hand has already left it, and only `running`
        // tells that work goes on.
        if (closed && !running && queue.empty() && !reported) {
            reported = true;
            done.reportFinished();
        }
    }
};

PieceWorker::PieceWorker(Work work, std::function<void()> worked)
    : m_shared(std::make_shared<Shared>(std::move(work), std::move(worked)))
{
}

PieceWorker::~PieceWorker()
{
    // Dropping first leaves at most one piece to wait for. Destroying the worker from inside
    // `work` or `worked` would wait forever, as `running` stays set until drain() returns.
    drop();
    std::unique_lock lock(m_shared->mutex);
    m_shared->idle.wait(lock, [this] { return !m_shared->running; });
    m_shared->closed = true;
    m_shared->reportIfDone();
}

void PieceWorker::push(QByteArray piece)
{
    if (piece.isEmpty())
        return;
    std::lock_guard lock(m_shared->mutex);
    if (m_shared->closed)
        return;
    // The size is counted before the move empties the piece.
    m_shared->pending += piece.size();
    m_shared->queue.push_back(std::move(piece));
    if (m_shared->running)
        return;
    m_shared->running = true;
    QThreadPool::globalInstance()->start([shared = m_shared] { drain(shared); });
}

void PieceWorker::drain(const std::shared_ptr<Shared> &shared)
{
    for (;;) {
        QByteArray piece;
        {
            std::lock_guard lock(shared->mutex);
            if (shared->queue.empty()) {
                // Cleared under the same lock that saw the queue empty; otherwise a push in
                // between would count on this task and its piece would stay queued.
                shared->running = false;
                shared->reportIfDone();
                shared->idle.notify_all();
                return;
            }
            piece = std::move(shared->queue.front());
            shared->queue.pop_front();
        }
        shared->work(piece);
        const qsizetype size = piece.size();
        // The buffer is let go before the count drops, so pending() does not fall while this task
        // still holds the bytes.
        piece = QByteArray();
        {
            std::lock_guard lock(shared->mutex);
            shared->pending -= size;
        }
        // Called without the lock, so `worked` may call pending() or push(), which take it.
        if (shared->worked)
            shared->worked();
    }
}

qint64 PieceWorker::pending() const
{
    std::lock_guard lock(m_shared->mutex);
    return m_shared->pending;
}

QFuture<void> PieceWorker::close()
{
    std::lock_guard lock(m_shared->mutex);
    m_shared->closed = true;
    m_shared->reportIfDone();
    return m_shared->done.future();
}

void PieceWorker::drop()
{
    std::lock_guard lock(m_shared->mutex);
    // The piece in hand stays counted: with three of 100 bytes, one of them being worked on,
    // pending falls from 300 to 100.
    for (const QByteArray &piece : m_shared->queue)
        m_shared->pending -= piece.size();
    m_shared->queue.clear();
}
