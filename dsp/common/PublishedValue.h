// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/SharedValue.h"

// A setting decoded on a parameter thread and taken over by the audio thread at the start of
// a block. The parameter side only sets the shared value; whatever derives from it
// (coefficients, anything the audio thread reads per sample) is recomputed by the audio
// thread, so no derived field is ever written while a block reads it.
//
// Beside the shared value it keeps the audio thread's own record of what it took last: that
// record is what tells a change, and no other thread may touch it.
class PublishedValue
{
public:
    /** Any thread. */
    void publish (float value) noexcept { latest.set (value); }
    float get() const noexcept { return latest.get(); }

    /** Audio thread: true (with the value) when it differs from the value taken last, or
        when nothing has been taken since invalidate(). */
    bool take (float& value) noexcept
    {
        const float v = get();
        if (taken && v == lastTaken)
            return false;
        lastTaken = v;
        taken = true;
        value = v;
        return true;
    }

    /** Makes the next take() report the value again (after a reset or a new rate). Only while
        no block is processed. */
    void invalidate() noexcept { taken = false; }

private:
    SharedValue<float> latest{ 0.0f };
    float lastTaken = 0.0f;
    bool taken = false;
};
