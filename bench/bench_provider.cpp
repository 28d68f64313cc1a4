// A whole provider end to end: 20,000 channels, 200,000 movies and 20,000 series served on 127.0.0.1,
// and the same catalogue as one playlist. The repository loads them from the network (cold) and
// from its disk cache (warm) while a 5 ms timer on the GUI thread measures the longest gap between
// its ticks. Each figure comes with a baseline timed in the same run: simdjson's parse of the movie
// reply, and reading the playlist file and counting its lines.

#include "common/disposal.h"
#include "http/httpclient.h"
#include "pairedrun.h"
#include "playlistgen.h"
#include "repository/repository.h"
#include "source/source.h"
#include "xtreamgen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>
#include <simdjson.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstring>
#include <map>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{

constexpr int channelCount = 20000;
constexpr int movieCount = 200000;
constexpr int seriesCount = 20000;
constexpr int playlistEntries = 240000;

QByteArray liveReply()
{
    QByteArray out = "[";
    for (int i = 0; i < channelCount; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += QByteArray(i ? "," : "") + "{\"num\":" + n + ",\"name\":\"FR: Cha\\u00eene " + n
            + " HD\",\"stream_type\":\"live\",\"stream_id\":" + n + ",\"stream_icon\":\"http:\\/\\/logo.example\\/" + n
            + ".png\",\"epg_channel_id\":\"c" + n + ".fr\",\"added\":\"1600000000\",\"category_id\":\""
            + QByteArray::number(i % 40) + "\",\"tv_archive\":" + QByteArray::number(i % 2)
            + ",\"direct_source\":\"\",\"tv_archive_duration\":\"3\"}";
    }
    return out + "]";
}

QByteArray seriesReply()
{
    QByteArray out = "[";
    for (int i = 0; i < seriesCount; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += QByteArray(i ? "," : "") + "{\"num\":" + n + ",\"name\":\"EN - Show " + n + " (20"
            + QByteArray::number(i % 25) + ")\",\"series_id\":" + n + ",\"cover\":\"http:\\/\\/img.example\\/s" + n
            + ".jpg\",\"plot\":\"A plot of a few words, as panels send.\",\"cast\":\"Someone\",\"director\":\"\","
              "\"genre\":\"Drama\",\"releaseDate\":\"2019-05-01\",\"last_modified\":\"1600000000\",\"rating\":\"7.5\","
              "\"category_id\":\""
            + QByteArray::number(i % 30) + "\"}";
    }
    return out + "]";
}

// Replies by action (or path for the playlist), answered by a plain blocking server on its own
// thread so that serving never touches the GUI thread being measured.
class Provider
{
public:
    Provider()
    {
        m_bodies["get_live_categories"] = R"([{"category_id":"1","category_name":"News","parent_id":0}])";
        m_bodies["get_vod_categories"] = R"([{"category_id":"1","category_name":"Films","parent_id":0}])";
        m_bodies["get_series_categories"] = R"([{"category_id":"1","category_name":"Shows","parent_id":0}])";
        m_bodies["get_live_streams"] = liveReply();
        m_bodies["get_vod_streams"] = XtreamGen::vodStreamsReply(movieCount);
        m_bodies["get_series"] = seriesReply();
        m_bodies["/playlist.m3u"] = PlaylistGen::playlist(playlistEntries).toUtf8();
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(m_fd, reinterpret_cast<sockaddr *>(&address), length) != 0 || ::listen(m_fd, 16) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            std::abort();
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }

    ~Provider()
    {
        m_stop = true;
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_thread.join();
    }

    [[nodiscard]] QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    [[nodiscard]] const QByteArray &body(const char *name) const { return m_bodies.at(name); }

private:
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                continue;
            QByteArray request;
            char buffer[4096];
            while (!request.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, n);
            }
            const QByteArray line = request.left(request.indexOf("\r\n"));
            QByteArray key = line.split(' ').value(1);
            const qsizetype action = key.indexOf("action=");
            if (action >= 0)
                key = key.mid(action + 7).split('&').value(0);
            const auto it = m_bodies.find(key);
            const QByteArray body = it == m_bodies.end() ? QByteArray("[]") : it->second;
            const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
            send(client, head);
            send(client, body);
            ::close(client);
        }
    }

    static void send(int fd, const QByteArray &data)
    {
        const char *p = data.constData();
        size_t left = size_t(data.size());
        while (left > 0) {
            const ssize_t n = ::send(fd, p, left, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            p += n;
            left -= size_t(n);
        }
    }

    std::map<QByteArray, QByteArray> m_bodies;
    int m_fd = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

Provider &provider()
{
    static Provider p;
    return p;
}

// The longest gap between ticks of a 5 ms timer on the GUI thread while a task runs there.
template <typename T> std::pair<T, double> runWithProbe(QCoro::Task<T> task)
{
    QTimer probe;
    probe.setTimerType(Qt::PreciseTimer);
    probe.setInterval(5);
    QElapsedTimer clock;
    double longest = 0;
    qint64 last = 0;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, double(now - last) / 1e6);
        last = now;
    });
    std::optional<T> result;
    QEventLoop loop;
    auto waiter = [&]() -> QCoro::Task<> {
        result = co_await std::move(task);
        loop.quit();
    };
    clock.start();
    probe.start();
    auto running = waiter();
    if (!result)
        loop.exec();
    probe.stop();
    return { std::move(*result), std::max(longest, double(clock.nsecsElapsed() - last) / 1e6) };
}

void simdjsonParse(const QByteArray &bytes)
{
    simdjson::dom::parser parser;
    auto doc = parser.parse(bytes.constData(), size_t(bytes.size()));
    if (doc.error())
        std::abort();
    benchmark::DoNotOptimize(doc.value_unsafe());
}

QString playlistFile()
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.m3u"));
    QFile file(path);
    if (!file.exists() && (!file.open(QIODevice::WriteOnly) || !file.write(provider().body("/playlist.m3u"))))
        std::abort();
    return path;
}

void readAndCountLines()
{
    QFile file(playlistFile());
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = file.readAll();
    qsizetype lines = 0;
    for (const char *p = bytes.constData(), *end = p + bytes.size();
         const void *lf = std::memchr(p, '\n', size_t(end - p)); p = static_cast<const char *>(lf) + 1)
        ++lines;
    benchmark::DoNotOptimize(lines);
}

enum class Kind { Xtream, Playlist };

Source sourceOf(Kind kind)
{
    if (kind == Kind::Playlist)
        return Source::playlist(provider().base() + QStringLiteral("/playlist.m3u"));
    return Source::xtream(XtreamAccount { provider().base(), QStringLiteral("user"), QStringLiteral("pass") });
}

// allMovies through a fresh repository (its cache cleared first when cold): the result, and the
// GUI thread's longest gap while it loaded. As the app must, the list's last reference is dropped on
// the pool, after Qt's own.
std::pair<qsizetype, double> loadAllMovies(const Source &source, const QString &cache, bool cold)
{
    auto repo = Repository::create(source, HTTPClient::shared(), cache);
    if (cold)
        repo->clearCache();
    auto [result, longest] = runWithProbe(repo->allMovies(false));
    const qsizetype count = result ? result.value().size() : 0;
    repo.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Disposal::later(std::move(result));
    return { count, longest };
}

// Cold from the network or warm from the disk cache. Reports the time, its ratio to the baseline,
// the GUI thread's longest gap and the process's peak memory.
void allMovies(benchmark::State &state, Kind kind, bool warm)
{
    QTemporaryDir cache;
    const Source source = sourceOf(kind);
    if (warm && loadAllMovies(source, cache.path(), true).first == 0)
        state.SkipWithError("the first load failed");
    const std::function<void()> baseline = kind == Kind::Xtream
        ? std::function<void()>([] { simdjsonParse(provider().body("get_vod_streams")); })
        : std::function<void()>(readAndCountLines);
    double gap = 0;
    double peak = 0;
    qsizetype movies = 0;
    PeakMemory::reset();
    const double before = PeakMemory::currentMB();
    PairedRun::measure(
        state, baseline,
        [&] {
            const auto [count, longest] = loadAllMovies(source, cache.path(), !warm);
            movies = count;
            gap = std::max(gap, longest);
            peak = std::max(peak, PeakMemory::peakMB());
        },
        {}, 3);
    state.counters["movies"] = double(movies);
    state.counters["GUI gap ms"] = gap;
    state.counters["peak MB"] = peak;
    state.counters["before MB"] = before;
}

// The same probe over a second with nothing to do, and over a second with every core of the pool
// busy: what this machine's own scheduling costs the GUI thread.
void probeAlone(benchmark::State &state, bool poolBusy)
{
    double gap = 0;
    for (auto _ : state) {
        std::atomic<bool> stop = false;
        std::vector<QFuture<void>> burners;
        if (poolBusy) {
            for (int i = 0; i < QThreadPool::globalInstance()->maxThreadCount(); ++i)
                burners.push_back(QtConcurrent::run([&stop] {
                    volatile double x = 0;
                    while (!stop)
                        x = x + 1;
                }));
        }
        auto sleeping = []() -> QCoro::Task<int> {
            co_await QCoro::sleepFor(std::chrono::milliseconds(1000));
            co_return 0;
        };
        gap = runWithProbe(sleeping()).second;
        stop = true;
        for (QFuture<void> &f : burners)
            f.waitForFinished();
    }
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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (const int threads = qEnvironmentVariableIntValue("NUVO_BENCH_POOL_THREADS"); threads > 0)
        QThreadPool::globalInstance()->setMaxThreadCount(threads);
    provider();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
