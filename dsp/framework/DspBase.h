// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Root of every DSP object: a sample rate, a label and the lifecycle operations.
class DspBase
{
public:
    DspBase() = default;
    virtual ~DspBase() = default;

    virtual void setSampleRate (float rate) { sampleRate = rate; }
    virtual float getSampleRate() const { return sampleRate; }
    virtual const char* getName() const { return name != nullptr ? name : ""; }

    /** Signal state and coefficients back to their initial values. */
    virtual void reset()
    {
        clearState();
        initCoefficients();
    }

    /** Zeroes delay lines, filter memories, envelopes and gains that move per sample. */
    virtual void clearState() {}
    virtual void flush() { clearState(); }
    virtual void initCoefficients() {}
    /** Recomputes coefficients and derived values from the current settings and rate. */
    virtual void update() {}

protected:
    float sampleRate = 44100.0f;
    const char* name = "DspBase";
};
