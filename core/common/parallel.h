#pragma once

#include <QtGlobal>
#include <functional>

namespace Parallel
{
// Runs work(chunk) for every chunk in [0, chunks) on the global thread pool and returns when all
// are done. The calling thread takes chunks too, so waiting from a pool thread cannot starve the
// pool. One chunk runs on the calling thread alone.
void forEachChunk(qsizetype chunks, const std::function<void(qsizetype)> &work);
} // namespace Parallel
