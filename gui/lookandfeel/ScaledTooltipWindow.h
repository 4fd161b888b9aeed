// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/lookandfeel/LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel
{
/** A tooltip window that grows with the editor. The editor draws its parts at its scale through
    transforms, but a tooltip window inside it lays itself out in the editor's own pixels: its
    look-and-feel sizes the text, the margins and the corner at the scale it is given. */
class ScaledTooltipWindow : public juce::TooltipWindow
{
public:
    /** V4's tooltip, every size multiplied by scale. */
    class LookAndFeel : public Torvel::LookAndFeel
    {
    public:
        juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                               juce::Rectangle<int> parentArea) override;
        void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

        float scale = 1.0f;

        // The sizes at scale 1.
        static constexpr float fontHeight = 13.0f;
        static constexpr float maxTextWidth = 400.0f;
        static constexpr float marginX = 7.0f, marginY = 3.0f, cornerSize = 5.0f;

    private:
        juce::TextLayout layoutText (const juce::String& text, juce::Colour colour) const;
    };

    ScaledTooltipWindow (juce::Component* parent, int delayMs);
    ~ScaledTooltipWindow() override;

    /** The editor's scale; a tip on the screen goes, and the next one shows at the new scale. */
    void setScale (float newScale);
    float getScale() const noexcept { return lookAndFeel.scale; }

private:
    LookAndFeel lookAndFeel;
};
} // namespace Torvel
