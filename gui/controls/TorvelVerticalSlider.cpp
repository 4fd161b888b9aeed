// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TorvelVerticalSlider.h"

#include <cmath>

TorvelVerticalSlider::TorvelVerticalSlider (const juce::String& name)
    : Torvel::BubbleSlider (name)
{
    // No text box takes room, so the thumb and background cover the whole component.
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, 0.00001);
    setSliderStyle (juce::Slider::LinearVertical);
}

TorvelVerticalSlider::~TorvelVerticalSlider() = default;

void TorvelVerticalSlider::setThumbImage (const juce::Image& image)
{
    thumbImage = image;
    // An invalid picture leaves the old thumb size in place; paintThumb then draws nothing,
    // because it checks the picture first.
    if (image.isValid())
    {
        thumbHeight = image.getHeight();
        thumbWidth = image.getWidth();
    }
    repaint();
}

void TorvelVerticalSlider::setBackgroundImage (const juce::Image& image)
{
    backgroundImage = image;
}

void TorvelVerticalSlider::paint (juce::Graphics& g)
{
    if (backgroundImage.isValid())
        g.drawImageAt (backgroundImage, 0, 0);
    paintThumb (g);
}

void TorvelVerticalSlider::paintThumb (juce::Graphics& g)
{
    if (!thumbImage.isValid())
        return;
    // Value 0 puts the thumb at the top and 1 at the bottom; with height 200 and thumb 40, value
    // 0.5 gives y = 80. A thumb taller than the slider gives a negative y.
    const int y = (int) std::nearbyint (getValue() * (getHeight() - thumbHeight));
    g.drawImageAt (thumbImage, 0, y);
}
