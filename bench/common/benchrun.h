#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

// What every benchmark program states beside its figures: the real size and item count of the input
// each row measured, computed from that input, and the machine's load when the run began and ended.
namespace BenchRun
{

// Adds the row's "input MB" (10^6 bytes) and "items" counters.
void input(benchmark::State &state, qint64 bytes, qint64 items);

// Items of generated inputs, counted in their bytes: playlist entries (#EXTINF lines) and the
// objects of an Xtream list reply (each opens with its "num" field).
[[nodiscard]] qint64 playlistEntries(const QByteArray &playlist);
[[nodiscard]] qint64 replyObjects(const QByteArray &reply);

// /proc/loadavg without its line end.
[[nodiscard]] std::string loadAverage();

// Runs the benchmarks selected on the command line; the library prints the load average at the
// start, this adds it at the end; `prepare` runs once the arguments are read.
// Returns main's exit code.
int run(int argc, char **argv, const std::function<void()> &prepare = {});

} // namespace BenchRun
