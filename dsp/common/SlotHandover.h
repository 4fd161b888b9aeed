#pragma once

#include <atomic>

// Hands data built on one thread to the audio thread without a lock and without waiting,
// over three slots (indices 0..2) of storage that the owner keeps:
//
//   - the builder writes only its own slot (getBuilderSlot()), then publish()es it;
//   - the audio thread reads only its own slot (getActiveSlot()) and calls take() at the
//     start of a block to switch to the newest published slot, if any.
//
// Each side owns one slot and the third sits in between, published or spare, so neither
// side ever writes the other's slot and a builder never overwrites published data that
// the audio thread has not taken: a second publish() before a take() replaces the first
// (the newest wins), and the builder goes on in the slot that was superseded.
// publish() releases the builder's writes; take() acquires them.
//
// One builder thread at a time (the owner serialises builders) and one audio thread.
class SlotHandover
{
public:
    static constexpr int numSlots = 3;

    /** The slot the builder may write. Builder thread. */
    int getBuilderSlot() const noexcept { return builderSlot; }

    /** Makes the builder's slot the newest published one and hands the builder a free slot.
        Builder thread; wait-free. */
    void publish() noexcept
    {
        builderSlot = middle.exchange (builderSlot | freshBit, std::memory_order_acq_rel) & indexMask;
    }

    /** Switches the audio side to the newest published slot. Returns true when it did.
        Audio thread; wait-free. */
    bool take() noexcept
    {
        if ((middle.load (std::memory_order_relaxed) & freshBit) == 0)
            return false;
        activeSlot = middle.exchange (activeSlot, std::memory_order_acq_rel) & indexMask;
        return true;
    }

    /** The slot the audio side reads. Audio thread. */
    int getActiveSlot() const noexcept { return activeSlot; }

    /** True while a published slot waits to be taken. Any thread. */
    bool hasPending() const noexcept { return (middle.load (std::memory_order_acquire) & freshBit) != 0; }

private:
    static constexpr int indexMask = 3;
    static constexpr int freshBit = 4;

    std::atomic<int> middle{ 1 };
    int builderSlot = 2;
    int activeSlot = 0;
};
