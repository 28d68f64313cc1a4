/*
 * Runs a benchmark program and describes its input: run() checks the arguments, runs the selected
 * benchmarks and prints the load, while the other functions supply size and item counters.
 */
#include "benchrun.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace BenchRun
{

void input(benchmark::State &state, qint64 bytes, qint64 items)
{
    state.counters["input MB"] = double(bytes) / 1e6;
    state.counters["items"] = double(items);
}

qint64 playlistEntries(const QByteArray &playlist)
{
    return playlist.count("#EXTINF");
}

qint64 replyObjects(const QByteArray &reply)
{
    // Matches only objects that open with num and have no spaces, as the xtreamgen replies do;
    // changing that opening there would break this count.
    return reply.count("{\"num\":");
}

std::string loadAverage()
{
    std::ifstream in("/proc/loadavg");
    std::string line;
    std::getline(in, line);
    return line;
}

int run(int argc, char **argv, const std::function<void()> &prepare)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // An unrecognized argument has already returned 1 by now, so nothing is prepared for a run
    // that will not happen.
    if (prepare)
        prepare();
    benchmark::RunSpecifiedBenchmarks();
    std::printf("load average at end: %s\n", loadAverage().c_str());
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}

} // namespace BenchRun
