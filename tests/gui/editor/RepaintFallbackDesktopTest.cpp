// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/RepaintFallback.h"
#include "tests/gui/GuiTestSupport.h"
#include "tools/desktop/MessagePump.h"

#include <gtest/gtest.h>

// Where the display gives vertical blanks (here, and on almost every desktop), the fallback
// leaves the repaints to them. Where it gives none, the Windows check under Wine shows the
// fallback at work: the microphone pictures arrive and a dragged knob turns.
TEST (RepaintFallbackDesktop, StandsAsideWhileTheDisplayGivesBlanks)
{
    REQUIRE_DESKTOP();
    juce::Component content;
    content.setSize (200, 120);
    guitest::DesktopWindow window (content);
    ASSERT_TRUE (window.isSettled());

    RepaintFallback fallback (content);
    int blanks = 0;
    juce::VBlankAttachment counter (&content, [&] { ++blanks; });
    desktop::runFor (600);
    EXPECT_GT (blanks, 0);
    EXPECT_EQ (fallback.getFlushCount(), 0);
}
