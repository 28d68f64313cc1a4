/*
 * Packs folded names into one zero-terminated byte block and finds the names that contain all the
 * words of a query. Append fills separate parts, join puts them together and closes the table of
 * starts, and match then scans the block and maps each hit back to a name's position. Match and
 * size rely on the closing entry that join adds, so they are meant for a joined index, not for a
 * part.
 */
#include "nameindex.h"

#include "text/texttools.h"

#include <algorithm>
#include <cstring>

namespace
{

const char *find(const char *from, const char *to, const QByteArray &word)
{
    // Works on lengths rather than terminators, so one call can scan across the zero bytes between
    // names.
    return static_cast<const char *>(memmem(from, size_t(to - from), word.constData(), size_t(word.size())));
}

} // namespace

void NameIndex::append(QStringView name)
{
    // Recorded before the text is added: "ab" then "cde" start at 0 and 3, the zero byte after
    // "ab" taking place 2.
    m_starts.push_back(m_text.size());
    m_text.append(TextTools::fold(name).toUtf8());
    m_text.append('\0');
}

void NameIndex::join(std::vector<NameIndex> &parts, qsizetype count)
{
    qsizetype bytes = 0;
    for (const NameIndex &part : parts)
        bytes += part.m_text.size();
    m_text.reserve(bytes);
    m_starts.reserve(size_t(count) + 1);
    for (NameIndex &part : parts) {
        // Taken before this part's text is added. If 7 bytes are already there, a part's starts 0
        // and 5 become 7 and 12.
        const qsizetype offset = m_text.size();
        for (const qsizetype start : part.m_starts)
            m_starts.push_back(offset + start);
        m_text.append(part.m_text);
        part = NameIndex();
    }
    // The extra entry gives the last name an end like the others, and is why size() subtracts one.
    m_starts.push_back(m_text.size());
}

qsizetype NameIndex::nameAt(qsizetype offset) const
{
    // With starts 0, 3, 7, offset 4 finds 7 at index 2 and gives name 1. Offset 3 gives 1 as well,
    // since upper_bound passes over an equal start.
    return qsizetype(std::upper_bound(m_starts.begin(), m_starts.end(), offset) - m_starts.begin()) - 1;
}

QList<qsizetype> NameIndex::match(const QStringList &words, qsizetype cap) const
{
    QList<qsizetype> found;
    if (words.isEmpty() || cap <= 0 || size() == 0)
        return found;
    QList<QByteArray> encoded;
    for (const QString &word : words)
        encoded.append(word.toUtf8());
    // The longest word is the rarest as a rule: the block is scanned for it, the others are only
    // looked for inside the names it hits.
    const auto lead = std::max_element(
        encoded.begin(), encoded.end(), [](const QByteArray &a, const QByteArray &b) { return a.size() < b.size(); });
    // Copied first, because erasing the entry invalidates the iterator.
    const QByteArray leadWord = *lead;
    encoded.erase(lead);

    const char *text = m_text.constData();
    const char *const end = text + m_text.size();
    const char *from = text;
    while (from < end) {
        const char *hit = find(from, end, leadWord);
        if (!hit)
            break;
        const qsizetype i = nameAt(hit - text);
        const char *nameBegin = text + m_starts[size_t(i)];
        // Points at the name's zero byte, which the searches below leave out.
        const char *nameEnd = text + m_starts[size_t(i) + 1] - 1;
        if (hit + leadWord.size() > nameEnd) {
            from = hit + 1; // a word holding the terminator runs into the next name
            continue;
        }
        const bool all = std::all_of(encoded.cbegin(), encoded.cend(),
            [&](const QByteArray &word) { return find(nameBegin, nameEnd, word) != nullptr; });
        if (all) {
            found.append(i);
            if (found.size() == cap)
                break;
        }
        // Continues after this name whether it matched or not, so a name holding the lead word
        // twice is reported once and positions stay in order.
        from = nameEnd + 1;
    }
    return found;
}
