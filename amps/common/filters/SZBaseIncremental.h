#pragma once

#include "amps/common/filters/SZBase.h"

// Incremental s-domain filters: each new set starts a ramp at once, moving every
// coefficient by a fixed increment per sample for 1024 to 8192 samples by rate.
template <int N>
class SZIncremental : public SZBase
{
public:
    static constexpr int order = N;
    static constexpr int setSize = 2 * N + 1;

    SZIncremental()
    {
        SZIncremental::clearState();
        SZIncremental::initCoefficients();
    }

    void setSampleRate (float rate) override
    {
        sampleRate = rate;
        length = sz::rampLengthForRate ((double) rate);
        lengthAsDouble = (double) length;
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
        counter = 0;
        firstSet = true;
    }

    void restartTransition() override {}

    void setAnalogCoefficients (const double* den, const double* num) override
    {
        if (!sz::analogToDigital (den, num, N, (double) sampleRate, A0, target))
            return;
        if (firstSet)
        {
            for (int i = 0; i < setSize; ++i)
                current[i] = target[i];
            firstSet = false;
        }
        for (int i = 0; i < setSize; ++i)
            step[i] = (target[i] - current[i]) * (1.0 / lengthAsDouble);
        counter = 0;
    }

    void processMono (double* sample) override
    {
        advance();
        *sample = sz::directFormI<N> (current, left, *sample);
    }

    void processStereo (double* l, double* r) override
    {
        advance();
        *l = sz::directFormI<N> (current, left, *l);
        *r = sz::directFormI<N> (current, right, *r);
    }

    int getRampLength() const noexcept { return length; }

private:
    static constexpr int defaultLength = 2048;

    void advance() noexcept
    {
        if (counter < length)
        {
            for (int i = 0; i < setSize; ++i)
                current[i] += step[i];
            ++counter;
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
