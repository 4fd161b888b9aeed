// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/ModuleModel.h"
#include "dsp/framework/ModuleParameterTable.h"

// A module that keeps its parameter table and passes audio through untouched. It stands in
// for a module whose processing is not in the chain yet, so the processor, routing and
// state can be built and tested against the real parameter tables.
class PassThroughModule : public ModuleModel
{
public:
    PassThroughModule (const char* nameText, ModuleParameterTable tableIn)
        : table (tableIn)
    {
        name = nameText;
        initialiseParameters (table.size());
        clearState();
        initCoefficients();
    }

    void setParameter (int index, float value) override { storeParameter (index, value); }
    void parameterChanged (int) override {}
    float getParameterDefault (int index) override { return table.defaultOf (index); }
    const char* getParameterName (int index) override { return table.nameOf (index); }
    void setMaxBlockSize (int numSamples, bool reallocate) override
    {
        maxBlockSize = numSamples;
        allocateBuffers (numSamples, reallocate);
    }
    void allocateBuffers (int, bool) override {}
    void commitParameters() override { update(); }

private:
    ModuleParameterTable table;
};
