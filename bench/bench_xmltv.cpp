#include "bench_xmltv/guidegen.h"
#include "xmltv/xmltv.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr qint64 guideBytes = 100'000'000;
constexpr int wantedChannels = 500;

const GuideGen::Files &files()
{
    static QTemporaryDir dir;
    static const GuideGen::Files generated = GuideGen::write(dir.path(), guideBytes, wantedChannels);
    return generated;
}

qint64 kept(const XMLTV::Guide &guide)
{
    qint64 n = 0;
    for (const QList<Programme> &list : guide)
        n += list.size();
    return n;
}

XMLTV::Guide parseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return XMLTV::parse(file, files().wanted, files().now);
}

XMLTV::Guide parseWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return XMLTV::parse(file.readAll(), files().wanted, files().now);
}

// Peak resident memory, in MB, of a child process that does the work once and exits.
double childPeakMB(XMLTV::Guide (*work)(const QString &), const QString &path)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const XMLTV::Guide guide = work ? work(path) : XMLTV::Guide {};
        _exit(guide.isEmpty() && work ? 1 : 0);
    }
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

void run(benchmark::State &state, XMLTV::Guide (*work)(const QString &), const QString &path)
{
    qint64 count = 0;
    for (auto _ : state) {
        const XMLTV::Guide guide = work(path);
        count = kept(guide);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * files().plainBytes);
    state.counters["file_MB"] = double(QFile(path).size()) / 1e6;
    state.counters["xml_MB"] = double(files().plainBytes) / 1e6;
    state.counters["kept"] = double(count);
    state.counters["peak_RSS_MB"] = childPeakMB(work, path);
    state.counters["idle_RSS_MB"] = childPeakMB(nullptr, path);
}

void plainFile(benchmark::State &state)
{
    run(state, parseFile, files().plain);
}

void gzipFile(benchmark::State &state)
{
    run(state, parseFile, files().gzip);
}

// The whole file read into memory first, for comparison.
void plainBytes(benchmark::State &state)
{
    run(state, parseWholeFile, files().plain);
}

void gzipBytes(benchmark::State &state)
{
    run(state, parseWholeFile, files().gzip);
}

} // namespace

BENCHMARK(plainFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(gzipFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(plainBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(gzipBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    const GuideGen::Files &f = files();
    std::printf("guide: %.1f MB plain, %.1f MB gzip, %d channels, %lld programmes, %lld wanted channels\n",
        double(f.plainBytes) / 1e6, double(f.gzipBytes) / 1e6, f.channels, f.programmes, qint64(f.wanted.size()));
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
