#pragma once

#include "m3uentry.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The line reader of playlists: entries are handed over one by one as their address lines come,
// so that building a catalogue never holds the whole list of entries.
namespace M3ULines
{

using EntrySink = std::function<void(M3UEntry &&)>;

// A line longer than this (in UTF-16 code units, line break excluded) is malformed: it is dropped
// and the entry it belongs to with it, as an address line that makes no entry would end it.
inline constexpr qsizetype maxLineChars = 1 << 20;

// Reads every line of the playlist; returns the guide address of its header. A text that does not
// start the playlist (a later piece of it) keeps a leading byte-order mark as a character.
std::optional<QString> read(QStringView text, const EntrySink &onEntry, bool startsPlaylist = true);

// The same over a playlist handed over in texts of whole lines, one after the other: the entry
// under way carries over from one text to the next, so none of them has to be kept.
class Reader
{
public:
    explicit Reader(bool startsPlaylist = true);
    ~Reader();
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    // The guide address of a header among these lines, if one has one.
    std::optional<QString> read(QStringView text, const EntrySink &onEntry);
    // Ends the entry under way without making it, as a line too long does.
    void endEntry();

private:
    struct State;
    std::unique_ptr<State> m_state;
    bool m_startsPlaylist;
};

} // namespace M3ULines
