// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/SimpleDeviceManagerInputLevelMeter.h"

#include <cmath>

namespace Torvel
{
namespace
{
    constexpr int pollsPerSecond = 20;
    // Smaller changes are not worth a repaint.
    constexpr float repaintThreshold = 0.005f;
} // namespace

SimpleDeviceManagerInputLevelMeter::SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& manager)
    : source (manager)
{
    // The level meter is reference-counted and held for the component's lifetime; the timer reads
    // it on every tick.
    startTimerHz (pollsPerSecond);
    meter = source.getInputLevelGetter();
}

SimpleDeviceManagerInputLevelMeter::~SimpleDeviceManagerInputLevelMeter()
{
    stopTimer();
}

void SimpleDeviceManagerInputLevelMeter::timerCallback()
{
    // While off screen the level is zeroed without a repaint, so once the meter shows again, any
    // level above the threshold triggers a repaint.
    if (!isShowing())
    {
        shownLevel = 0.0f;
        return;
    }

    const auto latest = static_cast<float> (meter->getCurrentLevel());
    // Only a change larger than the threshold is stored and repainted; smaller moves keep the old
    // shown level.
    if (std::abs (latest - shownLevel) > repaintThreshold)
    {
        shownLevel = latest;
        repaint();
    }
}

void SimpleDeviceManagerInputLevelMeter::paint (juce::Graphics& g)
{
    // The cube root lifts quiet inputs into view.
    const auto skewed = static_cast<float> (std::exp (std::log (shownLevel) / 3.0));
    // Example: a level of 0.001 is drawn as 0.1, and 0.125 as 0.5. A level of 0 passes through log
    // to minus infinity and is drawn as 0.
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(), skewed);
}
} // namespace Torvel
