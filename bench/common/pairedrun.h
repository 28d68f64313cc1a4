#pragma once

#include <benchmark/benchmark.h>

#include <functional>

// Absolute times drift about 2x on shared machines, so each figure is a ratio to a baseline timed
// in the same run: baseline and subject alternate, and the medians of both are compared.
namespace PairedRun
{

// Times `rounds` alternating runs of baseline and subject; reports the subject's median as the
// benchmark's time and "baseline ms", "ratio" (subject / baseline) as counters. untimed runs after
// each subject run, outside the clock (to release what the subject made).
void measure(benchmark::State &state, const std::function<void()> &baseline, const std::function<void()> &subject,
    const std::function<void()> &untimed = {}, int rounds = 7);

} // namespace PairedRun

// Peak resident memory of this process, resettable (Linux).
namespace PeakMemory
{
// Starts a new peak from the current resident size; false where the kernel refuses.
bool reset();
// Peak and current resident size in MB (VmHWM, VmRSS).
double peakMB();
double currentMB();
} // namespace PeakMemory
