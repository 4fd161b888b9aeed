// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/BubbleSlider.h"

/** A vertical slider drawn from pictures: a background at its natural size in the top-left
    corner and a thumb at x = 0, y = value × (height − thumb height). Range 0..1 in steps of
    0.00001, no text box; its value shows in a bubble (see Torvel::BubbleSlider). */
class TorvelVerticalSlider : public Torvel::BubbleSlider
{
public:
    explicit TorvelVerticalSlider (const juce::String& name);
    ~TorvelVerticalSlider() override;

    void setThumbImage (const juce::Image& image);
    /** Stored without repainting. */
    void setBackgroundImage (const juce::Image& image);

    void paint (juce::Graphics&) override;

protected:
    /** The thumb at its natural size, at y = value × (height − thumb height) rounded to the
        nearest pixel (halves to even). */
    void paintThumb (juce::Graphics&);

    juce::Image thumbImage;
    juce::Image backgroundImage;
    int thumbHeight = 0;
    int thumbWidth = 0;
};
