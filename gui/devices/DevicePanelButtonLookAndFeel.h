// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/lookandfeel/LookAndFeel.h"

namespace Torvel
{
/** The device panel's flat buttons ("TEST", "CONTROL PANEL", "RESET DEVICE"): a translucent grey
    rounded plate, squared off on the edges where a neighbour is connected, lighter under the
    pointer, with the base look's text. */
class DevicePanelButtonLookAndFeel : public Torvel::LookAndFeel
{
public:
    DevicePanelButtonLookAndFeel();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
};
} // namespace Torvel
