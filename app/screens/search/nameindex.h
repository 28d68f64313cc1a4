#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QStringView>
#include <vector>

// Names folded once for search: case, accents and width already gone, all kept in one block so a
// query scans them in a single pass. Never changes after it is built, so searches on workers share
// it by reference.
class NameIndex
{
public:
    NameIndex() = default;
    // Calls nameAt(i) for i in 0..count-1.
    template <class NameAt> static NameIndex build(qsizetype count, const NameAt &nameAt)
    {
        NameIndex index;
        index.m_starts.reserve(size_t(count) + 1);
        for (qsizetype i = 0; i < count; ++i)
            index.append(nameAt(i));
        index.finish();
        return index;
    }

    [[nodiscard]] qsizetype size() const { return qsizetype(m_starts.empty() ? 0 : m_starts.size() - 1); }
    // Positions, in order, of the first `cap` names holding every folded word somewhere, in any
    // order; nothing for no words.
    [[nodiscard]] QList<qsizetype> match(const QStringList &words, qsizetype cap) const;

private:
    void append(QStringView name);
    void finish();
    [[nodiscard]] qsizetype nameAt(qsizetype offset) const;

    // UTF-8, so a byte search finds exactly the character matches; names end with a zero byte.
    QByteArray m_text;
    // Where each name starts, then the end of the block.
    std::vector<qsizetype> m_starts;
};
