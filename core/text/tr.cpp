/*
 * Holds two process-wide flags, language and clock format, as relaxed atomics: any thread may read
 * one while another writes it, but neither flag orders access to other data.
 */
#include "tr.h"

#include <atomic>

namespace
{
std::atomic<bool> g_english { false };
std::atomic<bool> g_clock24 { true };
} // namespace

namespace Tr
{

bool english()
{
    return g_english.load(std::memory_order_relaxed);
}

void setEnglish(bool english)
{
    g_english.store(english, std::memory_order_relaxed);
}

bool clock24()
{
    return g_clock24.load(std::memory_order_relaxed);
}

void setClock24(bool clock24)
{
    g_clock24.store(clock24, std::memory_order_relaxed);
}

QLocale locale()
{
    return english() ? QLocale(QStringLiteral("en_US")) : QLocale(QStringLiteral("fr_FR"));
}

} // namespace Tr
