// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/common/ComboLayout.h"

namespace Torvel
{
void layoutComboWithButtons (juce::ComboBox& box, juce::Button& previous, juce::Button& next)
{
    auto* parent = box.getParentComponent();
    if (parent == nullptr)
        return;
    const auto area = parent->getLocalBounds();
    // Heights below zero are clamped, so a parent shorter than 6 pixels gives zero-height bounds.
    const int w = juce::jmax (0, area.getWidth());
    const int h = area.getHeight() - 2 * comboVerticalInset;
    box.setBounds (area.getX(), area.getY() + comboVerticalInset, w, juce::jmax (0, h));

    // With a 200-pixel parent, a = 194, room = 24 and x = 170, so the buttons sit at 170 and 182.
    // With 20 pixels, previous is 12 wide and next only 2.
    const int a = w - juce::jmin (w, comboArrowsRightMargin);
    int room = juce::jmin (a, 2 * comboArrowWidth);
    int x = area.getX() + a - room;
    for (auto* button : { &previous, &next })
    {
        const int width = juce::jmin (comboArrowWidth, room);
        button->setBounds (x, area.getY() + comboVerticalInset, width, juce::jmax (0, h));
        x += width;
        room -= width;
    }
}
} // namespace Torvel
