/*
 * Replaces the C allocation functions with versions that forward to glibc and keep three
 * process-wide totals: allocations, live bytes and their peak. Blocks are counted in through
 * added() and out through removed(). The totals are atomic, as any thread may allocate.
 */
#include "bench/heapcounter.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>

// glibc's own allocator, which the replacements below count and forward to.
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void *__libc_memalign(std::size_t, std::size_t);
void __libc_free(void *);
}

namespace {

std::atomic<std::size_t> allocationCount { 0 };
std::atomic<std::size_t> live { 0 };
std::atomic<std::size_t> peak { 0 };

void added(void *pointer)
{
    if (!pointer)
        return;
    ++allocationCount;
    // The usable size, which removed() can ask for again, so no size needs storing.
    const std::size_t now = live += malloc_usable_size(pointer);
    std::size_t highest = peak.load();
    // A failed exchange reloads highest, so the loop ends once another thread has stored a larger
    // peak.
    while (now > highest && !peak.compare_exchange_weak(highest, now)) { }
}

void removed(void *pointer)
{
    if (pointer)
        live -= malloc_usable_size(pointer);
}

} // namespace

extern "C" {

void *malloc(std::size_t size)
{
    void *pointer = __libc_malloc(size);
    added(pointer);
    return pointer;
}

void *calloc(std::size_t count, std::size_t size)
{
    void *pointer = __libc_calloc(count, size);
    added(pointer);
    return pointer;
}

void *realloc(void *old, std::size_t size)
{
    // Must come first: after a successful realloc the old block can no longer be asked its size.
    removed(old);
    void *pointer = __libc_realloc(old, size);
    if (pointer)
        added(pointer);
    else if (old && size)
        live += malloc_usable_size(old); // the old block stays
    return pointer;
}

void *memalign(std::size_t alignment, std::size_t size)
{
    void *pointer = __libc_memalign(alignment, size);
    added(pointer);
    return pointer;
}

void *aligned_alloc(std::size_t alignment, std::size_t size)
{
    return memalign(alignment, size);
}

int posix_memalign(void **result, std::size_t alignment, std::size_t size)
{
    // Counted inside memalign(), so not again here.
    void *pointer = memalign(alignment, size);
    if (!pointer)
        return 12; // ENOMEM
    *result = pointer;
    return 0;
}

void free(void *pointer)
{
    removed(pointer);
    __libc_free(pointer);
}

} // extern "C"

namespace HeapCounter {

Snapshot now()
{
    return { allocationCount.load(), live.load() };
}

void resetPeak()
{
    peak = live.load();
}

std::size_t peakBytes()
{
    return peak.load();
}

} // namespace HeapCounter
