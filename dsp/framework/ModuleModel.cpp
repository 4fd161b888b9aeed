// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/framework/ModuleModel.h"

#include <algorithm>

// Any channel count other than 1 or 2 leaves both buffers exactly as they came in.
void ModuleModel::processChannels (float* left, float* right, int numSamples)
{
    if (inputChannels == 1)
    {
        processMono (left, numSamples);
        // A zero or negative count skips the copy, whose range would be empty or reversed.
        if (numSamples > 0)
            std::copy (left, left + numSamples, right);
    }
    else if (inputChannels == 2)
    {
        processStereo (left, right, numSamples);
    }
}
