// Opening and zapping live channels: from the request to the first picture handed to the video
// surface. The app's VideoEngine (a new one per opening, as each presentation of the player makes
// one; one engine switching between two channels, each watched for a second, for a zap) against
// libVLC alone with the same media options, a kept instance and a player drawing into memory the same
// way, in a process of its own, alternating in the same run. The live streams are a generated MPEG-TS
// (its size, picture and length are printed) served by 127.0.0.1 from their start at full speed,
// each request on its own connection. A last row reads the resident memory over 40 openings and
// closings and 80 zaps.

#include "bench_playeropen/aloneprocess.h"
#include "bench_playeropen/streamserver.h"
#include "bench_playeropen/vlcalone.h"
#include "benchrun.h"
#include "loopbackprovider.h"
#include "pairedrun.h"
#include "playitem.h"
#include "videoengine.h"
#include "videoframes.h"
#include "vlcmediaplayer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace
{

constexpr int width = 1280;
constexpr int height = 720;
constexpr int seconds = 20;
constexpr int caching = 1500; // the setting's default
constexpr int rounds = 15;
constexpr int firstPictureTimeoutMs = 10000;
constexpr int watchedPictures = 25; // a second of the channel before zapping

std::unique_ptr<StreamServer> g_server;
qint64 g_streamBytes = 0;

// A broadcast-like live stream: H.264 with a key picture every second, AAC sound.
QByteArray makeStream()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("live.ts"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("testsrc2=s=%1x%2:r=25:d=%3").arg(width).arg(height).arg(seconds), QStringLiteral("-f"),
            QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=f=440:d=%1").arg(seconds),
            QStringLiteral("-c:v"), QStringLiteral("libx264"), QStringLiteral("-preset"), QStringLiteral("veryfast"),
            QStringLiteral("-g"), QStringLiteral("25"), QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
            QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-f"), QStringLiteral("mpegts"), path });
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", ffmpeg.readAllStandardError().constData());
        std::abort();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return file.readAll();
}

PlayItem liveItem(const QString &path)
{
    PlayItem item;
    item.url = QUrl(g_server->address(path));
    item.title = path;
    item.isLive = true;
    return item;
}

// Opens the item and lets the app's event loop run until the engine's first picture is handed over.
void openUntilFirstPicture(VideoEngine &engine, const QString &path)
{
    VideoFrames *frames = engine.frames();
    engine.open(liveItem(path), caching);
    // The media before is stopped once open() returns: a picture from here on is the new one's.
    const qint64 before = frames->frameCount();
    const QDeadlineTimer deadline(firstPictureTimeoutMs);
    while (frames->frameCount() == before && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    if (frames->frameCount() == before)
        std::fprintf(stderr, "no picture from %s (status %d)\n", qPrintable(path), int(engine.status()));
}

void mediaCounters(benchmark::State &state, int openings)
{
    BenchRun::input(state, g_streamBytes, openings);
    state.counters["media s"] = seconds;
    state.counters["picture w"] = width;
    state.counters["picture h"] = height;
}

// Lets the playing media be watched for a while: a person zaps from a channel that plays.
void watch(VideoEngine &engine, int pictures)
{
    VideoFrames *frames = engine.frames();
    const qint64 until = frames->frameCount() + pictures;
    const QDeadlineTimer deadline(firstPictureTimeoutMs);
    while (frames->frameCount() < until && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

void openChannel(benchmark::State &state)
{
    AloneProcess alone;
    const QStringList options = VideoEngine::mediaOptions(liveItem(QStringLiteral("/1.ts")), caching);
    std::unique_ptr<VideoEngine> engine;
    int openings = 0;
    PairedRun::measure(
        state, [&] { alone.openFresh(g_server->address(QStringLiteral("/1.ts")), options); },
        [&] {
            engine = std::make_unique<VideoEngine>();
            openUntilFirstPicture(*engine, QStringLiteral("/1.ts"));
            ++openings;
        },
        [&] {
            alone.closeFresh();
            engine.reset(); // the player closes
        },
        rounds);
    mediaCounters(state, openings);
}

void zapChannel(benchmark::State &state)
{
    AloneProcess alone;
    const QStringList options = VideoEngine::mediaOptions(liveItem(QStringLiteral("/1.ts")), caching);
    VideoEngine engine;
    openUntilFirstPicture(engine, QStringLiteral("/1.ts"));
    alone.zap(g_server->address(QStringLiteral("/1.ts")), options);
    int zaps = 0;
    bool second = false;
    PairedRun::measure(
        state,
        [&] { alone.zap(g_server->address(second ? QStringLiteral("/1.ts") : QStringLiteral("/2.ts")), options); },
        [&] {
            openUntilFirstPicture(engine, second ? QStringLiteral("/1.ts") : QStringLiteral("/2.ts"));
            ++zaps;
        },
        [&] {
            second = !second;
            alone.watch(watchedPictures);
            watch(engine, watchedPictures);
        },
        rounds);
    mediaCounters(state, zaps);
}

// Resident memory over long use: 40 presentations opened and closed, then 80 zaps on one engine;
// the allocator's free pages are given back before each reading.
void memoryOverUse(benchmark::State &state)
{
    constexpr int presentations = 40;
    constexpr int zaps = 80;
    for (auto _ : state) {
        {
            VideoEngine warm;
            openUntilFirstPicture(warm, QStringLiteral("/1.ts"));
        }
        releaseFreeMemory();
        const double start = PeakMemory::currentMB();
        for (int i = 0; i < presentations; ++i) {
            VideoEngine engine;
            openUntilFirstPicture(engine, QStringLiteral("/1.ts"));
        }
        releaseFreeMemory();
        const double afterOpenings = PeakMemory::currentMB();
        {
            VideoEngine engine;
            for (int i = 0; i < zaps; ++i)
                openUntilFirstPicture(engine, i % 2 == 0 ? QStringLiteral("/1.ts") : QStringLiteral("/2.ts"));
        }
        releaseFreeMemory();
        state.counters["start MB"] = start;
        state.counters["after openings MB"] = afterOpenings;
        state.counters["after zaps MB"] = PeakMemory::currentMB();
    }
    mediaCounters(state, presentations + zaps);
}

} // namespace

BENCHMARK(memoryOverUse)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(openChannel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(zapChannel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--alone") == 0)
        return VlcAlone::serve();
    QCoreApplication app(argc, argv);
    VlcMediaPlayer::setExtraArguments({ QStringLiteral("--aout=adummy") });
    return BenchRun::run(argc, argv, [] {
        const QByteArray stream = makeStream();
        g_streamBytes = stream.size();
        g_server = std::make_unique<StreamServer>(stream);
        std::printf("stream: %lld bytes, %dx%d, %d s, H.264 + AAC in MPEG-TS\n", static_cast<long long>(g_streamBytes),
            width, height, seconds);
        std::fflush(stdout);
    });
}
