#include "benchrun.h"
#include "namegen.h"
#include "search/searchmatcher.h"
#include "text/texttools.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace
{

// 200,000 names in all: 40,000 channels, 100,000 movies, 60,000 series.
constexpr int channelCount = 40000;
constexpr int movieCount = 100000;
constexpr int seriesCount = 60000;

template <class T> QList<T> items(int count, unsigned seed)
{
    const QStringList names = NameGen::providerNames(count, seed);
    QList<T> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        T item;
        item.id = QString::number(i);
        item.name = names[i];
        list.append(item);
    }
    return list;
}

struct Lists {
    QList<LiveChannel> channels = items<LiveChannel>(channelCount, 1);
    QList<Movie> movies = items<Movie>(movieCount, 2);
    QList<Series> series = items<Series>(seriesCount, 3);
};

const Lists &lists()
{
    static const Lists made;
    return made;
}

template <class T> qint64 nameBytes(const QList<T> &items)
{
    qint64 bytes = 0;
    for (const T &item : items)
        bytes += item.name.toUtf8().size();
    return bytes;
}

// The names searched, in UTF-8, and how many there are.
void reportInput(benchmark::State &state)
{
    const Lists &from = lists();
    BenchRun::input(state, nameBytes(from.channels) + nameBytes(from.movies) + nameBytes(from.series),
        from.channels.size() + from.movies.size() + from.series.size());
}

SearchSnapshot build(const Lists &from)
{
    return { ChannelIndex::build(from.channels), MovieIndex::build(from.movies), SeriesIndex::build(from.series) };
}

void buildIndex(benchmark::State &state)
{
    const Lists &from = lists();
    for (auto _ : state)
        benchmark::DoNotOptimize(build(from));
    reportInput(state);
}

// One search as the screen runs it: the query split into folded words, then all three kinds.
void query(benchmark::State &state, const QString &text)
{
    static const SearchSnapshot snapshot = build(lists());
    qsizetype found = 0;
    for (auto _ : state) {
        const SearchResults results = SearchMatcher::match(snapshot, TextTools::queryWords(text));
        found = results.channels.size() + results.movies.size() + results.series.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["results"] = double(found);
    reportInput(state);
}

// Both words are common: the caps end the scans early.
void twoWordsCommon(benchmark::State &state)
{
    query(state, u"Étoiles NUIT"_s);
}

// The longer word hits many names, the other none: every name is looked at.
void twoWordsNoMatch(benchmark::State &state)
{
    query(state, u"planète qzx"_s);
}

// Neither word is anywhere: one pass over the block per kind.
void twoWordsRare(benchmark::State &state)
{
    query(state, u"qzxw vvyk"_s);
}

} // namespace

BENCHMARK(buildIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(twoWordsCommon)->Unit(benchmark::kMillisecond);
BENCHMARK(twoWordsNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(twoWordsRare)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return BenchRun::run(argc, argv);
}
