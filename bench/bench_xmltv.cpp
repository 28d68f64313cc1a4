/*
 * Measures how fast, and with how much added memory, XMLTV guides are read from plain and gzip
 * files. The guide is generated once and shared through files(). Simple benchmarks go through
 * run(), which times a reading function and then repeats it once to see its memory peak;
 * againstFloor() instead pairs the reading with a lower bound, expat without handlers or the
 * gunzip program. Both paths report how many programmes were kept.
 */
#include "bench_xmltv/guidegen.h"
#include "benchrun.h"
#include "loopbackprovider.h"
#include "pairedrun.h"
#include "xmltv/xmltv.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <expat.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr qint64 guideBytes = 100'000'000;
constexpr int wantedChannels = 500;

const GuideGen::Files &files()
{
    // Static like the generated guide, because the directory is deleted with its object: the files
    // have to last for all the benchmarks.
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

// A negative pieceBytes leaves the splitting to XMLTV::parse(); any other value goes to
// XMLTV::read() as it is, and the one-parser benchmarks pass 0.
XMLTV::Guide readFile(const QString &path, const QSet<QString> &wanted, qsizetype pieceBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return pieceBytes < 0 ? XMLTV::parse(file, wanted, files().now)
                          : XMLTV::read(file, wanted, files().now, pieceBytes).guide;
}

XMLTV::Guide parseFile(const QString &path)
{
    return readFile(path, files().wanted, -1);
}

XMLTV::Guide parseFileOneParser(const QString &path)
{
    return readFile(path, files().wanted, 0);
}

XMLTV::Guide parseWholeFile(const QString &path)
{
    // Unlike readFile(), hands the parser the file's bytes as stored, so for gzip the compressed
    // data is what sits in memory first.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return XMLTV::parse(file.readAll(), files().wanted, files().now);
}

void run(benchmark::State &state, XMLTV::Guide (*work)(const QString &), const QString &path)
{
    qint64 count = 0;
    for (auto _ : state) {
        const XMLTV::Guide guide = work(path);
        count = kept(guide);
    }
    // Throughput counts the plain XML size for gzip files too, so the rates of both forms can be
    // compared; the input size reported next is that of the file itself.
    state.SetBytesProcessed(int64_t(state.iterations()) * files().plainBytes);
    BenchRun::input(state, QFile(path).size(), files().programmes);
    state.counters["xml_MB"] = double(files().plainBytes) / 1e6;
    state.counters["kept"] = double(count);
    // Resident memory the reading adds at its peak, freed memory given back first.
    releaseFreeMemory();
    // Measured on one more reading after the timed loop, whose guides are already destroyed, so
    // neither they nor the measuring itself affect the times.
    const double before = PeakMemory::currentMB();
    // Forgets the peak left by the timed readings, which would otherwise hide this one's.
    if (!PeakMemory::reset())
        state.SkipWithError("peak memory cannot be reset here");
    // Still alive when the peak is read. With 40 MB resident before and a peak of 65 MB, the
    // counter shows 25.
    const XMLTV::Guide guide = work(path);
    state.counters["peak_added_MB"] = PeakMemory::peakMB() - before;
}

void plainFile(benchmark::State &state)
{
    run(state, parseFile, files().plain);
}

void gzipFile(benchmark::State &state)
{
    run(state, parseFile, files().gzip);
}

// With one parser, as guides were read before they were parsed in pieces.
void plainFileOneParser(benchmark::State &state)
{
    run(state, parseFileOneParser, files().plain);
}

void gzipFileOneParser(benchmark::State &state)
{
    run(state, parseFileOneParser, files().gzip);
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

// The floor for plain guides: expat alone, with no handler, over the file read in the same pieces.
void expatAlone()
{
    QFile file(files().plain);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    XML_Parser parser = XML_ParserCreate(nullptr);
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    // Ends at 0, the end of the file, and also at -1, a read error.
    for (qint64 n = 0; (n = file.read(buffer.data(), buffer.size())) > 0;)
        XML_Parse(parser, buffer.constData(), int(n), XML_FALSE);
    // An empty final piece tells expat that the document is complete.
    XML_Parse(parser, nullptr, 0, XML_TRUE);
    XML_ParserFree(parser);
}

// The floor for gzip guides: the gunzip program inflating the file to nowhere.
void gunzip()
{
    const QByteArray path = QFile::encodeName(files().gzip);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The inflated text goes to /dev/null, so the floor has no disk writes in it.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char *const argv[]
        = { const_cast<char *>("gunzip"), const_cast<char *>("-c"), const_cast<char *>(path.constData()), nullptr };
    pid_t pid = 0;
    if (posix_spawnp(&pid, "gunzip", &actions, nullptr, argv, environ) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    // Without this wait only the start of the program would be timed, and the finished child would
    // stay a zombie.
    waitpid(pid, &status, 0);
}

// Paired with its floor in the same run: args are (gzip, all channels wanted, one parser).
void againstFloor(benchmark::State &state)
{
    const bool gzip = state.range(0) != 0;
    const QSet<QString> &wanted = state.range(1) != 0 ? files().all : files().wanted;
    const qsizetype pieceBytes = state.range(2) != 0 ? 0 : -1;
    XMLTV::Guide guide;
    // The last function empties the guide between readings, so that one result is not still held
    // while the next is built.
    PairedRun::measure(
        state, gzip ? gunzip : expatAlone,
        [&] { guide = readFile(gzip ? files().gzip : files().plain, wanted, pieceBytes); }, [&] { guide = {}; });
    // Counted by a separate reading after the pairs, since guide has been emptied by then; the
    // plain file serves for both forms.
    state.counters["kept"] = double(kept(readFile(files().plain, wanted, pieceBytes)));
    BenchRun::input(state, QFile(gzip ? files().gzip : files().plain).size(), files().programmes);
}

} // namespace

BENCHMARK(plainFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(gzipFile)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(plainFileOneParser)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(gzipFileOneParser)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(plainBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(gzipBytes)->Unit(benchmark::kMillisecond)->Iterations(3);
// The rows cover all eight combinations of the three flags: { 1, 0, 1 } is the gzip file, wanted
// channels only, one parser.
BENCHMARK(againstFloor)
    ->ArgNames({ "gzip", "all", "oneParser" })
    ->Args({ 0, 0, 0 })
    ->Args({ 0, 0, 1 })
    ->Args({ 0, 1, 0 })
    ->Args({ 0, 1, 1 })
    ->Args({ 1, 0, 0 })
    ->Args({ 1, 0, 1 })
    ->Args({ 1, 1, 0 })
    ->Args({ 1, 1, 1 })
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

int main(int argc, char **argv)
{
    return BenchRun::run(argc, argv, [] {
        const GuideGen::Files &f = files();
        std::printf("guide: %.1f MB plain, %.1f MB gzip, %d channels, %lld programmes, %lld wanted channels\n",
            double(f.plainBytes) / 1e6, double(f.gzipBytes) / 1e6, f.channels, f.programmes, qint64(f.wanted.size()));
    });
}
