// A whole provider end to end: 20,000 channels, 200,000 movies and 20,000 series served on
// 127.0.0.1, the same catalogue as one playlist, and a playlist of 520,045 entries (every episode
// listed). The repository loads them from the network (cold) and from its disk cache (warm) while a
// 5 ms timer on the GUI thread measures the longest gap between its ticks; the process's peak
// memory during each load and its resident size with the repository still holding what it loaded
// ("kept MB") are reported (the provider's bodies wait in files, so those figures are the app's own).
// Each time comes with a baseline timed in the same run: simdjson loading and parsing the movie
// reply, and reading the playlist file and counting its lines.

#include "benchrun.h"
#include "common/disposal.h"
#include "common/memorypolicy.h"
#include "guiprobe.h"
#include "http/httpclient.h"
#include "loopbackprovider.h"
#include "pairedrun.h"
#include "playlistgen.h"
#include "repository/repository.h"
#include "source/source.h"
#include "xtreamgen.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <simdjson.h>

#include <cstring>

namespace
{

constexpr int channelCount = 20000;
constexpr int movieCount = 200000;
constexpr int seriesCount = 20000;
constexpr int playlistEntries = 240000;
// A playlist the size of a large provider's whole catalogue with every episode listed.
constexpr int largePlaylistEntries = 520045;

LoopbackProvider &provider()
{
    static LoopbackProvider *p = [] {
        auto *made = new LoopbackProvider;
        made->setBody("get_live_categories", R"([{"category_id":"1","category_name":"News","parent_id":0}])");
        made->setBody("get_vod_categories", R"([{"category_id":"1","category_name":"Films","parent_id":0}])");
        made->setBody("get_series_categories", R"([{"category_id":"1","category_name":"Shows","parent_id":0}])");
        made->setBody("get_live_streams", XtreamGen::liveStreamsReply(channelCount));
        made->setBody("get_vod_streams", XtreamGen::vodStreamsReply(movieCount));
        made->setBody("get_series", XtreamGen::seriesReply(seriesCount));
        made->setBody("/playlist.m3u", PlaylistGen::playlist(playlistEntries).toUtf8());
        made->setBody("/large.m3u", PlaylistGen::playlist(largePlaylistEntries).toUtf8());
        made->start();
        releaseFreeMemory();
        return made;
    }();
    return *p;
}

// simdjson reading the movie reply from its file and parsing it, as the warm load does with its cache.
void simdjsonParse()
{
    simdjson::padded_string bytes;
    if (simdjson::padded_string::load(provider().bodyPath("get_vod_streams").toStdString()).get(bytes))
        std::abort();
    simdjson::dom::parser parser;
    auto doc = parser.parse(bytes);
    if (doc.error())
        std::abort();
    benchmark::DoNotOptimize(doc.value_unsafe());
}

void readAndCountLines(const QByteArray &key)
{
    QFile file(provider().bodyPath(key));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = file.readAll();
    qsizetype lines = 0;
    for (const char *p = bytes.constData(), *end = p + bytes.size();
         const void *lf = std::memchr(p, '\n', size_t(end - p)); p = static_cast<const char *>(lf) + 1)
        ++lines;
    benchmark::DoNotOptimize(lines);
}

enum class Kind { Xtream, Playlist, LargePlaylist };

QByteArray playlistKey(Kind kind)
{
    return kind == Kind::LargePlaylist ? "/large.m3u" : "/playlist.m3u";
}

// The body a load of that kind downloads: its size and items, counted in it.
std::pair<qint64, qint64> inputOf(Kind kind)
{
    static const auto measure = [](const QByteArray &key, qint64 (*count)(const QByteArray &)) {
        const QByteArray body = provider().body(key);
        return std::pair { qint64(body.size()), count(body) };
    };
    if (kind == Kind::Xtream) {
        static const auto xtream = measure("get_vod_streams", &BenchRun::replyObjects);
        return xtream;
    }
    return measure(playlistKey(kind), &BenchRun::playlistEntries);
}

Source sourceOf(Kind kind)
{
    if (kind != Kind::Xtream)
        return Source::playlist(provider().base() + QString::fromLatin1(playlistKey(kind)));
    return Source::xtream(XtreamAccount { provider().base(), QStringLiteral("user"), QStringLiteral("pass") });
}

struct Loaded {
    qsizetype movies = 0;
    double longestGap = 0;
    // Resident size with the repository still holding what it loaded.
    double keptMB = 0;
};

// allMovies through a fresh repository (its cache cleared first when cold): the result, and the
// GUI thread's longest gap while it loaded. As the app must, the list's last reference is dropped on
// the pool, after Qt's own.
Loaded loadAllMovies(const Source &source, const QString &cache, bool cold)
{
    auto repo = Repository::create(source, HTTPClient::shared(), cache);
    if (cold)
        repo->clearCache();
    auto [result, longest] = GuiProbe::run(repo->allMovies(false));
    const qsizetype count = result ? result.value().size() : 0;
    const double kept = PeakMemory::currentMB();
    repo.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Disposal::later(std::move(result));
    return { count, longest, kept };
}

// Cold from the network or warm from the disk cache. Reports the time, its ratio to the baseline,
// the GUI thread's longest gap and the process's peak memory.
void allMovies(benchmark::State &state, Kind kind, bool warm)
{
    QTemporaryDir cache;
    const Source source = sourceOf(kind);
    if (warm && loadAllMovies(source, cache.path(), true).movies == 0)
        state.SkipWithError("the first load failed");
    const std::function<void()> baseline = kind == Kind::Xtream ? std::function<void()>(simdjsonParse)
                                                                : [kind] { readAndCountLines(playlistKey(kind)); };
    double gap = 0;
    double peak = 0;
    double kept = 0;
    qsizetype movies = 0;
    QThreadPool::globalInstance()->waitForDone();
    releaseFreeMemory();
    const double before = PeakMemory::currentMB();
    PairedRun::measure(
        state, baseline,
        [&] {
            PeakMemory::reset();
            const Loaded loaded = loadAllMovies(source, cache.path(), !warm);
            movies = loaded.movies;
            gap = std::max(gap, loaded.longestGap);
            kept = std::max(kept, loaded.keptMB);
            peak = std::max(peak, PeakMemory::peakMB());
        },
        // What a load left to the pool is gone before the next is measured, outside the clock.
        [] {
            QThreadPool::globalInstance()->waitForDone();
            releaseFreeMemory();
        },
        3);
    state.counters["movies"] = double(movies);
    state.counters["GUI gap ms"] = gap;
    state.counters["peak MB"] = peak;
    state.counters["kept MB"] = kept;
    state.counters["before MB"] = before;
    BenchRun::input(state, inputOf(kind).first, inputOf(kind).second);
}

void probeAlone(benchmark::State &state, bool poolBusy)
{
    double gap = 0;
    for (auto _ : state)
        gap = GuiProbe::alone(std::chrono::milliseconds(1000), poolBusy);
    state.counters["GUI gap ms"] = gap;
}

} // namespace

BENCHMARK_CAPTURE(probeAlone, idle, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(probeAlone, poolBusy, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(allMovies, xtreamCold, Kind::Xtream, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(allMovies, xtreamWarm, Kind::Xtream, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(allMovies, playlistCold, Kind::Playlist, false)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(allMovies, playlistWarm, Kind::Playlist, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(allMovies, largePlaylistWarm, Kind::LargePlaylist, true)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

int main(int argc, char **argv)
{
    // As the app does, so that the memory measured is the app's.
    MemoryPolicy::apply();
    QCoreApplication app(argc, argv);
    return BenchRun::run(argc, argv, [] {
        if (const int threads = qEnvironmentVariableIntValue("NUVO_BENCH_POOL_THREADS"); threads > 0)
            QThreadPool::globalInstance()->setMaxThreadCount(threads);
        provider();
    });
}
