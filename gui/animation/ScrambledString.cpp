// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/animation/ScrambledString.h"

#include <cmath>

namespace Torvel::Animation
{
// Starting at the last text makes the first cycle go from the last text to text 0, because
// nextIndex starts at 0.
ScrambledString::ScrambledString (const juce::StringArray* textsToShow)
    : texts (textsToShow)
    , currentIndex (textsToShow != nullptr ? textsToShow->size() - 1 : -1)
    , textColour (juce::Colours::transparentBlack)
{
    startTimerHz (framesPerSecond);
}

ScrambledString::~ScrambledString()
{
    stopTimer();
}

void ScrambledString::setTextColour (juce::Colour colour)
{
    textColour = colour;
}

void ScrambledString::setFont (const juce::Font& newFont)
{
    font = newFont;
}

juce::String ScrambledString::getShownText() const
{
    // fromUTF8 stops at the first zero byte, so padding added by resize never shows.
    return juce::String::fromUTF8 (shownText.c_str());
}

std::string ScrambledString::textAt (int index) const
{
    return (*texts)[index].toStdString();
}

void ScrambledString::paint (juce::Graphics& g)
{
    g.setFont (font);
    g.setColour (textColour.withAlpha (alpha));
    g.drawText (getShownText(), getLocalBounds(), juce::Justification::centred, true);
}

void ScrambledString::timerCallback()
{
    // Without texts there is nothing to cycle through (and no count to take a remainder by).
    if (texts == nullptr || texts->isEmpty())
        return;
    const int count = texts->size();
    const auto inside = [] (const std::string& s, int i) { return i >= 0 && i < (int) s.size(); };

    // Tick 0 begins a cycle. The scramble lasts one tick fewer than the next text's length: for a
    // 14-character next text, n = 13.
    if (tick == 0)
    {
        currentText = textAt (currentIndex);
        nextText = textAt (nextIndex);
        shownText = currentText;
        scrambleLength = (int) nextText.size() - 1;
        position = (int) shownText.size() - 1;
        repaint();
    }

    const int n = scrambleLength;
    if (0 <= tick && tick < n)
    {
        // Alpha falls from 1 toward minimumAlpha along a power curve. With n = 13 and tick 6:
        // (6/13)^1.618 ≈ 0.286, and 1 − 0.286 × 0.556 ≈ 0.84.
        alpha = juce::jmin (
            1.0f, juce::jmax (minimumAlpha,
                              1.0f - std::pow ((float) tick / (float) n, golden) * (1.0f - minimumAlpha)));
        // Seeding with the tick gives the same letter on the same tick of every cycle.
        generator.seed ((std::minstd_rand::result_type) tick);
        if (inside (shownText, position))
            shownText[(std::size_t) position] = (char) ('A' + generator() % 26);
        // Walks backwards from the last character; the remainder of a negative number stays negative.
        if (!currentText.empty())
            position = (position - 1) % (int) currentText.size();
        repaint();
    }
    else
    {
        alpha = 1.0f;
    }

    // On the last scramble tick the shown text takes the next text's length, and the reveal starts
    // from its first character.
    if (n == tick + 1)
    {
        shownText.resize (nextText.size(), '\0');
        position = 0;
    }

    // For a 14-character next text the reveal runs on ticks 14 to 27 and copies positions 0 to 13,
    // one per tick.
    if (n < tick && tick < 2 * (int) nextText.size())
    {
        if (inside (shownText, position) && inside (nextText, position))
            shownText[(std::size_t) position] = nextText[(std::size_t) position];
        position = (position + 1) % (int) nextText.size();
        repaint();
    }

    // Tick n itself only moves the indices on, so the next cycle's tick 0 loads the text just
    // revealed as its current text.
    if (n == tick)
    {
        currentIndex = (currentIndex + 1) % count;
        nextIndex = (currentIndex + 1) % count;
        repaint();
    }

    // 144 ticks make six seconds at 24 a second. After the reveal the text stands still until the
    // cycle wraps.
    tick = (tick + 1) % cycleTicks;
}
} // namespace Torvel::Animation
