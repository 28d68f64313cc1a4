#pragma once

#include "m3u/m3ucatalog.h"

#include <QFileDevice>

// The catalogue of a playlist file, read in parts and never whole in memory: a playlist runs to a
// hundred megabytes. A gzip file is inflated as it is read and must inflate to its end; one that
// does not (or inflates past Gzip::maxInflatedSize) gives an empty catalogue, as a body inflated
// whole does. Runs on the thread pool.
namespace PlaylistFile
{
[[nodiscard]] M3UCatalog read(QFileDevice &file);
} // namespace PlaylistFile
