#include "benchrun.h"
#include "common/memorypolicy.h"
#include "pairedrun.h"
#include "xtream/xtreamparse.h"
#include "xtreamgen.h"

#include <QJsonDocument>
#include <benchmark/benchmark.h>
#include <simdjson.h>

namespace
{

constexpr int movieCount = 100000;

const QByteArray &reply()
{
    static const QByteArray generated = XtreamGen::vodStreamsReply(movieCount);
    return generated;
}

void simdjsonParse(const QByteArray &bytes)
{
    simdjson::dom::parser parser;
    auto doc = parser.parse(bytes.constData(), size_t(bytes.size()));
    if (doc.error())
        std::abort();
    benchmark::DoNotOptimize(doc.value_unsafe());
}

// The whole reply into Movie values, names cleaned, against simdjson's own parse of the bytes.
void vodStreams(benchmark::State &state)
{
    const QByteArray &bytes = reply();
    QList<Movie> movies;
    qsizetype parsed = 0;
    PairedRun::measure(
        state, [&] { simdjsonParse(bytes); }, [&] { movies = XtreamParse::vodStreams(bytes); },
        [&] {
            parsed = movies.size();
            movies = {};
        });
    if (parsed != movieCount)
        state.SkipWithError("not every movie was parsed");
    BenchRun::input(state, bytes.size(), BenchRun::replyObjects(bytes));
}

// Peak resident memory while the reply becomes movies (the reply itself included).
void vodStreamsPeakMemory(benchmark::State &state)
{
    const QByteArray &bytes = reply();
    double before = 0;
    double peak = 0;
    for (auto _ : state) {
        before = PeakMemory::currentMB();
        if (!PeakMemory::reset())
            state.SkipWithError("peak memory cannot be reset here");
        const QList<Movie> movies = XtreamParse::vodStreams(bytes);
        peak = PeakMemory::peakMB();
        benchmark::DoNotOptimize(movies.constData());
    }
    state.counters["peak MB"] = peak;
    state.counters["before MB"] = before;
    BenchRun::input(state, bytes.size(), BenchRun::replyObjects(bytes));
}

// Qt's JSON decoding alone against simdjson's, to see where the time went before.
void qtJsonOnly(benchmark::State &state)
{
    const QByteArray &bytes = reply();
    PairedRun::measure(
        state, [&] { simdjsonParse(bytes); }, [&] { benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes)); });
    BenchRun::input(state, bytes.size(), BenchRun::replyObjects(bytes));
}

} // namespace

BENCHMARK(vodStreamsPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(vodStreams)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(qtJsonOnly)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    // As the app does, so that the memory measured is the app's.
    MemoryPolicy::apply();
    return BenchRun::run(argc, argv);
}
