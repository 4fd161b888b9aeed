// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TorvelKnob.h"

TorvelKnob::TorvelKnob (const juce::String& name)
    : Torvel::BubbleSlider (name)
{
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // An interval of 0 makes the range continuous.
    setRange (0.0, 1.0, 0.0);
}

TorvelKnob::~TorvelKnob() = default;

void TorvelKnob::setImage (const juce::Image& image, int numFrames)
{
    strip.set (image, numFrames);
    repaint();
}

int TorvelKnob::getFrameIndex() const
{
    // Example: 64 frames at proportion 0.5 gives ceil (63 × 0.5) = ceil (31.5) = frame 32; any
    // value just above the minimum already leaves frame 0.
    return Torvel::Filmstrip::ceilingFrame (
        strip.getNumFrames(), Torvel::Filmstrip::proportion (getValue(), getMinimum(), getMaximum()));
}

void TorvelKnob::paint (juce::Graphics& g)
{
    strip.drawFrame (g, getFrameIndex(), getLocalBounds());
}
