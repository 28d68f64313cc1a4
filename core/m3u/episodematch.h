#pragma once

#include <QStringView>
#include <optional>

// The two episode-marker patterns matched by hand, for speed: the same first match as the
// regular expressions "^(.*?)[\s\-–._]*[Ss](\d{1,2})[\s._]*[Ee](\d{1,3})(.*)$" and
// "^(.*?)[\s\-–._]+(\d{1,2})x(\d{1,3})(.*)$" (ICU syntax) for every name that plain() accepts.
namespace EpisodeMatch
{

struct Groups {
    QStringView show;
    QStringView season;
    QStringView episode;
    QStringView rest;
};

// No line terminators (which "." and "$" treat specially) and no surrogate pairs (digits
// outside the basic plane): names the hand matchers model exactly.
[[nodiscard]] bool plain(QStringView name);
// "Show S01E02 rest"
[[nodiscard]] std::optional<Groups> seasonEpisode(QStringView name);
// "Show - 1x02 rest"
[[nodiscard]] std::optional<Groups> crossed(QStringView name);

} // namespace EpisodeMatch
