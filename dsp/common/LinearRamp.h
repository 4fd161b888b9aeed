// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/CounterFade.h"

// Linear ramp over a fixed number of samples towards a target. A new target restarts the
// ramp from the current value over the full length, whatever the distance (unlike an on/off
// crossfade, which turns back from where it stands). The progress is a CounterFade, so the
// ramp lands exactly on its target after N samples whatever the distance or N.
class LinearRamp
{
public:
    void setLength (int numSamples) noexcept { progress.setLength (numSamples); }

    /** Jumps to value with no ramp running. */
    void snap (float value) noexcept
    {
        current = start = target = value;
        progress.setWet (true);
    }

    /** Starts a ramp when the target differs (exact comparison) from the stored one. */
    void setTarget (float newTarget) noexcept
    {
        if (newTarget != target)
        {
            start = current;
            target = newTarget;
            progress.setWet (false);
        }
    }

    /** Advances one sample and returns the value to use for it. */
    float next() noexcept
    {
        if (progress.stepUp())
            current = progress.isFullyWet() ? target : start + (target - start) * progress.wet();
        return current;
    }

    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target; }
    bool isRamping() const noexcept { return !progress.isFullyWet(); }
    int getLength() const noexcept { return progress.getLength(); }

private:
    float current = 0.0f, start = 0.0f, target = 0.0f;
    CounterFade progress{ 1024, true };
};
