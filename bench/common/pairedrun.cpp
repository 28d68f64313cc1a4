/*
 * Times two functions alternately and reads this process's memory figures from /proc. measure()
 * collects one sample of each function per round and reports medians, so a single slow round
 * hardly moves the result.
 */
#include "pairedrun.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace
{

double millisecondsOf(const std::function<void()> &f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    // For an even count this is the upper of the two middle values: index 3 of 6.
    return v.empty() ? 0 : v[v.size() / 2];
}

double statusField(const char *name)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(name) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stod(line.substr(prefix.size())) / 1024.0; // kB
    }
    return 0;
}

} // namespace

void PairedRun::measure(benchmark::State &state, const std::function<void()> &baseline,
    const std::function<void()> &subject, const std::function<void()> &untimed, int rounds)
{
    std::vector<double> base;
    std::vector<double> mine;
    for (auto _ : state) {
        // Samples start afresh in each iteration, so the counters set after the loop describe the
        // last one.
        base.clear();
        mine.clear();
        for (int i = 0; i < rounds; ++i) {
            base.push_back(millisecondsOf(baseline));
            mine.push_back(millisecondsOf(subject));
            if (untimed)
                untimed();
        }
        // Given in seconds, and used as the row's time only if the benchmark is registered with
        // UseManualTime.
        state.SetIterationTime(median(mine) / 1000.0);
    }
    state.counters["baseline ms"] = median(base);
    state.counters["ratio"] = median(mine) / std::max(median(base), 1e-9);
}

bool PeakMemory::reset()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    // The write is buffered, so a refusal by the kernel shows only once it is flushed.
    return bool(out.flush());
}

double PeakMemory::peakMB()
{
    return statusField("VmHWM");
}

double PeakMemory::currentMB()
{
    return statusField("VmRSS");
}
