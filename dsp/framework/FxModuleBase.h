// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/DspBase.h"

// Block processor working in place on float buffers (preamps, power amps, modules).
class FxModuleBase : public DspBase
{
public:
    FxModuleBase() { name = "FxModuleBase"; }

    virtual void processStereo (float* left, float* right, int numSamples) = 0;
    virtual void processMono (float* samples, int numSamples) = 0;
};
