// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dsp/framework/FxModuleBase.h"

#include <atomic>
#include <memory>

// Block processor with a normalised (0..1) parameter array.
//
// Parameter values are written by whatever thread sets a parameter and read by the audio
// thread, so the array holds atomics; relaxed order is enough for a lone value.
class FxBase : public FxModuleBase
{
public:
    FxBase() = default;

    virtual void setParameter (int index, float value) = 0;
    virtual void parameterChanged (int index) = 0;
    virtual float getParameterDefault (int index) = 0;
    virtual float getParameter (int index)
    {
        return parameters != nullptr ? parameters[index].load (std::memory_order_relaxed) : 0.0f;
    }
    virtual std::atomic<float>* getParameters() { return parameters.get(); }
    virtual const char* getParameterName (int index) = 0;
    virtual int getNumParameters() { return parameterCount; }
    virtual void setMaxBlockSize (int numSamples, bool reallocate) = 0;
    virtual int getMaxBlockSize() { return maxBlockSize; }
    virtual void allocateBuffers (int numSamples, bool reallocate) = 0;
    virtual void setTempo (float bpm) { tempo = bpm; }
    virtual float getTempo() { return tempo; }
    virtual void commitParameters() = 0;

protected:
    /** Allocates the parameter array and stores then decodes every default through
        setParameter. Call from the most derived constructor, where the overrides dispatch. */
    void initialiseParameters (int count);

    /** Stores value at index when the index is inside the table. */
    bool storeParameter (int index, float value) noexcept
    {
        if (index < 0 || index >= parameterCount || parameters == nullptr)
            return false;
        parameters[index].store (value, std::memory_order_relaxed);
        return true;
    }

    /** A module that meets a block longer than its buffers grows them first. */
    void growForBlock (int numSamples)
    {
        if (numSamples > maxBlockSize)
            setMaxBlockSize (numSamples, true);
    }

    std::unique_ptr<std::atomic<float>[]> parameters;
    int parameterCount = 0;
    int maxBlockSize = 0;
    float tempo = 120.0f;
};
