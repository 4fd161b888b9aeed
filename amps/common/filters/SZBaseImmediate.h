#pragma once

#include "amps/common/filters/SZBase.h"

// Immediate s-domain filters: new coefficients take effect on the next sample, with the
// history kept. For stages whose response is fixed or changes only with a switch.
template <int N>
class SZImmediate : public SZBase
{
public:
    static constexpr int order = N;

    SZImmediate()
    {
        SZImmediate::clearState();
        SZImmediate::initCoefficients();
    }

    void clearState() override
    {
        left = {};
        right = {};
    }

    void initCoefficients() override
    {
        A0 = 1.0;
        for (auto& c : set)
            c = 0.0;
    }

    void restartTransition() override {}

    void setAnalogCoefficients (const double* den, const double* num) override
    {
        sz::analogToDigital (den, num, N, (double) sampleRate, A0, set);
    }

    void processMono (double* sample) override { *sample = sz::directFormI<N> (set, left, *sample); }

    void processStereo (double* l, double* r) override
    {
        *l = sz::directFormI<N> (set, left, *l);
        *r = sz::directFormI<N> (set, right, *r);
    }

    double getA0() const noexcept { return A0; }
    /** a_k for k = 1..N. */
    double getA (int k) const noexcept { return set[k - 1]; }
    /** b_k for k = 0..N. */
    double getB (int k) const noexcept { return set[N + k]; }

protected:
    double A0 = 1.0;
    double set[2 * N + 1]{};
    sz::History<N> left, right;
};

class SZBase1s : public SZImmediate<1>
{
};
class SZBase2s : public SZImmediate<2>
{
};
class SZBase3s : public SZImmediate<3>
{
};
