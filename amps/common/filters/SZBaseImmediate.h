// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/common/filters/SZBase.h"

// Immediate s-domain filters: new coefficients take effect on the next sample, with the
// history kept. For stages whose response is fixed or changes only with a switch.
template <int N>
class SZImmediate : public SZOrderBase<N>
{
    using Base = SZOrderBase<N>;

public:
    SZImmediate()
    {
        SZImmediate::clearState();
        SZImmediate::initCoefficients();
    }

    void initCoefficients() override
    {
        this->A0 = 1.0;
        for (auto& c : set)
            c = 0.0;
    }

    void restartTransition() override {}

    void setAnalogCoefficients (const double* den, const double* num) override
    {
        this->transform (den, num, this->A0, set);
    }

    void processMono (double* sample) override { *sample = sz::directFormI<N> (set, this->left, *sample); }

    void processStereo (double* l, double* r) override
    {
        *l = sz::directFormI<N> (set, this->left, *l);
        *r = sz::directFormI<N> (set, this->right, *r);
    }

    /** n samples in place, as processMono on each; the history stays in registers. */
    void processSpanMono (double* x, int n) noexcept
    {
        sz::directFormISpanMono<N, false> (set, this->left, x, n);
    }

    /** n sample pairs in place, as processStereo on each; both channels in two lanes. */
    void processSpanStereo (double* l, double* r, int n) noexcept
    {
        sz::directFormISpanStereo<N, false> (set, this->left, this->right, l, r, n);
    }

    /** The filter as a stage of a series span: its coefficients hold still, so always ready. */
    bool seriesReady() const noexcept { return true; }
    sz::SeriesStage<N, false> seriesStage() noexcept { return sz::seriesStage<N, false> (set, this->left); }
    sz::PairSeriesStage<N, false> pairSeriesStage() noexcept
    {
        return sz::pairSeriesStage<N, false> (set, this->left, this->right);
    }

    /** a_k for k = 1..N. */
    double getA (int k) const noexcept { return set[k - 1]; }
    /** b_k for k = 0..N. */
    double getB (int k) const noexcept { return set[N + k]; }

protected:
    double set[Base::setSize]{};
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
