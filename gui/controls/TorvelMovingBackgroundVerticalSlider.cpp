// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TorvelMovingBackgroundVerticalSlider.h"

TorvelMovingBackgroundVerticalSlider::TorvelMovingBackgroundVerticalSlider (const juce::String& name)
    : TorvelVerticalSlider (name)
{
    // A step of 0.001 replaces the base class's 0.00001, so every value lands on a thousandth of
    // the 0..1 range.
    setRange (0.0, 1.0, 0.001);
}

void TorvelMovingBackgroundVerticalSlider::setBackgroundStrip (const juce::Image& image, int numFrames)
{
    // The base also keeps the picture as its background, but the paint below draws the strip
    // instead and never draws that background.
    setBackgroundImage (image);
    strip.set (image, numFrames);
    repaint();
}

int TorvelMovingBackgroundVerticalSlider::getFrameIndex() const
{
    // The value is already the 0..1 proportion; with 11 frames a value of 0.34 gives 3.4, so frame
    // 3 is drawn.
    return Torvel::Filmstrip::nearestFrame (strip.getNumFrames(), getValue());
}

void TorvelMovingBackgroundVerticalSlider::paint (juce::Graphics& g)
{
    strip.drawFrame (g, getFrameIndex(), getLocalBounds());
    paintThumb (g);
}

juce::String TorvelMovingBackgroundVerticalSlider::getTextFromValue (double value)
{
    // A value of 0.35 shows as "3.5".
    return juce::String (value * 10.0);
}
