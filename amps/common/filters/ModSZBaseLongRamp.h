/*
 * Ramps the coefficients of an order-N direct-form-I filter in a straight line over a length set
 * by the rate. setAnalogCoefficients transforms the analog function into a pending target, and the
 * very first valid set is installed at once. startCoefficientRamp, called once per block, turns
 * the pending target into per-sample increments. Each processed sample then moves current by one
 * increment, and the last step lands exactly on the target.
 */
#pragma once

#include "amps/common/filters/SZBase.h"

// Long-ramp s-domain filters: per-block ramps like the ramped filters, moved by increments
// and twice as long (2048 to 16384 samples by rate).
template <int N>
class SZLongRamp : public SZBase
{
public:
    static constexpr int order = N;
    static constexpr int setSize = 2 * N + 1;

    SZLongRamp()
    {
        SZLongRamp::initCoefficients();
        SZLongRamp::clearState();
    }

    void setSampleRate (float rate) override
    {
        sampleRate = rate;
        // This is twice the shared ramp length, so at the same rate the ramp takes twice as many
        // samples as the plain ramped filters.
        length = 2 * sz::rampLengthForRate ((double) rate);
        inverseLength = 1.0 / (double) length;
    }

    void reset() override
    {
        initCoefficients();
        clearState();
    }

    void clearState() override
    {
        left = {};
        right = {};
    }

    void initCoefficients() override
    {
        A0 = 1.0;
        for (int i = 0; i < setSize; ++i)
            target[i] = current[i] = step[i] = 0.0;
        firstSet = true;
        pending = false;
    }

    void restartTransition() override {}

    void setAnalogCoefficients (const double* den, const double* num) override
    {
        double newSet[setSize];
        double newA0 = 1.0;
        // A rejected set returns before any field changes, so target, current and any running ramp
        // stay as they were.
        if (!sz::analogToDigital (den, num, N, (double) sampleRate, newA0, newSet))
            return;
        pending = false;
        A0 = newA0;
        for (int i = 0; i < setSize; ++i)
            target[i] = newSet[i];
        pending = true;
        // With nothing to ramp from, the first valid set goes straight into current, so the filter
        // does not start from zero coefficients.
        if (firstSet)
        {
            for (int i = 0; i < setSize; ++i)
                current[i] = target[i];
            firstSet = false;
        }
    }

    void startCoefficientRamp() noexcept
    {
        if (!pending)
            return;
        // Resetting counter starts from wherever current stands. A target taken mid-ramp therefore
        // bends the path instead of jumping.
        counter = 0;
        pending = false;
        for (int i = 0; i < setSize; ++i)
            step[i] = (target[i] - current[i]) * inverseLength;
    }

    void processMono (double* sample) override
    {
        // The coefficients move before the sample is filtered, so the first sample after
        // startCoefficientRamp already uses one increment. The output is then narrowed to float
        // precision.
        advance();
        *sample = (double) (float) sz::directFormI<N> (current, left, *sample);
    }

    void processStereo (double* l, double* r) override
    {
        advance();
        *l = (double) (float) sz::directFormI<N> (current, left, *l);
        *r = (double) (float) sz::directFormI<N> (current, right, *r);
    }

    int getRampLength() const noexcept { return length; }

private:
    static constexpr int defaultLength = 2048;

    void advance() noexcept
    {
        // Once counter has reached length, current stays fixed until the next
        // startCoefficientRamp.
        if (counter < length)
        {
            ++counter;
            // The last step copies target instead of adding, so rounding built up over the
            // increments cannot leave current off the target. With length 2048 there are 2047
            // increments and one exact copy.
            if (counter == length)
                for (int i = 0; i < setSize; ++i)
                    current[i] = target[i];
            else
                for (int i = 0; i < setSize; ++i)
                    current[i] += step[i];
        }
    }

    double A0 = 1.0;
    double target[setSize]{};
    double current[setSize]{};
    double step[setSize]{};
    sz::History<N> left, right;
    int counter = 0;
    bool firstSet = true;
    int length = defaultLength;
    bool pending = false;
    double inverseLength = 1.0 / defaultLength;
};

class ModSZBase3x : public SZLongRamp<3>
{
};
class ModSZBase4x : public SZLongRamp<4>
{
};
