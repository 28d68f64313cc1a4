#include "parallel.h"

#include <QThreadPool>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace
{

// What the caller and its helpers share; a helper the pool starts late finds every chunk taken
// and leaves without touching `work`, so the caller may return before such a helper runs.
struct Chunks {
    qsizetype count = 0;
    const std::function<void(qsizetype)> *work = nullptr;
    std::atomic<qsizetype> next = 0;
    std::mutex lock;
    std::condition_variable allDone;
    qsizetype done = 0;

    void take()
    {
        for (qsizetype chunk = next.fetch_add(1); chunk < count; chunk = next.fetch_add(1)) {
            (*work)(chunk);
            const std::lock_guard guard(lock);
            if (++done == count)
                allDone.notify_all();
        }
    }
};

} // namespace

// Helpers are queued, not awaited: while the pool is busy with other work the caller takes every
// chunk itself and waits only for chunks already running elsewhere, never for the pool's queue.
void Parallel::forEachChunk(qsizetype chunks, const std::function<void(qsizetype)> &work)
{
    if (chunks <= 1) {
        if (chunks == 1)
            work(0);
        return;
    }
    auto shared = std::make_shared<Chunks>();
    shared->count = chunks;
    shared->work = &work;
    QThreadPool *pool = QThreadPool::globalInstance();
    const qsizetype helpers = std::min<qsizetype>(chunks - 1, std::max(1, pool->maxThreadCount()));
    for (qsizetype i = 0; i < helpers; ++i)
        pool->start([shared] { shared->take(); });
    shared->take();
    std::unique_lock guard(shared->lock);
    shared->allDone.wait(guard, [&] { return shared->done == chunks; });
}
