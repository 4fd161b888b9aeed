// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/ReferenceArithmetic.h"

#include <atomic>

// The fused forms of the recursive filters (the oversampling filters and the amplifiers'
// direct-form stages, their single steps and their spans alike): each product and the sum it
// feeds are one fused multiply-add with one rounding, and the feedback terms come last, so a
// sample's path through the recursion is one multiply-add long instead of a multiply and two
// or three additions. Chosen at load where the CPU has FMA; their output differs from the
// plain forms' only in the last bits.
// The one-pole filters go with them (their recurrence four samples apart), so do the preamp
// tubes' table lookups (their positions and sums in multiply-adds, Tube2TableReaderPCA), the
// output transformer's steps (position and interpolation, TransformerSS), and the graphic
// equaliser's spans: in groups of four samples (LinearBlockStep) where the CPU also has AVX2.
//
// x86-64 with GCC or Clang, not Windows (there the compiler does not align the stack for the
// 32-byte spills that code built for FMA may make).
#if defined(__GNUC__) && defined(__x86_64__) && !defined(_WIN32)
#define CELLARO_FUSED_FORMS 1
#define CELLARO_FUSED_TARGET __attribute__ ((target ("fma")))
#else
#define CELLARO_FUSED_FORMS 0
#define CELLARO_FUSED_TARGET
#endif

namespace fusedarithmetic
{
namespace detail
{
    extern const bool available;
}

/** True when this build has the fused forms and the CPU runs them (decided once, at load). */
inline bool isAvailable() noexcept
{
    return detail::available;
}

inline std::atomic<bool>& allowedFlag() noexcept
{
    static std::atomic<bool> allowed{ true };
    return allowed;
}

/** Tests turn the fused forms off to compare them with the plain ones; on in the product. */
inline void setAllowed (bool allowed) noexcept
{
    allowedFlag().store (allowed);
}

/** Whether the filters take their fused forms: available, allowed, and not in the reference
    arithmetic. Read at block starts, warm-ups and span starts, like the reference switch. */
inline bool isOn() noexcept
{
    return isAvailable() && allowedFlag().load (std::memory_order_relaxed) && !referencearithmetic::isOn();
}
} // namespace fusedarithmetic
