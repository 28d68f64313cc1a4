#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <utility>
#include <vector>

namespace GuiProbe
{
// Runs the task on this (GUI) thread's event loop and returns its result with the longest gap, in
// ms, between ticks of a 5 ms timer meanwhile.
template <typename T> std::pair<T, double> run(QCoro::Task<T> task)
{
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QElapsedTimer clock;
    double longest = 0;
    qint64 last = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
    });
    std::optional<T> result;
    QEventLoop loop;
    auto waiter = [&]() -> QCoro::Task<> {
        result = co_await std::move(task);
        loop.quit();
    };
    clock.start();
    probe.start();
    auto running = waiter();
    if (!result)
        loop.exec();
    probe.stop();
    return { std::move(*result), std::max(longest, double(clock.nsecsElapsed() - last) / 1e6) };
}

// The probe over a wait with nothing to do, or with every core of the pool busy: what this
// machine's own scheduling costs the GUI thread.
inline double alone(std::chrono::milliseconds wait, bool poolBusy)
{
    std::atomic<bool> stop = false;
    std::vector<QFuture<void>> burners;
    for (int i = 0; poolBusy && i < QThreadPool::globalInstance()->maxThreadCount(); ++i)
        burners.push_back(QtConcurrent::run([&stop] {
            volatile double x = 0;
            while (!stop)
                x = x + 1;
        }));
    auto sleeping = [](std::chrono::milliseconds w) -> QCoro::Task<int> {
        co_await QCoro::sleepFor(w);
        co_return 0;
    };
    const double gap = run(sleeping(wait)).second;
    stop = true;
    for (QFuture<void> &f : burners)
        f.waitForFinished();
    return gap;
}
} // namespace GuiProbe
