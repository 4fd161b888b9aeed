#pragma once

#include "dsp/framework/FxModuleBase.h"
#include "dsp/oversampling/OversamplingFilter.h"

// The oversampling filters on a block-processing object whose own sample rate is the host
// rate. Block processing stays with the derived class.
class OversamplingFxBase : public FxModuleBase
{
public:
    OversamplingFxBase();

    void clearState() override;
    void initCoefficients() override;
    /** Limits the factor index by the object's rate and loads the matching set. */
    void update() override;

    void setOversamplingFactor (int k) noexcept;
    int getOversamplingFactorIndex() const noexcept { return factorIndex; }
    bool isOversamplingEnabled() const noexcept { return enabled != 0; }

    inline void upsampleMono (double* sample) noexcept
    {
        if (enabled)
            filters.upMono (sample);
    }
    inline void upsampleStereo (double* left, double* right) noexcept
    {
        if (enabled)
            filters.upStereo (left, right);
    }
    inline void downsampleMono (double* sample) noexcept
    {
        if (enabled)
            filters.downMono (sample);
    }
    inline void downsampleStereo (double* left, double* right) noexcept
    {
        if (enabled)
            filters.downStereo (left, right);
    }

private:
    int factorIndex = 0;
    int enabled = 0;
    oversampling::ChannelFilters filters;
};
