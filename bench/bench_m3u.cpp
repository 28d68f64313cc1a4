#include "benchrun.h"
#include "common/disposal.h"
#include "m3u/m3u.h"
#include "pairedrun.h"
#include "playlistgen.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <benchmark/benchmark.h>

#include <cstring>
#include <limits>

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

// The playlist as a file, as the disk cache holds it.
const QString &playlistFile()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("playlist.m3u"));
        QFile file(p);
        if (!file.open(QIODevice::WriteOnly) || file.write(playlistBytes()) != playlistBytes().size())
            std::abort();
        return p;
    }();
    return path;
}

QByteArray readFile()
{
    QFile file(playlistFile());
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

// The floor: reading the file and counting its lines.
void readAndCountLines()
{
    const QByteArray bytes = readFile();
    qsizetype lines = 0;
    const char *p = bytes.constData();
    const char *const end = p + bytes.size();
    while (const void *lf = std::memchr(p, '\n', size_t(end - p))) {
        ++lines;
        p = static_cast<const char *>(lf) + 1;
    }
    benchmark::DoNotOptimize(lines);
}

// As the app does: the previous catalogue is freed on the pool, not on the thread that reads.
void release(M3UCatalog &last, M3UCatalog &made)
{
    Disposal::later(std::exchange(last, std::move(made)));
    QThreadPool::globalInstance()->waitForDone();
}

void report(benchmark::State &state, const M3UCatalog &last)
{
    BenchRun::input(state, playlistBytes().size(), BenchRun::playlistEntries(playlistBytes()));
    state.counters["live"] = double(last.live.size());
    state.counters["movies"] = double(last.movies.size());
    state.counters["series"] = double(last.series.size());
}

// The file to its catalogue, names cleaned, against reading it and counting its lines.
void catalogFromFile(benchmark::State &state)
{
    M3UCatalog made;
    M3UCatalog last;
    PairedRun::measure(
        state, readAndCountLines, [&] { made = M3U::catalog(readFile()); }, [&] { release(last, made); });
    report(state, last);
}

// The same on one thread, decoded whole: how the catalogue was built before.
void catalogFromFileOnePiece(benchmark::State &state)
{
    M3UCatalog made;
    M3UCatalog last;
    PairedRun::measure(
        state, readAndCountLines,
        [&] { made = M3U::catalog(QString::fromUtf8(readFile()), std::numeric_limits<qsizetype>::max() / 4); },
        [&] { release(last, made); });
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
    BenchRun::input(state, playlistBytes().size(), BenchRun::playlistEntries(playlistBytes()));
}

} // namespace

BENCHMARK(catalogFromFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(catalogFromFileOnePiece)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(parseOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return BenchRun::run(argc, argv);
}
