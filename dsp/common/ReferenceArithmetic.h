#pragma once

#include <atomic>

// A process-wide switch back to the plain arithmetic that the fast paths replace (the
// preamp tubes' per-component reading, the oversampling filters' denormal guard), so tests
// can compare the two on the same tables. Read at block starts and warm-ups, never per
// sample. Off in the product.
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
