// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor/SharedLookAndFeel.h"

namespace Torvel
{
SharedLookAndFeel::SharedLookAndFeel()
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
}

SharedLookAndFeel::~SharedLookAndFeel()
{
    // Resets the default only if it is still this one, leaving in place any look-and-feel set
    // since.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
} // namespace Torvel
