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
            *sample = oversampling::tick (coefficients, upLeft, *sample);
    }
    inline void upsampleStereo (double* left, double* right) noexcept
    {
        if (enabled)
        {
            *left = oversampling::tick (coefficients, upLeft, *left);
            *right = oversampling::tick (coefficients, upRight, *right);
        }
    }
    inline void downsampleMono (double* sample) noexcept
    {
        if (enabled)
            *sample = oversampling::tick (coefficients, downLeft, *sample);
    }
    inline void downsampleStereo (double* left, double* right) noexcept
    {
        if (enabled)
        {
            *left = oversampling::tick (coefficients, downLeft, *left);
            *right = oversampling::tick (coefficients, downRight, *right);
        }
    }

private:
    int factorIndex = 0;
    int enabled = 0;
    oversampling::FilterSet coefficients{};
    oversampling::History upLeft{}, downLeft{}, upRight{}, downRight{};
};
