#pragma once

// Linear ramp over a fixed number of samples towards a target. A new target restarts the
// ramp from the current value. The value is derived from an integer counter, so the ramp
// lands exactly on its target after N samples whatever the distance or N.
class LinearRamp
{
public:
    void setLength (int numSamples) noexcept
    {
        length = numSamples > 0 ? numSamples : 1;
        inverseLength = 1.0f / (float) length;
    }

    /** Jumps to value with no ramp running. */
    void snap (float value) noexcept
    {
        current = start = target = value;
        counter = length;
    }

    /** Starts a ramp when the target differs (exact comparison) from the stored one. */
    void setTarget (float newTarget) noexcept
    {
        if (newTarget != target)
        {
            start = current;
            target = newTarget;
            counter = 0;
        }
    }

    /** Advances one sample and returns the value to use for it. */
    float next() noexcept
    {
        if (counter < length)
        {
            ++counter;
            current =
                counter == length ? target : start + (target - start) * ((float) counter * inverseLength);
        }
        return current;
    }

    float getCurrent() const noexcept { return current; }
    float getTarget() const noexcept { return target; }
    bool isRamping() const noexcept { return counter < length; }
    int getLength() const noexcept { return length; }

private:
    float current = 0.0f, start = 0.0f, target = 0.0f, inverseLength = 1.0f / 1024.0f;
    int counter = 1024, length = 1024;
};
