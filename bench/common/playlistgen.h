#pragma once

#include <QString>

namespace PlaylistGen
{

// An Xtream-style playlist of `entries` items with a guide address: about 15 % live channels,
// 35 % movies and 50 % series episodes (a few of them plain video files), grouped the way
// providers group them. The same for a given seed on every run.
[[nodiscard]] QString playlist(int entries, unsigned seed = 7);

} // namespace PlaylistGen
