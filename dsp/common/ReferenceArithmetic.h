// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

// A process-wide switch back to the plain arithmetic that the fast paths replace (the
// preamp tubes' per-component reading, the denormal guards of the oversampling filters and
// the direct-form filter stages), so tests can compare the two on the same tables. Read at
// block starts, warm-ups and span starts (a filter's single-sample calls read it per call).
// Off in the product.
namespace referencearithmetic
{
inline std::atomic<bool>& flag() noexcept
{
    static std::atomic<bool> on{ false };
    return on;
}
inline void set (bool on) noexcept
{
    flag().store (on);
}
inline bool isOn() noexcept
{
    return flag().load (std::memory_order_relaxed);
}
} // namespace referencearithmetic
