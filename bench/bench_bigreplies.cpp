// Peak memory of large replies: a guide of about 1 GB (plain, gzip file, gzip-coded) downloaded and
// read through the repository, and in-memory replies at and beyond the client's bound (a plain
// body, a gzip bomb, coded or as a gzip file), and hostile bodies read through the repository as a
// playlist, an Xtream list and a guide (each should peak at no more than about 1.25 times the 512 MiB
// body bound, a guide's time linear in its size). Each case runs in a fresh process, so its peak
// resident size (VmHWM) is its own; the server is another process that generates the bodies as it
// sends them.
//
// NUVO_BENCH_GUIDE_MB sets the guide's size (default 1024).

#include "benchrun.h"
#include "catalog/livechannel.h"
#include "common/gzip.h"
#include "gzipencode.h"
#include "http/httpclient.h"
#include "loopbackprovider.h"
#include "m3u/m3ustream.h"
#include "repository/repository.h"
#include "source/source.h"
#include "xtream/xtreamaccount.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <csignal>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

constexpr qint64 MiB = 1024 * 1024;

qint64 guideBytes()
{
    const QByteArray env = qgetenv("NUVO_BENCH_GUIDE_MB");
    return (env.isEmpty() ? 1024 : env.toLongLong()) * MiB;
}

// ---- server (child process, blocking sockets, one connection at a time) ----

bool sendChunk(int fd, const QByteArray &data)
{
    if (data.isEmpty())
        return true;
    const QByteArray head = QByteArray::number(data.size(), 16) + "\r\n";
    return sendAll(fd, head.constData(), size_t(head.size())) && sendAll(fd, data.constData(), size_t(data.size()))
        && sendAll(fd, "\r\n", 2);
}

QByteArray programme(const QByteArray &channel, const QByteArray &start, const QByteArray &stop, int n)
{
    return "<programme start=\"" + start + " +0000\" stop=\"" + stop + " +0000\" channel=\"" + channel
        + "\"><title lang=\"en\">Programme number " + QByteArray::number(n)
        + "</title><desc lang=\"en\">A description long enough to look like the ones providers send, with a "
          "sentence or two about the show.</desc></programme>\n";
}

// The guide: 2,000 channels; the wanted ones (c0 to c499) have a day of programmes around the
// benchmark's "now"; then a block repeated to size of programmes of other channels and old ones.
class GuideSource
{
public:
    explicit GuideSource(qint64 size)
        : m_size(size)
    {
        m_head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv generator-info-name=\"bench\">\n";
        for (int c = 0; c < 2000; ++c)
            m_head += "<channel id=\"c" + QByteArray::number(c) + "\"><display-name>Channel " + QByteArray::number(c)
                + "</display-name></channel>\n";
        for (int c = 0; c < 500; ++c) {
            for (int h = 0; h < 24; ++h) {
                const QByteArray start = "20240315" + QByteArray::number(h).rightJustified(2, '0') + "0000";
                const QByteArray stop = "20240315" + QByteArray::number(h).rightJustified(2, '0') + "5900";
                m_head += programme("c" + QByteArray::number(c), start, stop, h);
            }
        }
        for (int i = 0; m_block.size() < 1024 * 1024; ++i) {
            const bool wantedButOld = i % 10 == 0;
            const QByteArray channel = "c" + QByteArray::number(wantedButOld ? i % 500 : 500 + i % 1500);
            const QByteArray day = wantedButOld ? "20200101" : "20240316";
            m_block += programme(channel, day + "100000", day + "110000", i);
        }
    }

    // The next piece; empty at the end.
    QByteArray next()
    {
        if (m_sent >= m_size)
            return {};
        QByteArray piece;
        if (m_sent == 0)
            piece = m_head;
        else if (m_sent + m_block.size() + 6 >= m_size)
            piece = "</tv>\n";
        else
            piece = m_block;
        m_sent = piece == "</tv>\n" ? m_size : m_sent + piece.size();
        return piece;
    }

private:
    qint64 m_size;
    qint64 m_sent = 0;
    QByteArray m_head;
    QByteArray m_block;
};

// The plain guide the server sends: its bytes and programmes, counted in the pieces it is sent in.
std::pair<qint64, qint64> guideInput()
{
    GuideSource source(guideBytes());
    qint64 bytes = 0;
    qint64 programmes = 0;
    for (QByteArray piece = source.next(); !piece.isEmpty(); piece = source.next()) {
        bytes += piece.size();
        programmes += piece.count("<programme ");
    }
    return { bytes, programmes };
}

// Streams `source` through a gzip writer into chunks.
template <typename Source> bool sendGzip(int fd, Source &source)
{
    return gzipStream([&] { return source.next(); }, [fd](const QByteArray &piece) { return sendChunk(fd, piece); }, 1);
}

// A body of zeros of the given size.
struct Zeros {
    qint64 left;
    QByteArray next()
    {
        const qint64 n = std::min<qint64>(left, MiB);
        left -= n;
        return QByteArray(n, '\0');
    }
};

// A head, a unit repeated to `size` bytes, a tail.
class Repeated
{
public:
    Repeated(QByteArray head, const QByteArray &unit, QByteArray tail, qint64 size)
        : m_head(std::move(head))
        , m_tail(std::move(tail))
        , m_left(size)
    {
        while (m_block.size() < MiB)
            m_block += unit;
    }

    // The next piece; empty at the end.
    QByteArray next()
    {
        if (!m_head.isEmpty())
            return std::exchange(m_head, {});
        if (m_left > 0) {
            const qint64 n = std::min<qint64>(m_left, m_block.size());
            m_left -= n;
            return m_block.first(n);
        }
        return std::exchange(m_tail, {});
    }

private:
    QByteArray m_head;
    QByteArray m_block;
    QByteArray m_tail;
    qint64 m_left;
};

// One channel object of a live list and the comma after it.
const QByteArray channelObject = "{\"num\":1,\"name\":\"FR: Channel HD\",\"stream_type\":\"live\",\"stream_id\":1,"
                                 "\"stream_icon\":\"\",\"epg_channel_id\":\"c1\",\"category_id\":\"1\"},";

// "/hostile/<body>/<MiB>/...": a body no provider should send, of that many MiB: zeros (plain,
// "zeros.gz" a gzip file, "zeros-coded" with Content-Encoding: gzip), zeros after an opening
// bracket, channel objects whose last one is never closed (beside categories that hold), an array
// of small numbers, a guide of nested elements, a guide of one start tag.
std::optional<Repeated> hostileBody(const QByteArray &path)
{
    const QList<QByteArray> parts = path.split('/');
    if (parts.size() < 4 || parts[1] != "hostile")
        return std::nullopt;
    const QByteArray &body = parts[2];
    const qint64 size = parts[3].toLongLong() * MiB;
    const QByteArray prolog = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tv>\n";
    if (body == "nested")
        return Repeated(prolog, "<x>", "</tv>\n", size);
    if (body == "tag")
        return Repeated(prolog + "<programme channel=\"c1\" x=\"", "a", "\"/></tv>\n", size);
    if (body == "array")
        return Repeated("[", QByteArray(1, '\0'), {}, size);
    if (body == "channels-broken")
        return Repeated("[", channelObject, "{\"stream_id\":\"0\",\"name\":\"x\"]", size);
    if (body == "scalars")
        return Repeated("[", "1,", "1]", size);
    return Repeated({}, QByteArray(1, '\0'), {}, size);
}

// The size of a hostile body and how many times `item` occurs in it, counted in the pieces it is
// sent in.
std::pair<qint64, qint64> bodyInput(const QByteArray &path, const QByteArray &item)
{
    std::optional<Repeated> source = hostileBody(path);
    qint64 bytes = 0;
    qint64 items = 0;
    for (QByteArray piece = source->next(); !piece.isEmpty(); piece = source->next()) {
        bytes += piece.size();
        items += piece.count(item);
    }
    return { bytes, items };
}

bool sendHostile(int fd, const QByteArray &path)
{
    std::optional<Repeated> source = hostileBody(path);
    const bool gzip = path.startsWith("/hostile/zeros.gz/") || path.startsWith("/hostile/zeros-coded/");
    bool ok = true;
    if (gzip)
        return sendGzip(fd, *source);
    for (QByteArray piece = source->next(); ok && !piece.isEmpty(); piece = source->next())
        ok = sendChunk(fd, piece);
    return ok;
}

void handle(int fd)
{
    const QByteArray request = readRequestHead(fd);
    if (request.isEmpty())
        return;
    const QByteArray target = request.split(' ').value(1);
    const QByteArray path = target.split('?').value(0);
    const qint64 size = target.contains("size=") ? target.split('=').last().toLongLong() : 0;
    const bool coded = path == "/guide-coded" || path == "/bomb" || path.startsWith("/hostile/zeros-coded/");
    QByteArray head = "HTTP/1.1 200 OK\r\nConnection: close\r\nTransfer-Encoding: chunked\r\n";
    if (coded)
        head += "Content-Encoding: gzip\r\n";
    head += "\r\n";
    if (!sendAll(fd, head.constData(), size_t(head.size())))
        return;
    bool ok = true;
    if (path.startsWith("/hostile/channels-broken/") && target.contains("action=get_live_categories")) {
        // Categories that hold, so that the channel list is read.
        ok = sendChunk(fd, R"([{"category_id":"1","category_name":"News"}])");
    } else if (path.startsWith("/hostile/")) {
        ok = sendHostile(fd, path);
    } else if (path == "/list.m3u") {
        ok = sendChunk(fd, "#EXTM3U\n#EXTINF:-1 tvg-id=\"c1\",One\nhttp://127.0.0.1:9/1.ts\n");
    } else if (path == "/guide.xml") {
        GuideSource source(size);
        for (QByteArray piece = source.next(); ok && !piece.isEmpty(); piece = source.next())
            ok = sendChunk(fd, piece);
    } else if (path == "/guide.xml.gz" || path == "/guide-coded") {
        GuideSource source(size);
        ok = sendGzip(fd, source);
    } else if (path == "/plain") {
        Zeros zeros { size };
        for (QByteArray piece = zeros.next(); ok && !piece.isEmpty(); piece = zeros.next())
            ok = sendChunk(fd, piece);
    } else if (path == "/bomb" || path == "/bomb.gz") {
        Zeros zeros { size };
        ok = sendGzip(fd, zeros);
    }
    if (ok)
        sendAll(fd, "0\r\n\r\n", 5);
}

struct Server {
    pid_t pid = -1;
    quint16 port = 0;
};

Server startServer()
{
    quint16 port = 0;
    const int fd = listenLoopback(&port);
    Server server { ::fork(), port };
    if (server.pid == 0) {
        for (;;) {
            const int client = ::accept(fd, nullptr, nullptr);
            if (client >= 0) {
                handle(client);
                ::close(client);
            }
        }
    }
    ::close(fd);
    return server;
}

// ---- measured cases (each in a child process) ----

struct Outcome {
    double seconds = 0;
    qint64 peakKB = 0;
    qint64 baseKB = 0;
    qint64 amount = 0; // programmes read, or body bytes
    qint64 stored = 0; // size of the cached guide
    bool ok = false;
};

qint64 peakKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

template <typename T> T finish(QCoro::Task<T> task)
{
    auto hold = [](QCoro::Task<T> inner) -> QCoro::Task<std::optional<T>> { co_return co_await std::move(inner); };
    return *QCoro::waitFor(hold(std::move(task)));
}

Outcome readGuide(quint16 port, const QString &path)
{
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);
    QTemporaryDir cache;
    auto repo = Repository::create(Source::playlist(base + QStringLiteral("/list.m3u"),
                                       base + path + QStringLiteral("?size=%1").arg(guideBytes())),
        HTTPClient::shared(), cache.path());
    repo->setClock([] { return QDateTime(QDate(2024, 3, 15), QTime(12, 0), Qt::UTC); });
    LiveChannel channel;
    channel.id = QStringLiteral("u:1");
    channel.tvgId = QStringLiteral("c1");
    Outcome outcome;
    outcome.baseKB = peakKB();
    QElapsedTimer clock;
    clock.start();
    const QList<Programme> programmes = finish(repo->programmes(channel));
    outcome.seconds = double(clock.nsecsElapsed()) / 1e9;
    outcome.amount = programmes.size();
    outcome.ok = !programmes.isEmpty();
    outcome.peakKB = peakKB();
    outcome.stored = QFileInfo(repo->cacheDirectory() + QStringLiteral("/epg.xml")).size();
    return outcome;
}

// The live list of a playlist source, or of an Xtream account, whose replies are at `path`.
Outcome readLive(quint16 port, const QString &path, bool xtream)
{
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(port) + path;
    QTemporaryDir cache;
    const Source source = xtream ? Source::xtream(XtreamAccount { address, QStringLiteral("u"), QStringLiteral("p") })
                                 : Source::playlist(address);
    auto repo = Repository::create(source, HTTPClient::shared(), cache.path());
    Outcome outcome;
    outcome.baseKB = peakKB();
    QElapsedTimer clock;
    clock.start();
    const Result<LiveCatalog> live = finish(repo->live(false));
    outcome.seconds = double(clock.nsecsElapsed()) / 1e9;
    outcome.ok = live.ok();
    outcome.amount = live ? live.value().channels.size() : 0;
    outcome.peakKB = peakKB();
    return outcome;
}

// `unit` repeated to `size` bytes, handed straight to the streamed playlist reader a MiB at a time.
Outcome streamPlaylist(qint64 size, const QByteArray &unit)
{
    QByteArray block;
    while (block.size() < MiB)
        block += unit;
    Outcome outcome;
    outcome.baseKB = peakKB();
    QElapsedTimer clock;
    clock.start();
    M3UStream stream;
    for (qint64 left = size; left > 0; left -= MiB)
        stream.push(block.first(std::min(left, MiB)));
    const M3UCatalog catalog = stream.finish();
    outcome.seconds = double(clock.nsecsElapsed()) / 1e9;
    outcome.amount = catalog.live.size() + catalog.movies.size() + catalog.series.size();
    outcome.ok = true;
    outcome.peakKB = peakKB();
    return outcome;
}

Outcome fetchInMemory(quint16 port, const QString &path, qint64 size)
{
    Outcome outcome;
    outcome.baseKB = peakKB();
    QElapsedTimer clock;
    clock.start();
    const Result<QByteArray> body = finish(
        HTTPClient::shared().data(QStringLiteral("http://127.0.0.1:%1%2?size=%3").arg(port).arg(path).arg(size), 60));
    outcome.seconds = double(clock.nsecsElapsed()) / 1e9;
    outcome.ok = body.ok();
    outcome.amount = body ? body.value().size() : 0;
    outcome.peakKB = peakKB();
    return outcome;
}

// A gzip file (not a coded reply) inflated in memory, as a downloaded playlist is.
Outcome inflateFile(quint16 port, qint64 size)
{
    Outcome outcome;
    outcome.baseKB = peakKB();
    QElapsedTimer clock;
    clock.start();
    const Result<QByteArray> body = finish(
        HTTPClient::shared().data(QStringLiteral("http://127.0.0.1:%1/bomb.gz?size=%2").arg(port).arg(size), 60));
    const std::optional<QByteArray> inflated = body ? Gzip::decompress(body.value()) : std::nullopt;
    outcome.seconds = double(clock.nsecsElapsed()) / 1e9;
    outcome.ok = inflated.has_value();
    outcome.amount = inflated ? inflated->size() : 0;
    outcome.peakKB = peakKB();
    return outcome;
}

Server &server()
{
    static Server s = startServer();
    return s;
}

// `input` is the body's plain size and item count.
template <typename Case> void runInChild(benchmark::State &state, std::pair<qint64, qint64> input, Case measured)
{
    const quint16 port = server().port;
    for (auto _ : state) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0)
            std::abort();
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            int argc = 1;
            char name[] = "bench_bigreplies";
            char *argv[] = { name, nullptr };
            QCoreApplication app(argc, argv);
            const Outcome outcome = measured(port);
            (void)!::write(pipeFds[1], &outcome, sizeof outcome);
            ::_exit(0);
        }
        ::close(pipeFds[1]);
        Outcome outcome;
        const bool got = ::read(pipeFds[0], &outcome, sizeof outcome) == sizeof outcome;
        ::close(pipeFds[0]);
        ::waitpid(pid, nullptr, 0);
        if (!got) {
            state.SkipWithError("the measuring process failed");
            return;
        }
        state.SetIterationTime(outcome.seconds);
        state.counters["peak_MB"] = double(outcome.peakKB) / 1024.0;
        state.counters["before_MB"] = double(outcome.baseKB) / 1024.0;
        state.counters["amount"] = double(outcome.amount);
        if (outcome.stored > 0)
            state.counters["stored_MB"] = double(outcome.stored) / double(MiB);
        state.counters["ok"] = outcome.ok ? 1 : 0;
    }
    BenchRun::input(state, input.first, input.second);
}

void registerAll()
{
    const auto guide = [](const char *name, const char *path) {
        benchmark::RegisterBenchmark(name,
            [path](benchmark::State &state) {
                static const std::pair<qint64, qint64> input = guideInput();
                runInChild(state, input, [path](quint16 port) { return readGuide(port, QString::fromLatin1(path)); });
            })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    };
    guide("guide/plain", "/guide.xml");
    guide("guide/gzip_file", "/guide.xml.gz");
    guide("guide/gzip_coded", "/guide-coded");
    const auto reply = [](const char *name, const char *path, qint64 size) {
        benchmark::RegisterBenchmark(name,
            [path, size](benchmark::State &state) {
                runInChild(state, { size, 1 },
                    [path, size](quint16 port) { return fetchInMemory(port, QString::fromLatin1(path), size); });
            })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    };
    // Bodies no provider should send, read by the repository as a playlist, an Xtream list and a
    // guide: each peaks at about the body bound at most (and the guides in linear time).
    const auto hostile = [](const std::string &name, const QString &path, qint64 mib, int kind) {
        benchmark::RegisterBenchmark(name.c_str(),
            [path, mib, kind](benchmark::State &state) {
                runInChild(state, { mib * MiB, 1 }, [path, kind](quint16 port) {
                    return kind == 2 ? readGuide(port, path) : readLive(port, path, kind == 1);
                });
            })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    };
    const std::pair<const char *, const char *> bombs[]
        = { { "plain", "zeros" }, { "gzip_file", "zeros.gz" }, { "gzip_coded", "zeros-coded" } };
    const std::pair<const char *, const char *> readers[]
        = { { "playlist", "/list.m3u" }, { "list", "" }, { "guide", "/epg.xml" } };
    // Under the body bound, read to the end; beyond it, refused.
    for (const int mib : { 500, 1024 }) {
        for (int kind = 0; kind < 3; ++kind) {
            for (const auto &[bombName, body] : bombs) {
                hostile(std::string("hostile/") + readers[kind].first + "_bomb_" + bombName + "_" + std::to_string(mib)
                        + "MiB",
                    QStringLiteral("/hostile/%1/%2%3")
                        .arg(QLatin1StringView(body))
                        .arg(mib)
                        .arg(QLatin1StringView(readers[kind].second)),
                    mib, kind);
            }
        }
    }
    hostile("hostile/list_bomb_open_array_500MiB", QStringLiteral("/hostile/array/500"), 500, 1);
    // Lists that give no item: channel objects with a broken end, and a valid array of numbers.
    const auto noItems = [](const char *name, const char *body, const char *item) {
        benchmark::RegisterBenchmark(name,
            [body, item](benchmark::State &state) {
                const QByteArray path = QByteArray("/hostile/") + body + "/500";
                runInChild(state, bodyInput(path, item),
                    [path](quint16 port) { return readLive(port, QString::fromLatin1(path), true); });
            })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    };
    noItems("hostile/list_channels_broken_end_500MiB", "channels-broken", "{");
    noItems("hostile/list_numbers_500MiB", "scalars", "1");
    // Zero bytes (no line break at all), and tag lines with no address line (nothing to place).
    const std::pair<const char *, QByteArray> streamed[]
        = { { "hostile/playlist_stream_zeros_500MiB", QByteArray(1, '\0') },
              { "hostile/playlist_stream_tag_lines_500MiB", QByteArray("#EXTINF:-1,x\n") } };
    for (const auto &[name, unit] : streamed) {
        benchmark::RegisterBenchmark(name,
            [unit](benchmark::State &state) {
                runInChild(state, { 500 * MiB, 1 }, [unit](quint16) { return streamPlaylist(500 * MiB, unit); });
            })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kSecond);
    }
    for (const int mib : { 10, 50 }) {
        hostile("hostile/guide_nested_" + std::to_string(mib) + "MiB",
            QStringLiteral("/hostile/nested/%1/epg.xml").arg(mib), mib, 2);
        hostile("hostile/guide_one_tag_" + std::to_string(mib) + "MiB",
            QStringLiteral("/hostile/tag/%1/epg.xml").arg(mib), mib, 2);
    }
    reply("in_memory/plain_500MiB_kept", "/plain", 500 * MiB);
    reply("in_memory/plain_600MiB_refused", "/plain", 600 * MiB);
    reply("in_memory/gzip_bomb_2GiB_refused", "/bomb", 2048 * MiB);
    benchmark::RegisterBenchmark("in_memory/gzip_file_bomb_2GiB_refused",
        [](benchmark::State &state) {
            runInChild(state, { 2048 * MiB, 1 }, [](quint16 port) { return inflateFile(port, 2048 * MiB); });
        })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
}

} // namespace

int main(int argc, char **argv)
{
    const int code = BenchRun::run(argc, argv, registerAll);
    if (server().pid > 0) {
        ::kill(server().pid, SIGTERM);
        ::waitpid(server().pid, nullptr, 0);
    }
    return code;
}
