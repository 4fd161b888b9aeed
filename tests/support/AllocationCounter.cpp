// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

// ThreadSanitizer brings its own operator new: there the counter is unavailable.
#if defined(__SANITIZE_THREAD__)
 #define CELLARO_COUNTS_ALLOCATIONS 0
#elif defined(__has_feature)
 #if __has_feature(thread_sanitizer)
  // Under ThreadSanitizer the replacement below is compiled out, so counts stay at zero.
  #define CELLARO_COUNTS_ALLOCATIONS 0
 #endif
#endif
#ifndef CELLARO_COUNTS_ALLOCATIONS
 #define CELLARO_COUNTS_ALLOCATIONS 1
#endif

namespace
{
    // Both are per thread, so allocations on other threads never reach a scope's count.
    thread_local bool counting = false;
    thread_local long allocationCount = 0;
} // namespace

#if CELLARO_COUNTS_ALLOCATIONS

 #if defined(__GNUC__) && ! defined(__clang__)
  #pragma GCC diagnostic ignored "-Wmismatched-new-delete"
 #endif

void* operator new (std::size_t size)
{
    if (counting)
        ++allocationCount;
    // A zero-byte request asks malloc for one byte, so each call still gets a distinct non-null
    // pointer; if malloc fails, bad_alloc is thrown.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
// Array allocations go through the scalar form and are counted too. Every delete form frees with
// free to match malloc.
void* operator new[] (std::size_t size) { return operator new (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

#endif

namespace allocations
{
    bool isAvailable() noexcept { return CELLARO_COUNTS_ALLOCATIONS != 0; }

    // The count is cleared only when a scope opens, so it still reads after that scope has closed.
    long countOnThisThread() noexcept { return allocationCount; }

    // Opening a scope clears the count, so count() covers only allocations since the most recent
    // scope began.
    CountingScope::CountingScope()
    {
        allocationCount = 0;
        counting = true;
    }

    CountingScope::~CountingScope() { counting = false; }

    long CountingScope::count() const noexcept { return allocationCount; }
} // namespace allocations
