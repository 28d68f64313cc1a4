/*
 * Runs one search over a snapshot's three indexes, each cut to its own cap; a kind whose index is
 * null gives an empty list rather than a failure.
 */
#include "searchmatcher.h"

#include "text/unicodetext.h"

namespace
{

template <class T>
QList<T> matching(const std::shared_ptr<const IndexedList<T>> &index, const QStringList &words, qsizetype cap)
{
    QList<T> out;
    if (!index)
        return out;
    const QList<qsizetype> rows = index->names.match(words, cap);
    out.reserve(rows.size());
    // A match is a position among the findable names, not a row of the items, so found()
    // translates it when some categories were left out.
    for (const qsizetype row : rows)
        out.append(index->found(row));
    return out;
}

} // namespace

namespace SearchMatcher
{

bool isTooShort(QStringView query)
{
    return UnicodeText::graphemeCount(UnicodeText::trimmedWhitespace(query)) < 2;
}

SearchResults match(const SearchSnapshot &snapshot, const QStringList &words)
{
    return {
        .channels = matching(snapshot.channels, words, channelCap),
        .movies = matching(snapshot.movies, words, movieCap),
        .series = matching(snapshot.series, words, seriesCap),
    };
}

} // namespace SearchMatcher
