#pragma once

#include "catalog/programme.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

namespace XMLTV
{

using Guide = QHash<QString, QList<Programme>>;

// Answers the parser's events for one guide: keeps the programmes of the wanted channels that
// overlap the window from..to, with their first title and first description.
// A programme without a stop ends where the next programme of its channel starts; the last one
// of a channel without a stop is dropped.
class Collector
{
public:
    Collector(const QSet<QString> &wanted, const QDateTime &from, const QDateTime &to);
    // wanted: channel ids as UTF-8; from and to: seconds since 1970.
    Collector(QSet<QByteArray> wanted, qint64 from, qint64 to);

    void startElement(const char *name, const char **attributes);
    void characters(const char *text, int length);
    void endElement(const char *name);

    // Whether character data matters right now (the first title or description of a kept
    // programme); the reader hands text over only then, which spares most of the document.
    [[nodiscard]] bool wantsText() const
    {
        return m_keep
            && ((m_element == Element::Title && m_titleCount == 1) || (m_element == Element::Desc && m_descCount == 1));
    }

    // Whether a channel or programme element came by (kept or not).
    [[nodiscard]] bool sawGuideItem() const { return m_sawGuideItem; }
    // The kept programmes by channel, each list sorted by start (equal starts in document order).
    [[nodiscard]] Guide takeResult();

    // Takes over what a collector of the same window gathered from the part of the document that
    // follows this one's, as if this collector had read on through it.
    void append(Collector &&later);

private:
    enum class Element { None, Title, Desc, Other };

    struct Item {
        qint64 start = 0;
        std::optional<qint64> stop;
        qsizetype order = 0;
        QString title;
        QString desc;
    };

    // Per wanted channel: the kept programmes, and what the programmes without a stop need.
    struct Channel {
        std::vector<Item> items;
        // Stop-less programmes that began before the window, sharing the latest start seen before it.
        std::vector<Item> early;
        std::vector<qint64> startsInWindow;
        std::optional<qint64> latestBefore;
        std::optional<qint64> firstAfter;
    };

    Channel *channelFor(const char *id);
    void startProgramme(const char **attributes);
    void noteStart(Channel &channel, qint64 start);
    void endProgramme();
    [[nodiscard]] static std::optional<qint64> nextStart(const Channel &channel, qint64 start);
    [[nodiscard]] static QList<Programme> finish(Channel &channel);

    QSet<QByteArray> m_wanted;
    qint64 m_from = 0;
    qint64 m_to = 0;
    // Only the channels met so far: a piece of a large guide meets few of many wanted ones.
    QHash<QByteArray, Channel> m_channels;

    Channel *m_channel = nullptr;
    Item m_item;
    QByteArray m_title;
    QByteArray m_desc;
    bool m_keep = false;
    int m_titleCount = 0;
    int m_descCount = 0;
    Element m_element = Element::None;
    qsizetype m_order = 0;
    bool m_sawGuideItem = false;
};

} // namespace XMLTV
