// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/Filmstrip.h"
#include "gui/controls/TorvelVerticalSlider.h"

/** The graphic-EQ slider: its background is a filmstrip whose frame follows the value (value ×
    (frames − 1), rounded to the nearest frame), scaled into the whole slider; the thumb, when
    set, is drawn over it as in TorvelVerticalSlider. Range step 0.001; text v × 10. */
class TorvelMovingBackgroundVerticalSlider : public TorvelVerticalSlider
{
public:
    explicit TorvelMovingBackgroundVerticalSlider (const juce::String& name);

    /** The background filmstrip and its frame count; an invalid picture or a count of 0 draws
        no background. */
    void setBackgroundStrip (const juce::Image& image, int numFrames);

    int getNumFrames() const noexcept { return strip.getNumFrames(); }
    int getFrameIndex() const;

    void paint (juce::Graphics&) override;
    juce::String getTextFromValue (double value) override;

private:
    Torvel::Filmstrip strip;
};
