// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/ValueBubble.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Torvel
{
namespace
{
    // Room around the text inside the bubble, as JUCE's message bubble leaves it.
    constexpr float paddingX = 20.0f;
    constexpr float paddingY = 14.0f;
    // Longer text breaks into lines of roughly equal length that stay within this many pixels.
    constexpr int maxLineWidth = 256;
    // Period of the expiry check, so a fade may start up to this many milliseconds after the
    // time-out.
    constexpr int expiryCheckMs = 77;
} // namespace

ValueBubble::ValueBubble (int fadeOutMs)
    : fadeOutLength (fadeOutMs)
    , clock ([] { return juce::Time::getMillisecondCounter(); })
{
    // The member look and feel is removed again in the destructor, before the member itself is
    // destroyed.
    setLookAndFeel (&lookAndFeel);
    setAllowedPlacement (juce::BubbleComponent::below);
    // The bubble takes no clicks, so controls under it in the editor stay usable.
    setInterceptsMouseClicks (false, false);
}

ValueBubble::~ValueBubble()
{
    // Any running fade is stopped so the animator keeps no pointer to this component after it is
    // gone.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    setLookAndFeel (nullptr);
}

void ValueBubble::showFor (juce::Component& control, const juce::AttributedString& newText, int timeoutMs)
{
    auto* editor = control.findParentComponentOfClass<juce::AudioProcessorEditor>();
    if (editor == nullptr)
        return;

    // A fade still running from an earlier showing must not hide this one when it ends.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);

    text = newText;
    // The layout is built before setPosition, which sizes the bubble through getContentSize.
    layout.createLayoutWithBalancedLineLengths (text, (float) maxLineWidth);
    // The bubble joins the editor only on its first showing there; later showings keep it as it is
    // and bring it to the front.
    if (getParentComponent() != editor)
        editor->addChildComponent (this);
    toFront (false);
    setPosition (&control, distanceFromTarget, arrowLength);

    timeout = juce::jmax (0, timeoutMs);
    // An expiry time of 0 means no expiry; shown at 1000 ms with a 500 ms time-out, the bubble
    // expires after 1500.
    expiryTime = timeout > 0 ? clock() + (juce::uint32) timeout : 0;
    // Full opacity again, since an earlier fade may have left the bubble faded.
    setAlpha (1.0f);
    setVisible (true);
    startTimer (expiryCheckMs);
    repaint();
}

void ValueBubble::hide()
{
    stopTimer();
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
    setVisible (false);
}

void ValueBubble::checkExpiry()
{
    // With expiry at 1500, a clock reading of 1500 still waits and 1501 starts the fade.
    if (expiryTime == 0 || clock() <= expiryTime)
        return;
    // Clearing the time first means this showing starts its fade only once.
    expiryTime = 0;
    stopTimer();
    juce::Desktop::getInstance().getAnimator().fadeOut (this, fadeOutLength);
}

void ValueBubble::setClock (Clock newClock)
{
    // An empty clock brings back the default millisecond counter instead of leaving nothing to
    // call.
    clock = newClock != nullptr ? std::move (newClock) : [] { return juce::Time::getMillisecondCounter(); };
}

void ValueBubble::getContentSize (int& width, int& height)
{
    // Text laid out 100 × 16 gives a content size of 120 × 30.
    width = (int) (paddingX + layout.getWidth());
    height = (int) (paddingY + layout.getHeight());
}

void ValueBubble::paintContent (juce::Graphics& g, int width, int height)
{
    // The text sits inside half the padding on every side, matching the size given by
    // getContentSize.
    layout.draw (g,
                 { paddingX / 2.0f, paddingY / 2.0f, (float) width - paddingX, (float) height - paddingY });
}
} // namespace Torvel
