// The GUI thread while large catalogues arrive. A 5 ms timer on it measures the longest gap between
// its ticks while a 200,000-movie reply and a 240,000-entry playlist (each row prints the size and
// item count it received) come from a provider on 127.0.0.1, plain and gzip-coded, through the HTTP client alone and
// through the repository (cold: network, parse, cache write). The list models' share is timed directly: how long the
// GUI thread spends when a model of 200,000 movies is filled, replaced by a small list and emptied, and the movie list
// screen's longest gap while it reloads its 200,000-movie category in title order. Reference rows: the probe with
// nothing to do, and with every core of the pool busy.

#include "appmodel.h"
#include "benchrun.h"
#include "catalogitemmodel.h"
#include "common/disposal.h"
#include "guiprobe.h"
#include "gzipencode.h"
#include "http/httpclient.h"
#include "lists/cataloglistcontroller.h"
#include "loopbackprovider.h"
#include "pairedrun.h"
#include "playlistgen.h"
#include "repository/repository.h"
#include "source/source.h"
#include "xtream/xtreamparse.h"
#include "xtreamgen.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <qcoro/qcorosignal.h>
#include <qcoro/qcorotask.h>

#include <ctime>

namespace
{

constexpr int movieCount = 200000;
constexpr int playlistEntries = 240000;
constexpr int rounds = 3;

enum class Coding { Plain, Gzip };

// One provider per coding; the other lists are empty.
LoopbackProvider &provider(Coding coding)
{
    const auto make = [](Coding coding) {
        auto *made = new LoopbackProvider;
        const auto set = [&](const QByteArray &key, const QByteArray &body) {
            if (coding == Coding::Gzip)
                made->setBody(key, gzip(body), "Content-Encoding: gzip\r\n");
            else
                made->setBody(key, body);
        };
        set("/player_api.php?username=u&password=p",
            R"({"user_info":{"username":"u","password":"p","auth":1,"status":"Active"},"server_info":{}})");
        set("get_vod_categories", R"([{"category_id":"1","category_name":"Films","parent_id":0}])");
        set("get_vod_streams", XtreamGen::vodStreamsReply(movieCount));
        set("/playlist.m3u", PlaylistGen::playlist(playlistEntries).toUtf8());
        made->start();
        releaseFreeMemory();
        return made;
    };
    static LoopbackProvider *plain = make(Coding::Plain);
    static LoopbackProvider *coded = make(Coding::Gzip);
    return coding == Coding::Gzip ? *coded : *plain;
}

enum class Kind { Xtream, Playlist };

// The body of that kind as sent in that coding: its size on the wire and the items counted in its
// plain form.
std::pair<qint64, qint64> inputOf(Kind kind, Coding coding)
{
    const QByteArray key = kind == Kind::Xtream ? "get_vod_streams" : "/playlist.m3u";
    const QByteArray plain = provider(Coding::Plain).body(key);
    const qint64 items = kind == Kind::Xtream ? BenchRun::replyObjects(plain) : BenchRun::playlistEntries(plain);
    return { coding == Coding::Gzip ? provider(Coding::Gzip).body(key).size() : plain.size(), items };
}

QString address(Kind kind, Coding coding)
{
    return provider(coding).base()
        + (kind == Kind::Xtream ? QStringLiteral("/player_api.php?username=u&password=p&action=get_vod_streams")
                                : QStringLiteral("/playlist.m3u"));
}

double threadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs `once` `rounds` times, the pool's leftovers gone before each; reports the longest gap seen
// and the GUI thread's own processor time per run, which the machine's other load hardly moves.
void probeRounds(benchmark::State &state, const std::function<std::pair<qint64, double>()> &once)
{
    double gap = 0;
    double cpu = 0;
    qint64 amount = 0;
    for (auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            releaseFreeMemory();
            const double start = threadCpuMs();
            const auto [made, longest] = once();
            cpu += threadCpuMs() - start;
            amount = made;
            gap = std::max(gap, longest);
        }
    }
    state.counters["GUI gap ms"] = gap;
    state.counters["GUI cpu ms"] = cpu / rounds;
    state.counters["amount"] = double(amount);
}

// The body through the HTTP client alone.
void reply(benchmark::State &state, Kind kind, Coding coding)
{
    probeRounds(state, [&] {
        auto [result, longest] = GuiProbe::run(HTTPClient::shared().data(address(kind, coding), 120));
        const qint64 size = result ? result.value().size() : -1;
        Disposal::later(std::move(result));
        return std::pair { size, longest };
    });
    const auto [bytes, items] = inputOf(kind, coding);
    BenchRun::input(state, bytes, items);
}

// All movies through a fresh repository with an empty cache.
void allMovies(benchmark::State &state, Kind kind, Coding coding)
{
    QTemporaryDir cache;
    const QString base = provider(coding).base();
    const Source source = kind == Kind::Xtream
        ? Source::xtream(XtreamAccount { base, QStringLiteral("u"), QStringLiteral("p") })
        : Source::playlist(base + QStringLiteral("/playlist.m3u"));
    probeRounds(state, [&] {
        auto repo = Repository::create(source, HTTPClient::shared(), cache.path());
        repo->clearCache();
        auto [result, longest] = GuiProbe::run(repo->allMovies(false));
        const qint64 count = result ? result.value().size() : -1;
        repo.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Disposal::later(std::move(result));
        return std::pair { count, longest };
    });
    const auto [bytes, items] = inputOf(kind, coding);
    BenchRun::input(state, bytes, items);
}

void probeAlone(benchmark::State &state, bool poolBusy)
{
    probeRounds(state, [&] {
        return std::pair { qint64(0), GuiProbe::alone(std::chrono::milliseconds(500), poolBusy) };
    });
}

const QList<Movie> &movies()
{
    static const QList<Movie> list = XtreamParse::vodStreams(XtreamGen::vodStreamsReply(movieCount));
    return list;
}

// GUI-thread time of a movie list model filled with 200,000 movies, then given the list again with
// one movie renamed and with one more, then replaced by 1,000 others, then emptied; the caller's
// lists stay alive, as a screen's controller keeps them.
void listModel(benchmark::State &state)
{
    AppModel app;
    CatalogItemModel model(&app);
    const QList<Movie> few = movies().mid(movies().size() - 1000);
    QList<Movie> renamed = movies();
    renamed[renamed.size() / 2].name += QStringLiteral(" (restored)");
    QList<Movie> added = movies();
    added.insert(added.size() / 2, few.first());
    double fill = 0;
    double rename = 0;
    double add = 0;
    double replace = 0;
    double empty = 0;
    for (auto _ : state) {
        for (int i = 0; i < rounds; ++i) {
            QThreadPool::globalInstance()->waitForDone();
            QElapsedTimer clock;
            clock.start();
            model.setMovies(movies());
            fill = std::max(fill, double(clock.nsecsElapsed()) / 1e6);
            clock.restart();
            model.setMovies(renamed);
            rename = std::max(rename, double(clock.nsecsElapsed()) / 1e6);
            model.setMovies(movies());
            clock.restart();
            model.setMovies(added);
            add = std::max(add, double(clock.nsecsElapsed()) / 1e6);
            clock.restart();
            model.setMovies(few);
            replace = std::max(replace, double(clock.nsecsElapsed()) / 1e6);
            model.setMovies(movies());
            clock.restart();
            model.setMovies({});
            empty = std::max(empty, double(clock.nsecsElapsed()) / 1e6);
        }
    }
    state.counters["fill ms"] = fill;
    state.counters["one renamed ms"] = rename;
    state.counters["one added ms"] = add;
    state.counters["replace ms"] = replace;
    state.counters["empty ms"] = empty;
    BenchRun::input(state, 0, movies().size());
}

// The movie list screen showing a 200,000-movie category in title order reloads it: the GUI
// thread's longest gap and its own time, from the request to the new order on screen.
void listsController(benchmark::State &state)
{
    AppModel app;
    const QString base = provider(Coding::Plain).base();
    if (!QCoro::waitFor(
            app.connectSource(Source::xtream(XtreamAccount { base, QStringLiteral("u"), QStringLiteral("p") })))) {
        state.SkipWithError("the loopback provider refused the account");
        return;
    }
    CatalogListController controller(&app, CatalogListController::Kind::Movies);
    controller.setSort(CatalogSort::title);
    const auto shown = [&controller]() -> QCoro::Task<qint64> {
        co_await qCoro(&controller, &CatalogListController::shownChanged);
        co_return qint64(controller.count());
    };
    controller.setActive(true);
    QElapsedTimer waited;
    waited.start();
    while (controller.count() == 0 && waited.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    probeRounds(state, [&] {
        auto next = shown();
        controller.retry();
        return GuiProbe::run(std::move(next));
    });
    const auto [bytes, items] = inputOf(Kind::Xtream, Coding::Plain);
    BenchRun::input(state, bytes, items);
}

} // namespace

BENCHMARK_CAPTURE(probeAlone, idle, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(probeAlone, poolBusy, true)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(reply, movies_plain, Kind::Xtream, Coding::Plain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(reply, movies_gzip, Kind::Xtream, Coding::Gzip)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(reply, playlist_plain, Kind::Playlist, Coding::Plain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(reply, playlist_gzip, Kind::Playlist, Coding::Gzip)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(allMovies, xtream_plain, Kind::Xtream, Coding::Plain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(allMovies, xtream_gzip, Kind::Xtream, Coding::Gzip)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(allMovies, playlist_plain, Kind::Playlist, Coding::Plain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(allMovies, playlist_gzip, Kind::Playlist, Coding::Gzip)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(listModel)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(listsController)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    return BenchRun::run(argc, argv, [] {
        provider(Coding::Plain);
        provider(Coding::Gzip);
    });
}
