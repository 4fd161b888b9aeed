// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/DspBase.h"

// Per-sample building block (filters, tube readers, s-domain stages), state in doubles.
class ModuleBase : public DspBase
{
public:
    ModuleBase() { name = "ModuleBase"; }

    /** One sample of each channel in place, each channel with its own state. */
    virtual void processStereo (double* left, double* right) = 0;
    /** One sample in place with the first channel's state. */
    virtual void processMono (double* sample) = 0;
};
