#pragma once

#include <QString>

namespace TestSupport
{

// Absolute path of a file under ../shared/realdata.
[[nodiscard]] QString realData(const QString &relative);

} // namespace TestSupport
