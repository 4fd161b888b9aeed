// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <random>
#include <string>

namespace Torvel::Animation
{
/** Cycles through texts, one every six seconds at 24 ticks a second: the shown text is
    scrambled with random capital letters from its end while it fades, then the next text is
    revealed letter by letter. Each next text may be at most one character longer than the one
    before it; the texts belong to the caller and must outlive the component. The random letters
    come from a generator of the component's own, seeded with the tick, so the animation never
    disturbs anyone else's random numbers. */
class ScrambledString : public juce::Component, public juce::Timer
{
public:
    explicit ScrambledString (const juce::StringArray* texts);
    ~ScrambledString() override;

    void setTextColour (juce::Colour colour);
    void setFont (const juce::Font& font);

    /** The text as shown now (up to its first zero byte). */
    juce::String getShownText() const;
    float getAlpha() const noexcept { return alpha; }
    int getTick() const noexcept { return tick; }

    void paint (juce::Graphics&) override;
    void resized() override {}
    void timerCallback() override;

    static constexpr int framesPerSecond = 24;
    static constexpr int cycleTicks = 144;
    static constexpr float minimumAlpha = 0.444f;
    static constexpr float golden = 1.618034f;

private:
    std::string textAt (int index) const;

    const juce::StringArray* texts;
    float alpha = 1.0f;
    int currentIndex;
    int nextIndex = 0;
    int tick = 0;
    int scrambleLength = 0;
    int position = 0;
    juce::Colour textColour;
    juce::Font font;
    std::string currentText, nextText, shownText;
    std::minstd_rand generator;
};
} // namespace Torvel::Animation
