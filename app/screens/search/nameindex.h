#pragma once

#include "common/parallel.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <algorithm>
#include <vector>

// Names folded once for search: case, accents and width already gone, all kept in one block so a
// query scans them in a single pass. Never changes after it is built, so searches on workers share
// it by reference.
class NameIndex
{
public:
    NameIndex() = default;
    // Calls nameAt(i) for i in 0..count-1, from several threads at once: the names are folded in
    // runs on every core, then the runs are joined in order.
    template <class NameAt> static NameIndex build(qsizetype count, const NameAt &nameAt)
    {
        const qsizetype runs = (count + runNames - 1) / runNames;
        std::vector<NameIndex> parts(static_cast<size_t>(runs));
        Parallel::forEachChunk(runs, [&](qsizetype run) {
            NameIndex &part = parts[size_t(run)];
            const qsizetype end = std::min(count, (run + 1) * runNames);
            part.m_starts.reserve(size_t(end - run * runNames));
            for (qsizetype i = run * runNames; i < end; ++i)
                part.append(nameAt(i));
        });
        NameIndex index;
        index.join(parts, count);
        return index;
    }

    [[nodiscard]] qsizetype size() const { return qsizetype(m_starts.empty() ? 0 : m_starts.size() - 1); }
    // Positions, in order, of the first `cap` names holding every folded word somewhere, in any
    // order; nothing for no words.
    [[nodiscard]] QList<qsizetype> match(const QStringList &words, qsizetype cap) const;

private:
    // Names folded by one task of a build.
    static constexpr qsizetype runNames = 4096;

    void append(QStringView name);
    // These parts' names one after the other, each part freed once copied.
    void join(std::vector<NameIndex> &parts, qsizetype count);
    [[nodiscard]] qsizetype nameAt(qsizetype offset) const;

    // UTF-8, so a byte search finds exactly the character matches; names end with a zero byte.
    QByteArray m_text;
    // Where each name starts, then the end of the block.
    std::vector<qsizetype> m_starts;
};
