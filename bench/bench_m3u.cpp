#include "bench_m3u/playlistgen.h"
#include "m3u/m3u.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int entries = 100000;

const QString &playlistText()
{
    static const QString text = PlaylistGen::playlist(entries);
    return text;
}

const QByteArray &playlistBytes()
{
    static const QByteArray bytes = playlistText().toUtf8();
    return bytes;
}

void report(benchmark::State &state, const M3UCatalog &last)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * playlistBytes().size());
    state.counters["entries/s"] = benchmark::Counter(double(state.iterations()) * entries, benchmark::Counter::kIsRate);
    state.counters["MB"] = double(playlistBytes().size()) / 1e6;
    state.counters["live"] = double(last.live.size());
    state.counters["movies"] = double(last.movies.size());
    state.counters["series"] = double(last.series.size());
}

// The playlist text (already decoded) to the catalogue.
void catalogFromText(benchmark::State &state)
{
    const QString &text = playlistText();
    M3UCatalog last;
    for (auto _ : state) {
        M3UCatalog c = M3U::catalog(text);
        state.PauseTiming();
        last = std::move(c);
        state.ResumeTiming();
    }
    report(state, last);
}

// Downloaded bytes to the catalogue: UTF-8 decoding included.
void catalogFromBytes(benchmark::State &state)
{
    const QByteArray &bytes = playlistBytes();
    M3UCatalog last;
    for (auto _ : state) {
        M3UCatalog c = M3U::catalog(QString::fromUtf8(bytes));
        state.PauseTiming();
        last = std::move(c);
        state.ResumeTiming();
    }
    report(state, last);
}

// The line reader alone, without building items.
void parseOnly(benchmark::State &state)
{
    const QString &text = playlistText();
    for (auto _ : state) {
        M3U::Parsed parsed = M3U::parse(text);
        state.PauseTiming();
        parsed = {};
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * playlistBytes().size());
}

} // namespace

BENCHMARK(catalogFromText)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(catalogFromBytes)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
