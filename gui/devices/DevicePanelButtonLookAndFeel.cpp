// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devices/DevicePanelButtonLookAndFeel.h"

#include "gui/common/EditorConstants.h"

namespace Torvel
{
namespace
{
    // Corner radius of the plate, used both for the fully rounded plate and for the outline whose
    // joined corners are squared off.
    constexpr float plateCornerSize = 4.0f;
    // The constructor makes the theme grey at this alpha the default plate colour; a button given
    // its own buttonColourId keeps that colour instead.
    constexpr float plateAlpha = 0.2f;

    /** The plate's colour before the pointer is considered: keyboard focus saturates it, a
        disabled button fades, pressing and highlighting push it away from its own shade. */
    juce::Colour plateColour (const juce::Button& button, juce::Colour base, bool highlighted, bool down)
    {
        // Passing true to hasKeyboardFocus also counts focus held by one of the button's children.
        const float saturation = button.hasKeyboardFocus (true) ? 1.3f : 0.9f;
        const float alpha = button.isEnabled() ? 1.0f : 0.5f;
        const auto shade = base.withMultipliedSaturation (saturation).withMultipliedAlpha (alpha);

        // Pressing takes precedence over highlighting; contrasting moves the shade toward black or
        // white, by 0.2 when down and by 0.05 when only highlighted.
        if (down)
            return shade.contrasting (0.2f);
        return highlighted ? shade.contrasting (0.05f) : shade;
    }
} // namespace

DevicePanelButtonLookAndFeel::DevicePanelButtonLookAndFeel()
{
    setColour (juce::TextButton::buttonColourId, shared::editor::themeGrey.colour().withAlpha (plateAlpha));
}

juce::Font DevicePanelButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return getDefaultFont();
}

void DevicePanelButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button,
                                                         const juce::Colour& backgroundColour,
                                                         bool highlighted, bool down)
{
    auto fill = plateColour (button, backgroundColour, highlighted, down);
    // Passing false to isMouseOver counts only the button itself, not its children; this
    // brightening is applied on top of any highlight or press shading.
    if (button.isMouseOver (false))
        fill = fill.brighter (0.4f);
    g.setColour (fill);

    // Shrinks the plate by half a pixel on every side of the button's local bounds before filling.
    const auto plate = button.getLocalBounds().toFloat().reduced (0.5f);
    const bool joinedLeft = button.isConnectedOnLeft();
    const bool joinedRight = button.isConnectedOnRight();
    const bool joinedTop = button.isConnectedOnTop();
    const bool joinedBottom = button.isConnectedOnBottom();

    // A button joined to nothing gets the plain rounded rectangle and skips building a path.
    if (!(joinedLeft || joinedRight || joinedTop || joinedBottom))
    {
        g.fillRoundedRectangle (plate, plateCornerSize);
        return;
    }

    // A corner stays round only where neither of its edges meets a neighbour.
    juce::Path outline;
    // Example: a button joined only on its right squares its top-right and bottom-right corners
    // and keeps both left corners round.
    outline.addRoundedRectangle (plate.getX(), plate.getY(), plate.getWidth(), plate.getHeight(),
                                 plateCornerSize, plateCornerSize, !joinedLeft && !joinedTop,
                                 !joinedTop && !joinedRight, !joinedLeft && !joinedBottom,
                                 !joinedRight && !joinedBottom);
    g.fillPath (outline);
}
} // namespace Torvel
