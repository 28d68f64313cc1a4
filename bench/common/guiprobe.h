#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <optional>
#include <utility>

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
} // namespace GuiProbe
