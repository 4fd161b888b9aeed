#pragma once

#include "dsp/framework/ModuleBase.h"

// A memoryless tube transfer curve: one table over an input range, linear interpolation,
// clamped at the ends. Used in the power amps and as the base of the push-pull pair.
class Tube1TableReader : public ModuleBase
{
public:
    Tube1TableReader() = default;
    ~Tube1TableReader() override { table = nullptr; }

    void setTableRange (float newMin, float newMax, int newCount) noexcept
    {
        count = countAgain = newCount;
        lastIndex = newCount - 1;
        min = newMin;
        max = newMax;
        span = max - min;
        offset = -min;
        scale = (float) (newCount - 1) / (max - min);
    }
    /** Not owned; must outlive the reader. */
    void setTable (const float* values) noexcept { table = values; }
    void setOversamplingFactor (int k) noexcept { factorIndex = k; }

    /** Stores the effective rate (host rate x oversampling factor). */
    void update() override;

    void processMono (double* sample) override { readTable (sample); }
    void processStereo (double* left, double* right) override
    {
        readTable (left);
        readTable (right);
    }

    inline void readTable (double* x) const noexcept
    {
        if (table == nullptr)
            return;
        // Clamped in floating point before the integer conversion: NaN and huge inputs give
        // the end values.
        double u = ((double) offset + *x) * (double) scale;
        if (!(u > 0.0))
        {
            *x = (double) table[0];
            return;
        }
        if (u >= (double) lastIndex)
        {
            *x = (double) table[lastIndex];
            return;
        }
        const int i = (int) u;
        const double f = u - (double) i;
        *x = (double) table[i] * (1.0 - f) + (double) table[i + 1] * f;
    }

    float getEffectiveRate() const noexcept { return effectiveRate; }
    int getCount() const noexcept { return count; }

protected:
    int count = 0;
    int countAgain = 0;
    int lastIndex = 0;
    float min = 0.0f, max = 0.0f, span = 0.0f, offset = 0.0f, scale = 0.0f;
    int factorIndex = 0;
    float effectiveRate = -1.0f;
    const float* table = nullptr;
};
