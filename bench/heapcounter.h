#ifndef HEAPCOUNTER_H
#define HEAPCOUNTER_H

#include <cstddef>

// Counts every heap allocation of the process (malloc and everything built
// on it, operator new and Qt's containers included) and tracks the peak of
// live heap bytes.
namespace HeapCounter {

struct Snapshot
{
    std::size_t allocations;
    std::size_t liveBytes;
};

Snapshot now();
void resetPeak();        // the peak starts again from the live bytes
std::size_t peakBytes(); // highest live bytes since resetPeak()

} // namespace HeapCounter

#endif // HEAPCOUNTER_H
