#pragma once

#include "amps/common/ChainMembers.h"
#include "dsp/common/UpdateRequests.h"
#include "dsp/framework/FxModuleBase.h"
#include "dsp/oversampling/OversamplingBase2.h"

#include <cstdint>

// The frame shared by every preamp and power amp: a fixed, ordered list of per-sample
// members run in double at the oversampled rate between the up- and down-sampling filters.
// Per host sample, the first sub-sample carries the input times 2^k and the other 2^k - 1
// carry zeros; only the first output of each group is kept.
//
// Chain (the derived class, CRTP) supplies:
// - forEachMember (f): f on every member in chain order (lifecycle only);
// - membersMono (double*), membersStereo (double*, double*): one oversampled sample;
// - startCoefficientRamps (): startCoefficientRamp () on its ramped stages;
// - pushSettings (bits): gives the stages named by bits their settings from the knob store;
// - updateStages (bits): recomputes the stages named by bits;
// - static constexpr float outputScale, applied to each narrowed block output.
//
// Threads: control setters run on any thread. They store the value in the chain's knob
// store (atomics) and raise request bits; the audio thread takes the bits at the start of
// its next block, gives the stages their settings and recomputes them there, so a ramp
// never starts from a half-written coefficient set. Lifecycle calls (rate, clear, init,
// applyOversampling, warm-up) run while the audio thread does not use the chain.
template <class Chain>
class OversampledChain : public FxModuleBase, public OversamplingBase2
{
public:
    static constexpr std::uint32_t allRequests = ~std::uint32_t (0);

    void setSampleRate (float rate) override
    {
        sampleRate = rate;
        self().forEachMember ([rate] (auto& m) { chainmember::setRate (m, rate); });
        setHostSampleRate (rate);
    }

    void clearState() override
    {
        self().forEachMember ([] (auto& m) { chainmember::clear (m); });
        clearOversamplingState();
    }

    void initCoefficients() override
    {
        self().forEachMember ([] (auto& m) { chainmember::init (m); });
        initOversampling();
    }

    void update() override
    {
        self().forEachMember ([] (auto& m) { chainmember::update (m); });
    }

    /** Applies the requested factor: every stage gets the whole knob store and the new rate,
        the filters and states are cleared, and every coefficient is recomputed. The ramped
        stages take their new coefficients at once (a ramp from the previous rate's set would
        sweep through responses of the wrong rate, and a warm-up would settle on them). */
    void applyOversampling() override
    {
        updateOversampledRate();
        requests.take(); // all of it is handed over below; later requests stay pending
        self().pushSettings (allRequests);
        const float rate = getOversampledRate();
        const int k = getOversamplingFactorIndex();
        self().forEachMember ([rate, k] (auto& m) { chainmember::applyFactor (m, rate, k); });
        OversamplingBase2::applyOversampling();
        clearState();
        initCoefficients();
        update();
    }

    void reinitialise()
    {
        initCoefficients();
        applyOversampling();
    }

    void processMono (float* samples, int numSamples) override
    {
        beginBlock();
        const int factor = getAppliedFactor();
        const double gain = (double) factor;
        for (int i = 0; i < numSamples; ++i)
        {
            double x = (double) samples[i] * gain;
            chainMono (&x);
            samples[i] = (float) x * Chain::outputScale;
            for (int j = 1; j < factor; ++j)
            {
                double zero = 0.0;
                chainMono (&zero);
            }
        }
    }

    void processStereo (float* left, float* right, int numSamples) override
    {
        beginBlock();
        const int factor = getAppliedFactor();
        const double gain = (double) factor;
        for (int i = 0; i < numSamples; ++i)
        {
            double l = (double) left[i] * gain, r = (double) right[i] * gain;
            chainStereo (&l, &r);
            left[i] = (float) l * Chain::outputScale;
            right[i] = (float) r * Chain::outputScale;
            for (int j = 1; j < factor; ++j)
            {
                double zl = 0.0, zr = 0.0;
                chainStereo (&zl, &zr);
            }
        }
    }

    /** Before a warm-up: the per-block values of the members, as a block start takes them. */
    void startWarmUp() noexcept
    {
        self().forEachMember ([] (auto& m) { chainmember::startBlock (m); });
        startOversamplingBlock();
    }

    /** One host-rate sample pair through the oversampled chain, unscaled, with no ramp
        started and no request taken (the warm-up; startWarmUp() first). */
    void processSampleStereo (double* left, double* right) noexcept
    {
        const int factor = getAppliedFactor();
        *left *= (double) factor;
        *right *= (double) factor;
        chainStereo (left, right);
        for (int j = 1; j < factor; ++j)
        {
            double zl = 0.0, zr = 0.0;
            chainStereo (&zl, &zr);
        }
    }

    inline void chainMono (double* x) noexcept
    {
        upsampleMono (x);
        self().membersMono (x);
        downsampleMono (x);
    }

    inline void chainStereo (double* left, double* right) noexcept
    {
        upsampleStereo (left, right);
        self().membersStereo (left, right);
        downsampleStereo (left, right);
    }

protected:
    /** Any thread: the stages named by bits are recomputed at the next block start. */
    void request (std::uint32_t bits) noexcept { requests.request (bits); }

    /** Audio thread, before the block's first sample. */
    void beginBlock() noexcept
    {
        if (const std::uint32_t bits = requests.take())
        {
            self().pushSettings (bits);
            self().updateStages (bits);
        }
        self().startCoefficientRamps();
        startWarmUp();
    }

private:
    Chain& self() noexcept { return static_cast<Chain&> (*this); }

    UpdateRequests requests;
};
