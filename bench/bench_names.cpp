#include "namegen.h"
#include "text/texttools.h"

#include <benchmark/benchmark.h>

namespace
{

const QStringList &names()
{
    static const QStringList generated = NameGen::providerNames(100000);
    return generated;
}

template <typename Rule> void runOverNames(benchmark::State &state, Rule rule)
{
    const QStringList &input = names();
    for (auto _ : state) {
        for (const QString &name : input)
            benchmark::DoNotOptimize(rule(name));
    }
    state.counters["names/s"]
        = benchmark::Counter(double(state.iterations() * input.size()), benchmark::Counter::kIsRate);
}

void cleanChannel(benchmark::State &state)
{
    runOverNames(state, [](const QString &name) { return TextTools::cleanChannel(name); });
}

void cleanTitle(benchmark::State &state)
{
    runOverNames(state, [](const QString &name) { return TextTools::cleanTitle(name); });
}

} // namespace

BENCHMARK(cleanChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(cleanTitle)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
