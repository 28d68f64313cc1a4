#include "common/parallel.h"

#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

#include <atomic>
#include <future>
#include <vector>

// Chunks run once each, on the pool and the caller, and the caller never waits on the pool's queue.
class TestParallel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyChunkOnce_data()
    {
        QTest::addColumn<int>("chunks");
        QTest::addColumn<int>("inner"); // chunks of a nested call in each chunk, 0 for none
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 0;
        QTest::newRow("two") << 2 << 0;
        QTest::newRow("many") << 5000 << 0;
        QTest::newRow("nested, from pool threads") << 64 << 64;
    }
    void everyChunkOnce()
    {
        QFETCH(int, chunks);
        QFETCH(int, inner);
        const int each = std::max(inner, 1);
        std::vector<std::atomic<int>> runs(size_t(chunks) * size_t(each));
        Parallel::forEachChunk(chunks, [&](qsizetype c) {
            if (inner == 0) {
                runs[size_t(c)]++;
                return;
            }
            Parallel::forEachChunk(inner, [&](qsizetype i) { runs[size_t(c * inner + i)]++; });
        });
        for (const std::atomic<int> &n : runs)
            QCOMPARE(n.load(), 1);
    }

    // Every pool thread held by other work: the caller takes every chunk itself and returns.
    void busyPoolDoesNotHoldTheCaller()
    {
        QThreadPool *pool = QThreadPool::globalInstance();
        QSemaphore release;
        QSemaphore started;
        const int threads = pool->maxThreadCount();
        for (int i = 0; i < threads; ++i)
            pool->start([&] {
                started.release();
                release.acquire();
            });
        QVERIFY(started.tryAcquire(threads, 10000));
        std::atomic<int> done = 0;
        auto call = std::async(std::launch::async, [&] { Parallel::forEachChunk(100, [&](qsizetype) { done++; }); });
        const bool returned = call.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        release.release(threads);
        call.wait();
        pool->waitForDone();
        QVERIFY(returned);
        QCOMPARE(done.load(), 100);
    }
};

QTEST_GUILESS_MAIN(TestParallel)
#include "tst_parallel.moc"
