#pragma once

#include <QCoreApplication>
#include <QThreadPool>
#include <memory>

namespace Disposal
{
// Releases a value on the thread pool: freeing a list of a hundred thousand items (or a reply of
// a hundred megabytes) takes long enough to be felt on the GUI thread.
// Without a pool (the application is ending) the value goes at once.
template <typename T> void later(T &&value)
{
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
    QThreadPool *const pool = QCoreApplication::instance() ? QThreadPool::globalInstance() : nullptr;
    if (pool)
        pool->start([held = std::move(held)]() mutable { held.reset(); });
}
} // namespace Disposal
