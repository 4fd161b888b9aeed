// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/FxBase.h"

#include <juce_events/juce_events.h>

// A module of the processor's chain. The processor prepares it (rate, block size),
// synchronises it (reset, every parameter, commit), reports single changes and runs
// whole blocks through processMono or processStereo.
class ModuleModel : public FxBase, public juce::ActionBroadcaster
{
public:
    ModuleModel() { name = "ModuleModel"; }

    // Without an override a module passes audio through untouched.
    void processStereo (float*, float*, int) override {}
    void processMono (float*, int) override {}

    virtual void setNumInputChannels (int count) { inputChannels = count; }
    virtual int getNumInputChannels() { return inputChannels; }
    virtual void setNumOutputChannels (int count) { outputChannels = count; }
    virtual int getNumOutputChannels() { return outputChannels; }
    virtual bool isReserved() { return false; }
    virtual void setUserIndexA (int value) { userIndexA = value; }
    virtual int getUserIndexA() { return userIndexA; }
    virtual void setUserIndexB (int value) { userIndexB = value; }
    virtual int getUserIndexB() { return userIndexB; }
    virtual bool isUserFlagSet() { return userFlag; }
    virtual void setUserFlag() { userFlag = true; }
    virtual void clearUserFlag() { userFlag = false; }

    /** One input channel: process left, then copy it into right. Two: process both. */
    virtual void processChannels (float* left, float* right, int numSamples);

protected:
    bool userFlag = false;
    int userIndexA = 0;
    int userIndexB = 0;
    int inputChannels = 1;
    int outputChannels = 1;
};
