// The running app, driven through its screens as a user drives it, with a large provider on
// 127.0.0.1: 20,000 channels, 200,000 movies and 20,000 series. Signed in, then:
// - the first search: from the query typed to the first movies shown, the lists fetched from the
//   provider and parsed, the index built; also given from the end of the typing delay;
// - the process's peak memory, at home after signing in and after the first search (the
//   provider's bodies wait in files, so the figure is the app's own);
// - a relaunch with the lists in the disk cache: from loading the root view to the home's movie
//   and series rows drawn (the process's own start, before the root view, is not in it).
// Each time comes with a baseline timed in the same run: for the search, simdjson reading and
// parsing the three lists from their files; for the relaunch, the demo's home (its lists are in
// the program) relaunched the same way. Needs a display: run it under xvfb-run.

#include "appharness.h"
#include "benchrun.h"
#include "common/memorypolicy.h"
#include "loopbackprovider.h"
#include "pairedrun.h"
#include "search/searchcontroller.h"
#include "xtreamgen.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QSettings>
#include <QThreadPool>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <vector>

namespace
{

constexpr int channelCount = 20000;
constexpr int movieCount = 200000;
constexpr int seriesCount = 20000;
// The lists the home shows: the new-releases category and the first series category.
constexpr int newMovieCount = 3400;
constexpr int firstSeriesCount = 700;
constexpr int relaunches = 3;
constexpr int waitMs = 120000;

// As providers do, the last category of each kind is for adults, which the app hides by default.
QByteArray movieCategory(int id)
{
    if (id == 60)
        return "XXX Adult";
    return id == 1 ? "Nouveaut\\u00e9s" : "Films " + QByteArray::number(id);
}

QByteArray seriesCategory(int id)
{
    return id == 29 ? "XXX Adult" : "Shows " + QByteArray::number(id);
}

QByteArray liveCategory(int id)
{
    return "Live " + QByteArray::number(id);
}

LoopbackProvider &provider()
{
    static LoopbackProvider *p = [] {
        auto *made = new LoopbackProvider;
        made->setBody("/player_api.php?username=u&password=p",
            R"({"user_info":{"username":"u","password":"p","auth":1,"status":"Active","exp_date":"4102444800"},)"
            R"("server_info":{}})");
        made->setBody("get_live_categories", XtreamGen::categoriesReply(0, 40, liveCategory));
        made->setBody("get_vod_categories", XtreamGen::categoriesReply(1, 60, movieCategory));
        made->setBody("get_series_categories", XtreamGen::categoriesReply(0, 30, seriesCategory));
        made->setBody("get_live_streams", XtreamGen::liveStreamsReply(channelCount));
        made->setBody("get_vod_streams", XtreamGen::vodStreamsReply(movieCount));
        made->setBody("get_series", XtreamGen::seriesReply(seriesCount));
        made->setBody("get_vod_streams&category_id=1", XtreamGen::vodStreamsReply(newMovieCount, 11));
        made->setBody("get_series&category_id=0", XtreamGen::seriesReply(firstSeriesCount));
        made->start();
        releaseFreeMemory();
        return made;
    }();
    return *p;
}

// simdjson reading and parsing these bodies from their files, one after the other.
double parseMs(const std::vector<QByteArray> &keys)
{
    QElapsedTimer clock;
    clock.start();
    simdjson::dom::parser parser;
    for (const QByteArray &key : keys) {
        simdjson::padded_string bytes;
        if (simdjson::padded_string::load(provider().bodyPath(key).toStdString()).get(bytes))
            std::abort();
        auto doc = parser.parse(bytes);
        if (doc.error())
            std::abort();
        benchmark::DoNotOptimize(doc.value_unsafe());
    }
    return double(clock.nsecsElapsed()) / 1e6;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double medianParseMs(const std::vector<QByteArray> &keys)
{
    std::vector<double> runs;
    for (int i = 0; i < 3; ++i)
        runs.push_back(parseMs(keys));
    return median(runs);
}

// The size and item count of these bodies.
void reportInput(benchmark::State &state, const std::vector<QByteArray> &keys)
{
    qint64 bytes = 0;
    qint64 items = 0;
    for (const QByteArray &key : keys) {
        const QByteArray body = provider().body(key);
        bytes += body.size();
        items += BenchRun::replyObjects(body);
    }
    BenchRun::input(state, bytes, items);
}

// Runs the event loop as the app's own does (QTest's waits sleep between their turns, which would
// slow every step that needs the GUI thread) until all these items are shown, looking every 5 ms.
bool waitShown(const AppHarness &app, const QStringList &names)
{
    const auto shown = [&] {
        return std::all_of(names.begin(), names.end(), [&](const QString &n) { return app.find(n) != nullptr; });
    };
    if (shown())
        return true;
    QEventLoop loop;
    QTimer look;
    look.setInterval(5);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (shown())
            loop.quit();
    });
    QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
    look.start();
    loop.exec();
    return shown();
}

const QStringList homeRows { QStringLiteral("moviesRow_card_0"), QStringLiteral("seriesRow_card_0") };

bool signIn(AppHarness &app)
{
    QSettings().setValue(QStringLiteral("appLanguage"), QStringLiteral("en"));
    return app.launch() && app.waitUntilShown(QStringLiteral("setupView"))
        && app.type(QStringLiteral("serverField"), provider().base())
        && app.type(QStringLiteral("usernameField"), QStringLiteral("u"))
        && app.type(QStringLiteral("passwordField"), QStringLiteral("p")) && app.click(QStringLiteral("signInButton"))
        && app.waitUntilShown(QStringLiteral("mainTabs"));
}

// The median time from loading the root view again to the home rows drawn; -1 when they are not.
double medianRelaunch(AppHarness &app)
{
    // The app comes back on the tab it was left on.
    if (!app.click(QStringLiteral("tabButton_home")) || !waitShown(app, homeRows))
        return -1;
    std::vector<double> times;
    for (int i = 0; i < relaunches; ++i) {
        app.quit();
        QThreadPool::globalInstance()->waitForDone();
        releaseFreeMemory();
        QElapsedTimer clock;
        clock.start();
        if (!app.launch() || !waitShown(app, homeRows))
            return -1;
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

// Signed in on a fresh home, the home rows drawn, then the first search; then relaunches, against
// relaunches of the demo.
void firstSearchThenRelaunch(benchmark::State &state)
{
    const std::vector<QByteArray> searched { "get_live_streams", "get_vod_streams", "get_series" };
    for (auto _ : state) {
        AppHarness app;
        QThreadPool::globalInstance()->waitForDone();
        releaseFreeMemory();
        const double before = PeakMemory::currentMB();
        PeakMemory::reset();
        if (!signIn(app) || !waitShown(app, homeRows)) {
            state.SkipWithError("signing in to the loopback provider failed");
            return;
        }
        QThreadPool::globalInstance()->waitForDone();
        state.counters["home peak MB"] = PeakMemory::peakMB();

        const double searchBaseline = medianParseMs(searched);
        if (!app.click(QStringLiteral("tabButton_search")) || !app.waitUntilShown(QStringLiteral("searchField"))) {
            state.SkipWithError("no search tab");
            return;
        }
        QElapsedTimer clock;
        clock.start();
        if (!app.type(QStringLiteral("searchField"), QStringLiteral("sport"))) {
            state.SkipWithError("the search field takes no text");
            return;
        }
        const double typed = double(clock.nsecsElapsed()) / 1e6;
        if (!waitShown(app, { QStringLiteral("movieCard_0") })) {
            state.SkipWithError("no movie was found");
            return;
        }
        const double shown = double(clock.nsecsElapsed()) / 1e6;
        const double afterDelay = shown - typed - SearchController::debounceMs;
        QThreadPool::globalInstance()->waitForDone();
        state.counters["search peak MB"] = PeakMemory::peakMB();
        state.counters["before MB"] = before;
        state.counters["search from first key ms"] = shown;
        state.counters["search after delay ms"] = afterDelay;
        state.counters["search baseline ms"] = searchBaseline;
        state.counters["search ratio"] = afterDelay / searchBaseline;

        // The app comes back on the tab it was left on.
        if (!app.click(QStringLiteral("tabButton_home")) || !waitShown(app, homeRows)) {
            state.SkipWithError("no way back home");
            return;
        }
        state.counters["search current MB"] = PeakMemory::currentMB();
        const double relaunch = medianRelaunch(app);
        if (relaunch < 0) {
            state.SkipWithError("the relaunched home drew no rows");
            return;
        }
        // The baseline: the demo's home, whose lists are in the program, relaunched the same way.
        app.quit();
        AppHarness demo;
        QSettings().setValue(QStringLiteral("appLanguage"), QStringLiteral("en"));
        if (!demo.launch() || !demo.click(QStringLiteral("demoButton")) || !waitShown(demo, homeRows)) {
            state.SkipWithError("the demo has no home rows");
            return;
        }
        const double demoRelaunch = medianRelaunch(demo);
        state.counters["relaunch ms"] = relaunch;
        state.counters["relaunch baseline ms"] = demoRelaunch;
        state.counters["relaunch ratio"] = relaunch / demoRelaunch;
        state.SetIterationTime(afterDelay / 1000.0);
    }
    reportInput(state, searched);
}

} // namespace

BENCHMARK(firstSearchThenRelaunch)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

QtMessageHandler standardHandler = nullptr;

// The cards' pictures have addresses that lead nowhere: their warnings are no news.
void quietPictures(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.endsWith(QStringLiteral("no picture")))
        standardHandler(type, context, message);
}

int main(int argc, char **argv)
{
    standardHandler = qInstallMessageHandler(quietPictures);
    // As the app does, so that the memory measured is the app's.
    MemoryPolicy::apply();
    QGuiApplication app(argc, argv);
    AppHarness::home();
    return BenchRun::run(argc, argv, [] { provider(); });
}
