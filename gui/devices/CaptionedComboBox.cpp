// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/CaptionedComboBox.h"

namespace Torvel
{
CaptionedComboBox::CaptionedComboBox (const juce::String& captionText, const juce::String& captionName)
    : caption (captionName, captionText)
{
    // true places the caption on the box's left, attached so it follows the box's moves.
    caption.attachToComponent (this, true);
}
} // namespace Torvel
