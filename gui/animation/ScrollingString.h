// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Torvel::Animation
{
/** Lines of text, centred, scrolling upward one pixel twelve times a second; once all have
    passed the top they come in again from the bottom edge. The lines belong to the caller and
    must outlive the component. */
class ScrollingString : public juce::Component, public juce::Timer
{
public:
    explicit ScrollingString (const juce::StringArray* lines);
    ~ScrollingString() override;

    /** Font height 16 × scale; the total height becomes lines × font height, rounded. */
    void setScale (float scale);
    /** Replaces the font; set the scale afterwards, which sets the height again. */
    void setFont (const juce::Font& font);

    int getScrollOffset() const noexcept { return offset; }
    int getTotalHeight() const noexcept { return totalHeight; }
    float getFontHeight() const noexcept { return font.getHeight(); }

    void paint (juce::Graphics&) override;
    void resized() override {}
    void timerCallback() override;

    static constexpr float baseFontHeight = 16.0f;
    static constexpr int ticksPerSecond = 12;

private:
    const juce::StringArray* lines;
    juce::Font font;
    float scale = 1.0f;
    int offset = 0;
    int totalHeight = 0;
};
} // namespace Torvel::Animation
