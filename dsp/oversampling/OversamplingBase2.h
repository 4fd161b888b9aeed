// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/common/ReferenceArithmetic.h"
#include "dsp/oversampling/OversamplingFilter.h"

// Second base of every preamp and power amp: the oversampling factor (1x, 2x, 4x, 8x),
// limited by the host rate, and one fixed fourteenth-order low-pass per factor used as the
// anti-imaging filter after zero-stuffing and as the anti-aliasing filter before
// decimation, with separate histories for the two uses and the two channels.
//
// The owner runs the loop: per host sample s, sub-sample 0 carries s x 2^k, the other
// 2^k - 1 sub-samples carry 0; each goes up-filter, chain, down-filter, and only the first
// result of the group is kept.
class OversamplingBase2 : private oversampling::FilterPair
{
public:
    OversamplingBase2();
    virtual ~OversamplingBase2() = default;

    virtual void resetOversampling();
    /** Zeroes the eight filter histories. */
    virtual void clearOversamplingState();
    virtual void initOversampling() {}
    /** Stores the requested factor index (0 = 1x ... 3 = 8x, clamped into that range); no
        rate limit and no filter change. */
    virtual void setOversamplingFactor (int k);
    /** Lowers the requested index to what the host rate allows and derives the oversampled rate. */
    virtual void updateOversampledRate();
    /** Loads the set of the (limited) requested index, makes it the applied one and clears the
        histories. Owners override it to push their settings first, then call this body. */
    virtual void applyOversampling();

    /** Per-block values (the reference guard, the fused forms); at each block start and warm-up. */
    void startOversamplingBlock() noexcept
    {
        guarded = referencearithmetic::isOn();
        fused = fusedarithmetic::isOn();
    }

    void setHostSampleRate (float hz) noexcept { hostRate = hz; }
    float getHostSampleRate() const noexcept { return hostRate; }

    int getOversamplingFactorIndex() const noexcept { return factorIndex; }
    int getAppliedFactorIndex() const noexcept { return appliedFactorIndex; }
    /** Sub-samples per host sample, 2^applied index. */
    int getAppliedFactor() const noexcept { return 1 << appliedFactorIndex; }
    float getOversampledRate() const noexcept { return oversampledRate; }
    bool isOversamplingEnabled() const noexcept { return enabled; }

    using oversampling::FilterPair::copyHistoriesLeftToRight;
    using oversampling::FilterPair::downsampleBesideUpsampleMono;
    using oversampling::FilterPair::downsampleMono;
    using oversampling::FilterPair::downsampleStereo;
    using oversampling::FilterPair::upsampleMono;
    using oversampling::FilterPair::upsampleStereo;

protected:
    int factorIndex = 0;
    int appliedFactorIndex = 0;
    float hostRate = 44100.0f;
    float oversampledRate = 44100.0f;
};
