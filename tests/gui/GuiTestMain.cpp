// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PrivateHome.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// JUCE's message manager exists for the whole run, as it does inside a host. Tests that need
// a real desktop get it from scripts/with-desktop (see tests/CMakeLists.txt). Editors opened
// by the tests write presets and settings into a home of the run's own.
int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    const PrivateHome home;
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
