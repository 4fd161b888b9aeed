// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>

// Hands data built on one thread to the audio thread without a lock and without waiting,
// over four slots (indices 0..3) of storage that the owner keeps:
//
//   - the builder writes only its own slot (getBuilderSlot()), then publish()es it;
//   - the audio thread reads only its two slots: the one it switched to last
//     (getActiveSlot()) and the one it used before (getPreviousSlot()), which a crossfade
//     may still be reading; take() at the start of a block switches to the newest published
//     slot, if any, and hands the slot used before that back.
//
// The builder owns one slot, the audio side two, and the fourth sits in between, published
// or spare, so neither side ever writes the other's slots and a builder never overwrites
// published data that the audio thread has not taken: a second publish() before a take()
// replaces the first (the newest wins), and the builder goes on in the slot that was
// superseded. The audio side must be done with its previous slot before it calls take()
// again. publish() releases the builder's writes; take() acquires them.
//
// One builder thread at a time (the owner serialises builders) and one audio thread.
class SlotHandover
{
public:
    static constexpr int numSlots = 4;

    /** The slot the builder may write. Builder thread. */
    int getBuilderSlot() const noexcept { return builderSlot; }

    /** Makes the builder's slot the newest published one and hands the builder a free slot.
        Builder thread; wait-free. */
    void publish() noexcept
    {
        builderSlot = middle.exchange (builderSlot | freshBit, std::memory_order_acq_rel) & indexMask;
    }

    /** Switches the audio side to the newest published slot; the active one becomes the
        previous one. Returns true when it did. Audio thread; wait-free. */
    bool take() noexcept
    {
        if ((middle.load (std::memory_order_relaxed) & freshBit) == 0)
            return false;
        const int taken = middle.exchange (previousSlot, std::memory_order_acq_rel) & indexMask;
        previousSlot = activeSlot;
        activeSlot = taken;
        return true;
    }

    /** The slots the audio side reads. Audio thread. */
    int getActiveSlot() const noexcept { return activeSlot; }
    int getPreviousSlot() const noexcept { return previousSlot; }

    /** True while a published slot waits to be taken. Any thread. */
    bool hasPending() const noexcept { return (middle.load (std::memory_order_acquire) & freshBit) != 0; }

private:
    static constexpr int indexMask = 3;
    static constexpr int freshBit = 4;

    std::atomic<int> middle{ 1 };
    int builderSlot = 2;
    int activeSlot = 0;
    int previousSlot = 3;
};
