// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/Filmstrip.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** An on/off button drawn from a two-frame filmstrip (frame 0 off, frame 1 on), scaled into the
    whole button. Clicking toggles its state. */
class Torvel2StateButton : public juce::Button
{
public:
    explicit Torvel2StateButton (const juce::String& name);

    void setImage (const juce::Image& image);

    /** The frame drawn: with clicks toggling, 1 while on; otherwise 1 while drawn as down. */
    int frameFor (bool down) const noexcept;

protected:
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    Torvel::Filmstrip strip;
};
