#include "parallel.h"

#include <QtConcurrent/QtConcurrentMap>

#include <numeric>
#include <vector>

void Parallel::forEachChunk(qsizetype chunks, const std::function<void(qsizetype)> &work)
{
    if (chunks <= 1) {
        if (chunks == 1)
            work(0);
        return;
    }
    std::vector<qsizetype> indexes(static_cast<size_t>(chunks));
    std::iota(indexes.begin(), indexes.end(), qsizetype(0));
    QtConcurrent::blockingMap(indexes, [&work](qsizetype chunk) { work(chunk); });
}
