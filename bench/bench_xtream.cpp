#include "xtream/xtreamparse.h"
#include "xtreamgen.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>

namespace
{

constexpr int movieCount = 100000;

const QByteArray &reply()
{
    static const QByteArray generated = XtreamGen::vodStreamsReply(movieCount);
    return generated;
}

// The whole reply into Movie values, names cleaned.
void vodStreams(benchmark::State &state)
{
    const QByteArray &bytes = reply();
    qsizetype parsed = 0;
    for (auto _ : state) {
        QList<Movie> movies = XtreamParse::vodStreams(bytes);
        parsed = movies.size();
        benchmark::DoNotOptimize(movies.constData());
        // Releasing the list is the caller's business, not parsing.
        state.PauseTiming();
        movies = {};
        state.ResumeTiming();
    }
    if (parsed != movieCount)
        state.SkipWithError("not every movie was parsed");
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["reply MB"] = double(bytes.size()) / 1e6;
}

// The JSON decoding alone, to see where the time goes.
void jsonOnly(benchmark::State &state)
{
    const QByteArray &bytes = reply();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

} // namespace

BENCHMARK(vodStreams)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(jsonOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
