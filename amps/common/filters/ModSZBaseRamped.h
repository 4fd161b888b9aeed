// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/SampleBySampleSpans.h"
#include "amps/common/filters/SZBase.h"

// Ramped s-domain filters: new coefficients become a pending target, and the owner starts a
// linear ramp of the coefficients towards it once per block with startCoefficientRamp().
// The ramp lasts 1024 to 8192 samples by the filter's rate and lands exactly on the
// target; a change during a ramp freezes it where it stands until the next block.
//
// The long-ramp variant (LongRamp = true) ramps twice as long, moves the coefficients by
// increments, and lets a running ramp go on until the next block starts a new one.
template <int N, bool LongRamp = false>
class SZRamped : public SZOrderBase<N>
{
    using Base = SZOrderBase<N>;
    static constexpr int setSize = Base::setSize;
    static constexpr int lengthFactor = LongRamp ? 2 : 1;

public:
    SZRamped()
    {
        setRampLength (defaultRampLength);
        SZRamped::initCoefficients();
        SZRamped::clearState();
    }

    void setSampleRate (float rate) override
    {
        this->sampleRate = rate;
        setRampLength (lengthFactor * sz::rampLengthForRate ((double) rate));
    }

    void reset() override
    {
        initCoefficients();
        this->clearState();
    }

    void initCoefficients() override
    {
        this->A0 = 1.0;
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
        if (!this->transform (den, num, newA0, newSet))
            return;

        if constexpr (!LongRamp)
            counter = rampLength;
        pending = false;
        this->A0 = newA0;
        Base::copySet (target, newSet);
        pending = true;

        if (firstSet)
        {
            Base::copySet (current, target);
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
        *sample = (double) (float) sz::directFormI<N> (current, this->left, *sample);
    }

    void processStereo (double* l, double* r) override
    {
        advanceRamp();
        *l = (double) (float) sz::directFormI<N> (current, this->left, *l);
        *r = (double) (float) sz::directFormI<N> (current, this->right, *r);
    }

    /** n samples in place, as processMono on each: while the ramp runs sample by sample,
        then with the settled coefficients and the history in registers. */
    void processSpanMono (double* x, int n) noexcept
    {
        int i = 0;
        for (; i < n && counter < rampLength; ++i)
            SZRamped::processMono (x + i);
        if (i < n)
            sz::directFormISpanMono<N, true> (current, this->left, x + i, n - i);
    }

    /** n sample pairs in place, as processStereo on each; once settled, both channels in
        two lanes. */
    void processSpanStereo (double* l, double* r, int n) noexcept
    {
        int i = 0;
        for (; i < n && counter < rampLength; ++i)
            SZRamped::processStereo (l + i, r + i);
        if (i < n)
            sz::directFormISpanStereo<N, true> (current, this->left, this->right, l + i, r + i, n - i);
    }

    /** The filter as a stage of a series span, ready once its ramp has settled (the span
        then runs as the settled part of processSpanMono). */
    bool seriesReady() const noexcept { return counter >= rampLength; }
    sz::SeriesStage<N, true> seriesStage() noexcept { return sz::seriesStage<N, true> (current, this->left); }
    sz::PairSeriesStage<N, true> pairSeriesStage() noexcept
    {
        return sz::pairSeriesStage<N, true> (current, this->left, this->right);
    }

    /** a_k (k = 1..N) and b_k (k = 0..N) in use now, and of the target. */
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
        if (counter >= rampLength)
            return;
        ++counter;
        if (counter == rampLength)
            Base::copySet (current, target);
        else if constexpr (LongRamp)
            for (int i = 0; i < setSize; ++i)
                current[i] += step[i];
        else
            for (int i = 0; i < setSize; ++i)
                current[i] = start[i] + (double) counter * step[i];
    }

    double target[setSize]{};
    double current[setSize]{};
    double start[setSize]{};
    double step[setSize]{};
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

class ModSZBase3x : public SZRamped<3, true>
{
};
class ModSZBase4x : public SZRamped<4, true>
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

    // Its own span runs: the direct-form ones it inherits compute a different form.
    void seriesStage() = delete;
    void pairSeriesStage() = delete;
    void processSpanMono (double* x, int n) noexcept { samplebysample::spanMono<SZRampedTII> (*this, x, n); }
    void processSpanStereo (double* l, double* r, int n) noexcept
    {
        samplebysample::spanStereo<SZRampedTII> (*this, l, r, n);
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
