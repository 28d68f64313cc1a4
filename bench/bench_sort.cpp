#include "benchrun.h"
#include "catalogsort.h"
#include "namegen.h"
#include "text/texttools.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace
{

// 50,000 movies as a large provider category gives them: cleaned names, most with a date added
// and a rating, the rest without.
const QList<Movie> &movies()
{
    static const QList<Movie> generated = [] {
        const QStringList names = NameGen::providerNames(50000);
        QRandomGenerator random(11);
        QList<Movie> list;
        list.reserve(names.size());
        for (qsizetype i = 0; i < names.size(); ++i) {
            Movie m;
            m.id = QStringLiteral("vod:%1").arg(i);
            m.name = TextTools::cleanTitle(names[i]).name;
            if (random.bounded(10) < 8)
                m.added = QDateTime::fromSecsSinceEpoch(1'500'000'000 + random.bounded(300'000'000), Qt::UTC);
            if (random.bounded(10) < 7)
                m.rating = random.bounded(100) / 10.0;
            list.append(m);
        }
        return list;
    }();
    return generated;
}

// The names sorted by, in UTF-8, and the movies.
void reportInput(benchmark::State &state)
{
    qint64 bytes = 0;
    for (const Movie &m : movies())
        bytes += m.name.toUtf8().size();
    BenchRun::input(state, bytes, movies().size());
}

void sortMovies(benchmark::State &state)
{
    const auto sort = CatalogSort(state.range(0));
    const QList<Movie> &input = movies();
    for (auto _ : state)
        benchmark::DoNotOptimize(CatalogSorting::sorted(input, sort));
    state.SetLabel(CatalogSorting::rawValue(sort).toStdString());
    state.counters["items/s"]
        = benchmark::Counter(double(state.iterations() * input.size()), benchmark::Counter::kIsRate);
    reportInput(state);
}

// The order alone, without building the sorted list of movies.
void orderMovies(benchmark::State &state)
{
    const auto sort = CatalogSort(state.range(0));
    const QList<Movie> &input = movies();
    for (auto _ : state)
        benchmark::DoNotOptimize(CatalogSorting::order(input, sort));
    state.SetLabel(CatalogSorting::rawValue(sort).toStdString());
    reportInput(state);
}

// The part of the title order spent folding names.
void titleKeys(benchmark::State &state)
{
    const QList<Movie> &input = movies();
    for (auto _ : state) {
        for (const Movie &m : input)
            benchmark::DoNotOptimize(CatalogSorting::titleKey(m.name));
    }
    reportInput(state);
}

} // namespace

BENCHMARK(sortMovies)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(orderMovies)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(titleKeys)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchRun::run(argc, argv);
}
