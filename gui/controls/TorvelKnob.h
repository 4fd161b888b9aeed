// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/BubbleSlider.h"
#include "gui/controls/Filmstrip.h"

/** A rotary knob drawn from a filmstrip: frame ceil ((frames − 1) × proportion), scaled into the
    whole component, so frame 0 shows only at the minimum and the last frame at the maximum.
    Range 0..1, continuous, no text box; dragged vertically (250 pixels for the whole range,
    upward increases); its value shows in a bubble (see Torvel::BubbleSlider). The subclasses
    only change the range step and the value texts. */
class TorvelKnob : public Torvel::BubbleSlider
{
public:
    explicit TorvelKnob (const juce::String& name);
    ~TorvelKnob() override;

    /** The filmstrip and its frame count; an invalid picture or a count of 0 draws nothing. */
    void setImage (const juce::Image& image, int numFrames);

    int getNumFrames() const noexcept { return strip.getNumFrames(); }
    /** The frame that paint draws for the current value. */
    int getFrameIndex() const;

    void paint (juce::Graphics&) override;

private:
    Torvel::Filmstrip strip;
};
