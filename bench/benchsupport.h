#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

#include "bench/heapcounter.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QTemporaryDir>

// A memory-backed folder when there is one, so the figures measure the code
// rather than the disk.
QTemporaryDir &workDir();
inline QString benchDir()
{
    return workDir().path();
}

// Runs `work` once and records its allocations and peak heap as counters.
template<typename Work>
inline void countHeap(benchmark::State &state, Work work)
{
    const HeapCounter::Snapshot before = HeapCounter::now();
    HeapCounter::resetPeak();
    work();
    const HeapCounter::Snapshot after = HeapCounter::now();
    state.counters["allocs"] = double(after.allocations - before.allocations);
    state.counters["peak_heap_B"] = double(HeapCounter::peakBytes() - before.liveBytes);
}

// Medians of several repetitions, with the fastest and slowest: times on a
// shared machine are noisy.
void configure(benchmark::internal::Benchmark *benchmark);

#endif // BENCHSUPPORT_H
