#pragma once

#include "amps/common/filters/SZBase.h"

// Ramped s-domain filters: new coefficients become a pending target, and the owner starts a
// linear ramp of the coefficients towards it once per block with startCoefficientRamp().
// The ramp lasts 1024 to 8192 samples by the filter's rate, lands exactly on the target,
// and a change during a ramp freezes it where it stands until the next block.
template <int N>
class SZRamped : public SZBase
{
public:
    static constexpr int order = N;
    static constexpr int setSize = 2 * N + 1;

    SZRamped()
    {
        setRampLength (defaultRampLength);
        SZRamped::initCoefficients();
        SZRamped::clearState();
    }

    void setSampleRate (float rate) override
    {
        sampleRate = rate;
        setRampLength (sz::rampLengthForRate ((double) rate));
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
            target[i] = current[i] = start[i] = step[i] = 0.0;
        counter = 0;
        firstSet = true;
        pending = false;
    }

    void restartTransition() override {}

    void setAnalogCoefficients (const double* den, const double* num) override
    {
        double newSet[setSize];
        double newA0 = 1.0;
        if (!sz::analogToDigital (den, num, N, (double) sampleRate, newA0, newSet))
            return;

        counter = rampLength;
        pending = false;
        A0 = newA0;
        for (int i = 0; i < setSize; ++i)
            target[i] = newSet[i];
        pending = true;

        if (firstSet)
        {
            for (int i = 0; i < setSize; ++i)
                current[i] = target[i];
            firstSet = false;
        }
    }

    /** Starts the ramp towards the newest target, if one is pending. Once per block, before
        the block's first sample. */
    void startCoefficientRamp() noexcept
    {
        if (!pending)
            return;
        for (int i = 0; i < setSize; ++i)
        {
            start[i] = current[i];
            step[i] = (target[i] - current[i]) * inverseRampLength;
        }
        counter = 0;
        pending = false;
    }

    void processMono (double* sample) override
    {
        advanceRamp();
        *sample = (double) (float) sz::directFormI<N> (current, left, *sample);
    }

    void processStereo (double* l, double* r) override
    {
        advanceRamp();
        *l = (double) (float) sz::directFormI<N> (current, left, *l);
        *r = (double) (float) sz::directFormI<N> (current, right, *r);
    }

    double getA0() const noexcept { return A0; }
    /** a_k (k = 1..N) and b_k (k = 0..N) in use now. */
    double getA (int k) const noexcept { return current[k - 1]; }
    double getB (int k) const noexcept { return current[N + k]; }
    double getTargetA (int k) const noexcept { return target[k - 1]; }
    double getTargetB (int k) const noexcept { return target[N + k]; }
    int getRampLength() const noexcept { return rampLength; }
    int getRampCounter() const noexcept { return counter; }
    bool isRampPending() const noexcept { return pending; }

protected:
    static constexpr int defaultRampLength = 2048;

    void setRampLength (int length) noexcept
    {
        rampLength = length;
        inverseRampLength = 1.0 / (double) length;
    }

    inline void advanceRamp() noexcept
    {
        if (counter < rampLength)
        {
            ++counter;
            if (counter == rampLength)
                for (int i = 0; i < setSize; ++i)
                    current[i] = target[i];
            else
                for (int i = 0; i < setSize; ++i)
                    current[i] = start[i] + (double) counter * step[i];
        }
    }

    double A0 = 1.0;
    double target[setSize]{};
    double current[setSize]{};
    double start[setSize]{};
    double step[setSize]{};
    sz::History<N> left, right;
    int counter = 0;
    bool firstSet = true;
    int rampLength = defaultRampLength;
    bool pending = false;
    double inverseRampLength = 1.0 / defaultRampLength;
};

class ModSZBase1y : public SZRamped<1>
{
};
class ModSZBase2y : public SZRamped<2>
{
};
class ModSZBase3y : public SZRamped<3>
{
};
class ModSZBase4y : public SZRamped<4>
{
};

// The ramped filters computed in transposed direct form II: the output is neither rounded
// nor guarded. The first N values of each channel's history hold the states.
template <class Ramped>
class SZRampedTII : public Ramped
{
public:
    static constexpr int N = Ramped::order;

    void processMono (double* sample) override
    {
        this->advanceRamp();
        *sample = sz::transposedFormII<N> (this->current, this->left.x, *sample);
    }

    void processStereo (double* l, double* r) override
    {
        this->advanceRamp();
        *l = sz::transposedFormII<N> (this->current, this->left.x, *l);
        *r = sz::transposedFormII<N> (this->current, this->right.x, *r);
    }
};

class ModSZBase1yTII : public SZRampedTII<ModSZBase1y>
{
};
class ModSZBase2yTII : public SZRampedTII<ModSZBase2y>
{
};
class ModSZBase3yTII : public SZRampedTII<ModSZBase3y>
{
};
class ModSZBase4yTII : public SZRampedTII<ModSZBase4y>
{
};
