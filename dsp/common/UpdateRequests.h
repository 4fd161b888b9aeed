// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

// Deferred recomputation requests from parameter threads to the audio thread. A parameter
// thread stores the new knob value in an atomic and raises the bit of whatever depends on it
// (wait-free, any thread, the audio thread included); the audio thread takes all raised bits
// at the start of a block and recomputes those stages there. So coefficient sets are only
// ever written by the thread that reads them, and none is seen half-written.
class UpdateRequests
{
public:
    /** Raises the given bits; any thread, wait-free. */
    void request (std::uint32_t bits) noexcept { pending.fetch_or (bits, std::memory_order_release); }

    /** Takes and clears every raised bit; the audio thread, once per block. */
    std::uint32_t take() noexcept { return pending.exchange (0, std::memory_order_acquire); }

    bool anyPending() const noexcept { return pending.load (std::memory_order_relaxed) != 0; }

private:
    std::atomic<std::uint32_t> pending{ 0 };
};
