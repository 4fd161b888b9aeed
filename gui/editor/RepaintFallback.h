// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Keeps the plug-in's windows repainting where the display reports no vertical blank.

    On Windows, JUCE holds every repaint of a window until the display's next vertical blank.
    Where the system gives none (a remote desktop session, a virtual machine without a display
    adapter, Wine on a virtual display), a window would never change again after its first
    paint: a picture decoded a moment later, a knob being turned. This watches the blanks of
    one window; once two ticks of its own timer in a row find that none came, it has every
    window of ours paint what is pending, at each tick until blanks come again. Where blanks
    arrive it does nothing. */
class RepaintFallback : private juce::Timer
{
public:
    explicit RepaintFallback (juce::Component& watchedWindow);

    /** How many ticks found no blank and flushed the pending repaints. */
    int getFlushCount() const noexcept { return flushCount; }

    static constexpr int ticksPerSecond = 30;
    static constexpr int quietTicksBeforeFlushing = 2;

private:
    void timerCallback() override;

    juce::Component& window;
    juce::VBlankAttachment blanks;
    bool blankSinceLastTick = false;
    int ticksWithoutBlank = 0;
    int flushCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RepaintFallback)
};
