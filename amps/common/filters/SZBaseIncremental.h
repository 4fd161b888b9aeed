// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/filters/SZBase.h"

// Incremental s-domain filters: each new set starts a ramp at once, moving every
// coefficient by a fixed increment per sample for 1024 to 8192 samples by rate.
template <int N>
class SZIncremental : public SZOrderBase<N>
{
    using Base = SZOrderBase<N>;
    static constexpr int setSize = Base::setSize;

public:
    SZIncremental()
    {
        SZIncremental::clearState();
        SZIncremental::initCoefficients();
    }

    void setSampleRate (float rate) override
    {
        this->sampleRate = rate;
        length = sz::rampLengthForRate ((double) rate);
        lengthAsDouble = (double) length;
    }

    void initCoefficients() override
    {
        this->A0 = 1.0;
        for (int i = 0; i < setSize; ++i)
            target[i] = current[i] = step[i] = 0.0;
        counter = 0;
        firstSet = true;
    }

    // Each setAnalogCoefficients already starts its own ramp.
    void restartTransition() override {}

    void setAnalogCoefficients (const double* den, const double* num) override
    {
        // On a failed transform this returns before the steps are recomputed or the counter reset.
        if (!this->transform (den, num, this->A0, target))
            return;
        // The first set is taken at once with zero steps, so the filter does not ramp in from
        // all-zero coefficients.
        if (firstSet)
        {
            Base::copySet (current, target);
            firstSet = false;
        }
        // Steps run from current, not from the previous target, so a set arriving mid-ramp
        // continues from the present values. Example: current 0.5, target 0.7 and length 2048 give
        // a step of about 9.77e-5, reaching 0.7 after 2048 samples up to rounding.
        for (int i = 0; i < setSize; ++i)
            step[i] = (target[i] - current[i]) * (1.0 / lengthAsDouble);
        counter = 0;
    }

    void processMono (double* sample) override
    {
        // The coefficients move before filtering, so the first sample after a set already uses one
        // step.
        advance();
        *sample = sz::directFormI<N> (current, this->left, *sample);
    }

    void processStereo (double* l, double* r) override
    {
        // One advance per stereo pair keeps both channels on the same coefficients.
        advance();
        *l = sz::directFormI<N> (current, this->left, *l);
        *r = sz::directFormI<N> (current, this->right, *r);
    }

    int getRampLength() const noexcept { return length; }

private:
    // Used until setSampleRate sets a rate-based length.
    static constexpr int defaultLength = 2048;

    void advance() noexcept
    {
        // Once counter reaches length the coefficients stay at their last value.
        if (counter < length)
        {
            for (int i = 0; i < setSize; ++i)
                current[i] += step[i];
            ++counter;
        }
    }

    double target[setSize]{};
    double current[setSize]{};
    double step[setSize]{};
    int counter = 0;
    bool firstSet = true;
    int length = defaultLength;
    double lengthAsDouble = (double) defaultLength;
};

class SZBase1x : public SZIncremental<1>
{
};
class SZBase2x : public SZIncremental<2>
{
};
class SZBase3x : public SZIncremental<3>
{
};
