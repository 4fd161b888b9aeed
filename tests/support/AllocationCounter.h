// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Counts heap allocations made by the calling thread while a scope is open. The test
// binary replaces the global operator new to feed it.
namespace allocations
{
/** False where the test binary cannot replace operator new (ThreadSanitizer). */
bool isAvailable() noexcept;

/** Allocations by this thread since the last reset. */
long countOnThisThread() noexcept;

struct CountingScope
{
    CountingScope();
    ~CountingScope();
    long count() const noexcept;
};
} // namespace allocations
