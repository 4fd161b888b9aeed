// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/FxModuleBase.h"
#include "dsp/oversampling/OversamplingFilter.h"

// The oversampling filters on a block-processing object whose own sample rate is the host
// rate. Block processing stays with the derived class.
class OversamplingFxBase : public FxModuleBase, private oversampling::FilterPair
{
public:
    OversamplingFxBase();

    void clearState() override;
    void initCoefficients() override;
    /** Limits the factor index by the object's rate and loads the matching set. */
    void update() override;

    void setOversamplingFactor (int k) noexcept;
    int getOversamplingFactorIndex() const noexcept { return factorIndex; }
    bool isOversamplingEnabled() const noexcept { return enabled; }

    using oversampling::FilterPair::downsampleMono;
    using oversampling::FilterPair::downsampleStereo;
    using oversampling::FilterPair::upsampleMono;
    using oversampling::FilterPair::upsampleStereo;

private:
    int factorIndex = 0;
};
