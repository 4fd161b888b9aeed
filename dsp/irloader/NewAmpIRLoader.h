#pragma once

#include "dsp/framework/PassThroughModule.h"
#include "dsp/framework/TextParameterModel.h"

// Stand-in: keeps the path and the resample switch, passes audio through.
class NewAmpIRLoader final : public PassThroughModule, public TextParameterModel
{
public:
    NewAmpIRLoader();

    void setTextParameter (int index, juce::String text) override;
    void textParameterChanged (int) override {}
    juce::String getTextParameter (int index) override;
    juce::String getTextParameterName (int index) override;
    juce::String getTextParameterDefault (int) override { return {}; }
    int getNumTextParameters() override { return 1; }

    /** Channels of the impulse in use: 0 without one, 1 mono, 2 stereo. */
    int getNumImpulseChannels() const noexcept { return 0; }

private:
    juce::String path;
};
