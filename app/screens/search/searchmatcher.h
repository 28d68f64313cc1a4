#pragma once

#include "catalog/livechannel.h"
#include "catalog/movie.h"
#include "catalog/series.h"
#include "nameindex.h"

#include <QList>
#include <QStringList>
#include <QStringView>
#include <memory>

// One kind of item with its display names folded; built once, then only read, from any thread.
template <class T> struct IndexedList {
    QList<T> items;
    NameIndex names;

    [[nodiscard]] static std::shared_ptr<const IndexedList> build(QList<T> list)
    {
        auto made = std::make_shared<IndexedList>();
        // Read from several threads: never through the detaching operator[].
        made->names = NameIndex::build(list.size(), [&list](qsizetype i) { return QStringView(list.at(i).name); });
        made->items = std::move(list);
        return made;
    }
};

using ChannelIndex = IndexedList<LiveChannel>;
using MovieIndex = IndexedList<Movie>;
using SeriesIndex = IndexedList<Series>;

struct SearchResults {
    QList<LiveChannel> channels;
    QList<Movie> movies;
    QList<Series> series;

    [[nodiscard]] bool isEmpty() const { return channels.isEmpty() && movies.isEmpty() && series.isEmpty(); }
    bool operator==(const SearchResults &) const = default;
};

// What one search looks through; a kind without an index has nothing to find.
struct SearchSnapshot {
    std::shared_ptr<const ChannelIndex> channels;
    std::shared_ptr<const MovieIndex> movies;
    std::shared_ptr<const SeriesIndex> series;
};

// The rules of a search, pure and safe on any thread.
namespace SearchMatcher
{

inline constexpr qsizetype channelCap = 40;
inline constexpr qsizetype movieCap = 60;
inline constexpr qsizetype seriesCap = 60;

// Fewer than two user-perceived characters once the spaces around it are gone.
[[nodiscard]] bool isTooShort(QStringView query);
// The items, in catalogue order, whose folded name holds every word, each kind cut to its cap.
[[nodiscard]] SearchResults match(const SearchSnapshot &snapshot, const QStringList &words);

} // namespace SearchMatcher
