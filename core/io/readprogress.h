#pragma once

#include <QtGlobal>
#include <functional>

// Told how far a reader of some bytes got: every byte before that offset is read and may be let go
// (a reader that must start again reads them again from the same place).
using ReadProgress = std::function<void(qsizetype readBefore)>;
