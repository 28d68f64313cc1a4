/*
 * Measures how fast the TextTools cleaning rules work through names. Two benchmarks pass their
 * rule to a shared loop over one list of 100,000 generated names, while a third feeds cleanTitle a
 * single very long name.
 */
#include "benchrun.h"
#include "namegen.h"
#include "text/texttools.h"

#include <benchmark/benchmark.h>

namespace
{

const QStringList &names()
{
    // Built on the first call, which runOverNames makes before its timed loop, so generating the
    // names is not measured.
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
    // kIsRate divides the total by the elapsed time: 10 iterations over 100,000 names in 2 s show
    // as 500,000 names/s.
    state.counters["names/s"]
        = benchmark::Counter(double(state.iterations() * input.size()), benchmark::Counter::kIsRate);
    qint64 bytes = 0;
    for (const QString &name : input)
        bytes += name.toUtf8().size();
    BenchRun::input(state, bytes, input.size());
}

void cleanChannel(benchmark::State &state)
{
    runOverNames(state, [](const QString &name) { return TextTools::cleanChannel(name); });
}

void cleanTitle(benchmark::State &state)
{
    runOverNames(state, [](const QString &name) { return TextTools::cleanTitle(name); });
}

// One hostile name: `state.range(0)` characters of a repeated pattern: unclosed groups (0: "(",
// 1: "[", 2: "(a [b "), or a tail of tags and years (3: "HD - 2001 ").
void cleanTitleLong(benchmark::State &state)
{
    static const QString patterns[]
        = { QStringLiteral("("), QStringLiteral("["), QStringLiteral("(a [b "), QStringLiteral("HD - 2001 ") };
    const QString &pattern = patterns[state.range(1)];
    // The division rounds down, so the name can fall short of the requested length: 100,000 / 6
    // gives 16,666 copies of "(a [b ", or 99,996 characters.
    const QString name = pattern.repeated(state.range(0) / pattern.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(TextTools::cleanTitle(name));
    state.SetBytesProcessed(state.iterations() * name.size() * qsizetype(sizeof(QChar)));
    BenchRun::input(state, name.toUtf8().size(), 1);
}

} // namespace

BENCHMARK(cleanChannel)->Unit(benchmark::kMillisecond);
BENCHMARK(cleanTitle)->Unit(benchmark::kMillisecond);
// Two lengths times four patterns make eight runs. From the shorter to the longer name, linear
// work takes about 4 times as long, quadratic work about 16 times.
BENCHMARK(cleanTitleLong)
    ->ArgsProduct({ { 100000, 400000 }, { 0, 1, 2, 3 } })
    ->ArgNames({ "chars", "pattern" })
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchRun::run(argc, argv);
}
