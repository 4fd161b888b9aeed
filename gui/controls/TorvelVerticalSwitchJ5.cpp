// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/TorvelVerticalSwitchJ5.h"

#include <cmath>

TorvelVerticalSwitchJ5::TorvelVerticalSwitchJ5 (const juce::String& name)
    : juce::Slider (name)
{
    setSliderStyle (juce::Slider::LinearVertical);
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // An interval of 0 leaves the value continuous until setImage gives a valid strip with at
    // least two positions.
    setRange (0.0, 1.0, 0.0);
}

void TorvelVerticalSwitchJ5::setImage (const juce::Image& image, int positions)
{
    // The count comes back from the strip, not from the argument; five positions give a step of
    // 0.25.
    if (strip.set (image, positions))
    {
        numPositions = strip.getNumFrames();
        if (numPositions > 1)
            setRange (0.0, 1.0, 1.0 / (numPositions - 1));
    }
    else
    {
        numPositions = 0;
    }
    repaint();
}

void TorvelVerticalSwitchJ5::setDragLength (int pixels)
{
    dragLength = (double) pixels;
}

void TorvelVerticalSwitchJ5::setPosition (int index, juce::NotificationType notification)
{
    // Index 2 of 5 gives 0.5; the framework slider limits the value to the range and snaps it to
    // the step.
    setValue (numPositions > 1 ? (double) index / (numPositions - 1) : 0.0, notification);
}

int TorvelVerticalSwitchJ5::getPosition() const
{
    // The jmax keeps a positionless switch at 0; with five positions, 0.625 × 4 = 2.5 rounds to 2.
    return (int) std::nearbyint (getValue() * juce::jmax (0, numPositions - 1));
}

int TorvelVerticalSwitchJ5::getFrameIndex() const
{
    // The proportion is taken against the actual minimum and maximum, so the frame stays right if
    // the range is changed.
    const double p = Torvel::Filmstrip::proportion (getValue(), getMinimum(), getMaximum());
    return Torvel::Filmstrip::ceilingFrame (strip.getNumFrames(), framesFollowValue ? p : 1.0 - p);
}

void TorvelVerticalSwitchJ5::paint (juce::Graphics& g)
{
    strip.drawFrameAt (g, getFrameIndex(), 0, 0);
}

double TorvelVerticalSwitchJ5::dragScale()
{
    // a = height / drag length: how much of the range one pixel of the track covers, relative
    // to the framework's own mapping. A drag length of 0 or less would divide by zero; it
    // counts as one pixel.
    return (double) getHeight() / juce::jmax (1.0, dragLength);
}

double TorvelVerticalSwitchJ5::proportionOfLengthToValue (double proportion)
{
    // Height 100 and drag length 200 give a = 0.5; a proportion of 0.4 with dragDownIncreases set
    // gives (1 − 0.4) × 0.5 = 0.3.
    const double a = dragScale();
    double x = dragDownIncreases ? (1.0 - proportion) * a : proportion * a;
    // A drag length shorter than the height makes a greater than 1; the limit keeps the result
    // inside the slider's range.
    x = juce::jmax (0.0, juce::jmin (1.0, x));
    return juce::Slider::proportionOfLengthToValue (x);
}

double TorvelVerticalSwitchJ5::valueToProportionOfLength (double value)
{
    const double q = juce::Slider::valueToProportionOfLength (value);
    const double a = dragScale();
    // A zero height makes a zero, so this returns an end of the track instead of dividing by zero.
    if (a <= 0.0)
        return dragDownIncreases ? 1.0 : 0.0;
    // This undoes the mapping in proportionOfLengthToValue, so the framework places the pointer
    // where a drag to that value would start.
    return dragDownIncreases ? 1.0 - q / a : q / a;
}
