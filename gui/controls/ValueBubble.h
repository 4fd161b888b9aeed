// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "gui/lookandfeel/LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Torvel
{
/** The small bubble that shows a control's value text below it. It lives in the nearest
    enclosing plug-in editor, so it may reach beyond the control's parents; it stays owned by
    the control. With a time-out it fades out (over the fade length) once the time has passed;
    with none it stays until hidden. Drawn by its own Torvel::LookAndFeel (black body, grey
    text). Time is read through a clock that tests may replace. */
class ValueBubble : public juce::BubbleComponent, private juce::Timer
{
public:
    using Clock = std::function<juce::uint32()>;

    explicit ValueBubble (int fadeOutMs = 150);
    ~ValueBubble() override;

    /** Shows the text below the control, in the editor that encloses it. Without an enclosing
        juce::AudioProcessorEditor nothing is shown. A time-out of 0 keeps the bubble up. */
    void showFor (juce::Component& control, const juce::AttributedString& text, int timeoutMs);

    /** Hides the bubble at once, without a fade. */
    void hide();

    /** The text last shown. */
    const juce::AttributedString& getText() const noexcept { return text; }
    /** The time-out of the last showing in milliseconds (0: until hidden). */
    int getTimeout() const noexcept { return timeout; }

    /** Starts the fade once the time-out has passed; the bubble's timer calls it. */
    void checkExpiry();

    /** Replaces the millisecond clock (juce::Time::getMillisecondCounter by default). */
    void setClock (Clock clock);

    static constexpr int distanceFromTarget = 10;
    static constexpr int arrowLength = 5;

protected:
    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics&, int width, int height) override;

private:
    void timerCallback() override { checkExpiry(); }

    const int fadeOutLength;
    juce::AttributedString text;
    juce::TextLayout layout;
    int timeout = 0;
    juce::uint32 expiryTime = 0;
    Clock clock;
    LookAndFeel lookAndFeel;
};
} // namespace Torvel
