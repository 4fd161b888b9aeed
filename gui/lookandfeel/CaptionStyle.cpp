// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/lookandfeel/CaptionStyle.h"

#include "gui/common/EditorConstants.h"

namespace Torvel::CaptionStyle
{
namespace
{
    // Subtracted from the height to leave the spare height b that the bar and the text share.
    constexpr int reservedHeight = 16; // text top plus room under the bar
    constexpr float inactiveDarkening = 1.0f;

    // Components shorter than 16 px get b = 0, so the bar and the text both collapse to zero
    // height.
    int spareHeight (juce::Rectangle<int> bounds)
    {
        return juce::jmax (0, bounds.getHeight() - reservedHeight);
    }
} // namespace

// At 20 px high, b = 4 and t = 2, so a 2-px bar sits at y 10. An inset over half the width clamps
// the width to 0.
juce::Rectangle<float> barArea (juce::Rectangle<int> bounds, int inset)
{
    const int b = spareHeight (bounds);
    const int t = juce::jmin (b, barMaximumHeight);
    return { (float) (bounds.getX() + inset), (float) (bounds.getY() + textTop + b - t),
             (float) juce::jmax (0, bounds.getWidth() - 2 * inset), (float) t };
}

juce::Rectangle<int> textArea (juce::Rectangle<int> bounds)
{
    const int b = spareHeight (bounds);
    const int t = juce::jmin (b, barMaximumHeight);
    const int above = b - t;
    // The text gets what lies above the bar, less another bar height as a gap; at 20 px that is 2
    // − 2 = 0, so no text shows.
    return { bounds.getX(), bounds.getY() + textTop, juce::jmax (0, bounds.getWidth()),
             above - juce::jmin (above, barMaximumHeight) };
}

juce::Colour barColour (bool active)
{
    using namespace shared::editor;
    return active ? themeAccent.colour() : themeGrey.colour().darker (inactiveDarkening);
}

void drawBar (juce::Graphics& g, juce::Rectangle<int> bounds, bool active, int inset)
{
    g.setColour (barColour (active));
    g.fillRoundedRectangle (barArea (bounds, inset), barCornerSize);
}

void drawText (juce::Graphics& g, juce::Rectangle<int> bounds, const juce::String& text)
{
    g.drawText (text, textArea (bounds), juce::Justification::centred, true);
}
} // namespace Torvel::CaptionStyle
