// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/controls/TypedNumber.h"
#include "gui/controls/ValueBubble.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel
{
/** A slider that shows its value text in a bubble below itself: for 1.5 s when the pointer
    arrives, all the while it is dragged, clicked twice or wheeled (following every step), and
    no longer once the pointer leaves. The base of the filmstrip knobs and vertical sliders;
    each shows its own getTextFromValue. */
class BubbleSlider : public juce::Slider
{
public:
    explicit BubbleSlider (const juce::String& name);
    ~BubbleSlider() override;

    /** Multiplies the bubble's text height (14 pixels at 1). */
    void setBubbleScale (float scale);
    float getBubbleScale() const noexcept { return bubbleScale; }

    /** Shows the current value's text; a time-out of 0 keeps the bubble until it is hidden. */
    void showValueBubble (int timeoutMs);

    ValueBubble& getValueBubble() noexcept { return bubble; }

    /** The framework's reading, limited to 0..1; a text that reads as no finite number keeps the
        current value. */
    double getValueFromText (const juce::String& text) override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    static constexpr int hoverTimeoutMs = 1500;
    static constexpr int bubbleFadeOutMs = 150;
    static constexpr float bubbleTextHeight = 14.0f;
    static constexpr float bubbleKerning = 0.1f;

private:
    float bubbleScale = 1.0f;
    ValueBubble bubble{ bubbleFadeOutMs };
};

} // namespace Torvel
