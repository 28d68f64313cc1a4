#pragma once

#include <QStringList>

namespace NameGen
{

// count provider-style names (codes in front, bracketed tags, superscript marks, years, capitals,
// plain and accented names), the same for a given seed on every run.
[[nodiscard]] QStringList providerNames(int count, unsigned seed = 1);

} // namespace NameGen
