/*
 * Turns a stream of element and text events into sorted programme lists per channel. A programme's
 * start tag decides whether it is kept and notes its start time, text events then fill the title
 * and description, and its end tag files the item under its channel. Missing stops are worked out
 * only in takeResult, because a later event, or a later collector merged by append, may still
 * bring the start that ends a programme. Item order numbers run across all channels and keep
 * document order through merging.
 */
#include "collector.h"
#include "common/parallel.h"
#include "xmltv.h"

#include <algorithm>
#include <cstring>

namespace XMLTV
{

namespace
{

// The number of kept items divided by this gives the number of parallel chunks: 10000 items make
// 2, and fewer than 4096 run as one.
constexpr size_t programmesPerChunk = 4096;

QByteArrayView view(const char *text)
{
    return QByteArrayView(text, qsizetype(std::strlen(text)));
}

QDateTime instant(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

} // namespace

Collector::Collector(const QSet<QString> &wanted, const QDateTime &from, const QDateTime &to)
    : m_from(from.toSecsSinceEpoch())
    , m_to(to.toSecsSinceEpoch())
{
    m_wanted.reserve(wanted.size());
    for (const QString &id : wanted)
        m_wanted.insert(id.toUtf8());
}

Collector::Collector(QSet<QByteArray> wanted, qint64 from, qint64 to)
    : m_wanted(std::move(wanted))
    , m_from(from)
    , m_to(to)
{
}

// Returns null for an unwanted channel. The pointer is good only until the next insertion, which
// may rehash; startProgramme therefore drops the old one before it calls here.
Collector::Channel *Collector::channelFor(const char *id)
{
    // The key borrows the caller's bytes, so a lookup copies nothing; the insertion below makes
    // its own copy because the map outlives the event.
    const QByteArray key = QByteArray::fromRawData(id, qsizetype(std::strlen(id)));
    const auto it = m_channels.find(key);
    if (it != m_channels.end())
        return &*it;
    if (!m_wanted.contains(key))
        return nullptr;
    return &*m_channels.insert(QByteArray(id), Channel {});
}

void Collector::startElement(const char *name, const char **attributes)
{
    if (std::strcmp(name, "programme") == 0) {
        m_element = Element::Other;
        m_sawGuideItem = true;
        startProgramme(attributes);
    } else if (std::strcmp(name, "channel") == 0) {
        m_element = Element::Other;
        m_sawGuideItem = true;
    } else if (std::strcmp(name, "title") == 0) {
        m_element = Element::Title;
        ++m_titleCount;
    } else if (std::strcmp(name, "desc") == 0) {
        m_element = Element::Desc;
        ++m_descCount;
    } else {
        m_element = Element::Other;
    }
}

// Only the first title and description count, even if the first is empty. Any end tag resets the
// element, so text that follows a nested child inside a title is not gathered.
void Collector::characters(const char *text, int length)
{
    if (!m_keep)
        return;
    if (m_element == Element::Title && m_titleCount == 1)
        m_title.append(text, length);
    else if (m_element == Element::Desc && m_descCount == 1)
        m_desc.append(text, length);
}

void Collector::endElement(const char *name)
{
    if (std::strcmp(name, "programme") == 0)
        endProgramme();
    m_element = Element::None;
}

void Collector::startProgramme(const char **attributes)
{
    m_title.clear();
    m_desc.clear();
    m_titleCount = 0;
    m_descCount = 0;
    m_keep = false;
    m_channel = nullptr;
    const char *channel = nullptr;
    const char *start = nullptr;
    const char *stop = nullptr;
    for (const char **a = attributes; a[0]; a += 2) {
        if (std::strcmp(a[0], "channel") == 0)
            channel = a[1];
        else if (std::strcmp(a[0], "start") == 0)
            start = a[1];
        else if (std::strcmp(a[0], "stop") == 0)
            stop = a[1];
    }
    // Each early return leaves m_keep false, so the text and the end tag of this programme are
    // ignored.
    if (!channel || !start)
        return;
    Channel *const kept = channelFor(channel);
    if (!kept)
        return;
    const std::optional<qint64> begins = epochSeconds(view(start));
    if (!begins)
        return;
    // The start is noted before the keep decision: a programme that is dropped, even for a bad
    // stop or an empty title, still ends an earlier one that has no stop.
    noteStart(*kept, *begins);
    m_item = Item { *begins, std::nullopt, 0, {}, {} };
    if (stop) {
        m_item.stop = epochSeconds(view(stop));
        // Both window edges are inclusive: with a window of 100 to 200, programmes 50 to 100 and
        // 200 to 250 are kept, and 50 to 99 is not. A stop that cannot be read, or is not after
        // the start, drops the programme.
        m_keep = m_item.stop && *m_item.stop > *begins && *m_item.stop >= m_from && *begins <= m_to;
    } else {
        // Without a stop it may still end inside the window, unless a later start before the
        // window already ended it.
        m_keep = *begins <= m_to && (*begins >= m_from || *begins == kept->latestBefore);
    }
    if (m_keep)
        m_channel = kept;
}

// Keeps just the starts that can end a kept programme: the latest before the window, all inside
// it, and the earliest after it. With a window from 100, start 40 and then 70 makes 70 the latest
// and discards the early item of 40, which ended at 70.
void Collector::noteStart(Channel &channel, qint64 start)
{
    if (start < m_from) {
        if (!channel.latestBefore || start > *channel.latestBefore) {
            channel.latestBefore = start;
            std::erase_if(channel.early, [start](const Item &item) { return item.start < start; });
        }
    } else if (start <= m_to) {
        channel.startsInWindow.push_back(start);
    } else if (!channel.firstAfter || start < *channel.firstAfter) {
        channel.firstAfter = start;
    }
}

void Collector::endProgramme()
{
    // Clearing both here makes wantsText false until the next kept programme, and a second end tag
    // files nothing.
    const bool keep = std::exchange(m_keep, false);
    Channel *channel = std::exchange(m_channel, nullptr);
    if (!keep || !channel)
        return;
    m_item.title = QString::fromUtf8(m_title).trimmed();
    if (m_item.title.isEmpty())
        return;
    m_item.desc = QString::fromUtf8(m_desc).trimmed();
    // Numbers go only to filed items, so m_order is also their count, which append uses as an
    // offset.
    m_item.order = m_order++;
    if (!m_item.stop && m_item.start < m_from)
        channel->early.push_back(std::move(m_item));
    else
        channel->items.push_back(std::move(m_item));
}

// Needs startsInWindow sorted. The search is for a strictly later start, so programmes that begin
// together do not end each other: with starts 100, 100 and 130, both of the first end at 130.
std::optional<qint64> Collector::nextStart(const Channel &channel, qint64 start)
{
    const auto it = std::upper_bound(channel.startsInWindow.begin(), channel.startsInWindow.end(), start);
    if (it != channel.startsInWindow.end())
        return *it;
    if (channel.firstAfter && *channel.firstAfter > start)
        return channel.firstAfter;
    return std::nullopt;
}

// Empties the channel's items into the result. The starts are sorted first because nextStart
// searches them by halves, and items still without a stop are removed before the stop is
// dereferenced below.
QList<Programme> Collector::finish(Channel &channel)
{
    std::sort(channel.startsInWindow.begin(), channel.startsInWindow.end());
    std::vector<Item> items = std::move(channel.items);
    items.insert(
        items.end(), std::make_move_iterator(channel.early.begin()), std::make_move_iterator(channel.early.end()));
    for (Item &item : items) {
        if (!item.stop)
            item.stop = nextStart(channel, item.start);
    }
    std::erase_if(items, [](const Item &item) { return !item.stop; });
    // The sort is not stable by itself, so the order number decides between equal starts.
    std::sort(items.begin(), items.end(),
        [](const Item &a, const Item &b) { return a.start != b.start ? a.start < b.start : a.order < b.order; });
    QList<Programme> out;
    out.reserve(qsizetype(items.size()));
    for (Item &item : items) {
        out.append(Programme { instant(item.start), instant(*item.stop), std::move(item.title),
            item.desc.isEmpty() ? std::nullopt : std::optional<QString>(std::move(item.desc)), false });
    }
    return out;
}

// Both collectors should stand between programmes, since an unfinished one in the later collector
// is not carried over.
void Collector::append(Collector &&later)
{
    for (auto it = later.m_channels.begin(); it != later.m_channels.end(); ++it) {
        Channel &from = *it;
        Channel &to = m_channels[it.key()];
        for (Item &item : from.items) {
            // If this collector filed 5 items, the later one's item 0 becomes 5. m_order grows
            // only after the loop, so all channels get the same offset.
            item.order += m_order;
            to.items.push_back(std::move(item));
        }
        // Only the stop-less programmes sharing the latest start before the window stay early.
        if (from.latestBefore && (!to.latestBefore || *from.latestBefore > *to.latestBefore)) {
            to.latestBefore = from.latestBefore;
            to.early.clear();
        }
        // If the latest starts are 40 here and 70 there, only the later collector's early items
        // remain; if 70 here and 40 there, only ours; if equal, both.
        if (from.latestBefore == to.latestBefore) {
            for (Item &item : from.early) {
                item.order += m_order;
                to.early.push_back(std::move(item));
            }
        }
        to.startsInWindow.insert(to.startsInWindow.end(), from.startsInWindow.begin(), from.startsInWindow.end());
        if (from.firstAfter && (!to.firstAfter || *from.firstAfter < *to.firstAfter))
            to.firstAfter = from.firstAfter;
    }
    m_order += later.m_order;
    m_sawGuideItem = m_sawGuideItem || later.m_sawGuideItem;
    later.m_channels.clear();
}

Guide Collector::takeResult()
{
    // These pointers stay valid because nothing is inserted into the map until the lists are made.
    std::vector<Channel *> channels;
    channels.reserve(size_t(m_channels.size()));
    size_t items = 0;
    for (Channel &channel : m_channels) {
        channels.push_back(&channel);
        items += channel.items.size() + channel.early.size();
    }
    // Sorting and making the programmes of a large guide's channels is worth the pool.
    std::vector<QList<Programme>> lists(channels.size());
    const qsizetype chunks = std::min<qsizetype>(qsizetype(channels.size()), qsizetype(items / programmesPerChunk));
    Parallel::forEachChunk(std::max<qsizetype>(chunks, 1), [&](qsizetype chunk) {
        const size_t n = channels.size();
        const size_t count = size_t(std::max<qsizetype>(chunks, 1));
        // The bounds split the channels without gap or overlap: 10 channels in 3 chunks give 0 to
        // 3, 3 to 6 and 6 to 10, ends excluded. Each channel and list slot thus belongs to one
        // chunk and needs no lock.
        for (size_t i = n * size_t(chunk) / count; i < n * size_t(chunk + 1) / count; ++i)
            lists[i] = finish(*channels[i]);
    });
    Guide guide;
    size_t i = 0;
    // The map has not changed since the pointers were gathered, so it is walked in the same order
    // and i matches its list.
    for (auto it = m_channels.cbegin(); it != m_channels.cend(); ++it, ++i) {
        if (!lists[i].isEmpty())
            guide.insert(QString::fromUtf8(it.key()), std::move(lists[i]));
    }
    m_channels.clear();
    return guide;
}

} // namespace XMLTV
