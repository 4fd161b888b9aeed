#include "gui/lookandfeel/MessageBoxWindow.h"

namespace Torvel
{
namespace
{
    /** What the V4 look adds to the tight layout: width and height, and the move of the buttons
        (centred across, most of the extra height above them). */
    constexpr int margin = 50;
    const juce::Point<int> buttonMove{ 25, 40 };
} // namespace

void MessageBoxWindow::lookAndFeelChanged()
{
    juce::AlertWindow::lookAndFeelChanged();
    setBounds (getBounds().withSizeKeepingCentre (getWidth() + margin, getHeight() + margin));
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            button->setBounds (button->getBounds() + buttonMove);
    laidOut = getLocalBounds();
}

void MessageBoxWindow::resized()
{
    juce::AlertWindow::resized();
    if (!laidOut.isEmpty() && getLocalBounds() != laidOut && restoresLeft > 0)
        triggerAsyncUpdate();
}

void MessageBoxWindow::handleAsyncUpdate()
{
    // Checked again: a layout since the resize may have made the size right.
    if (laidOut.isEmpty() || getLocalBounds() == laidOut || restoresLeft <= 0)
        return;
    --restoresLeft;
    setBounds (getBounds().withSizeKeepingCentre (laidOut.getWidth(), laidOut.getHeight()));
}
} // namespace Torvel
