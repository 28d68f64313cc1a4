#pragma once

#include "catalog/livechannel.h"
#include "catalog/movie.h"
#include "catalog/series.h"
#include "nameindex.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <memory>
#include <optional>
#include <vector>

// One kind of item with its display names folded; built once, then only read, from any thread.
template <class T> struct IndexedList {
    // The list as loaded, still shared with whoever else holds it.
    QList<T> items;
    // The rows of `items` that can be found, in order, when some are left out; absent when all can.
    // Leaving rows out this way costs a number per row, where a filtered copy of a large catalogue
    // would cost a whole item per row.
    std::optional<std::vector<qsizetype>> rows;
    // The names of the rows that can be found, in order.
    NameIndex names;

    // The item of a position in `names`.
    [[nodiscard]] const T &found(qsizetype position) const
    {
        return items.at(rows ? (*rows)[size_t(position)] : position);
    }

    // Every item can be found, except those of the categories left out.
    [[nodiscard]] static std::shared_ptr<const IndexedList> build(
        QList<T> list, const QSet<QString> &leftOutCategories = {})
    {
        auto made = std::make_shared<IndexedList>();
        made->items = std::move(list);
        const QList<T> &items = made->items;
        if (!leftOutCategories.isEmpty()) {
            std::vector<qsizetype> rows;
            for (qsizetype i = 0; i < items.size(); ++i) {
                if (!leftOutCategories.contains(items.at(i).categoryId))
                    rows.push_back(i);
            }
            if (qsizetype(rows.size()) < items.size())
                made->rows = std::move(rows);
        }
        // Read from several threads: found() never goes through the detaching operator[].
        const qsizetype count = made->rows ? qsizetype(made->rows->size()) : items.size();
        made->names = NameIndex::build(count, [&made](qsizetype i) { return QStringView(made->found(i).name); });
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
