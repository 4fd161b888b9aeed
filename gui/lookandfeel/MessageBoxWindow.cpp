// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/lookandfeel/MessageBoxWindow.h"

#include <cmath>

namespace Torvel
{
namespace
{
    /** JUCE's tight layout: the title's row above the text, the gaps around the buttons, and
        the move of the buttons into the margin (most of the extra height above them). */
    constexpr int textTop = 16 + 24, buttonGap = 20, buttonDrop = 40, narrowest = 350;
    /** The space between buttons side by side. */
    constexpr int buttonSpacing = 16;
} // namespace

MessageBoxWindow::MessageBoxWindow (const juce::String& title, const juce::String& message,
                                    juce::MessageBoxIconType icon, juce::Component* associatedComponent)
    : juce::AlertWindow (title, message, icon, associatedComponent)
    , associated (associatedComponent)
    , messageText (message)
{
}

void MessageBoxWindow::lookAndFeelChanged()
{
    juce::AlertWindow::lookAndFeelChanged();
    layOut();
    laidOut = getLocalBounds();
}

void MessageBoxWindow::layOut()
{
    // Text boxes, lists and progress bars stay where JUCE puts them: only grown by the margin.
    ownLayout = !containsAnyExtraComponents();
    if (!ownLayout)
    {
        setBounds (getBounds().withSizeKeepingCentre (getWidth() + margin, getHeight() + margin));
        for (auto* child : getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child))
                button->setBounds (button->getBounds() + juce::Point<int> (margin / 2, buttonDrop));
        return;
    }

    auto& lf = getLookAndFeel();
    const auto messageFont = lf.getAlertWindowMessageFont();
    titleFont = lf.getAlertWindowTitleFont();
    const int iconSpace = getAlertType() == juce::MessageBoxIconType::NoIcon ? 0 : iconWidth;
    const int around = iconSpace + 4 * edgeGap + margin;

    // As wide as JUCE made it, wider for the title, but no wider than the window it belongs to
    // (never narrower than JUCE's narrowest box, though), or, for a box of its own, than JUCE
    // lets any box be.
    const int screenWidth = getParentWidth();
    const int widest = associated != nullptr
                           ? juce::jmax (narrowest + margin, juce::jmin (associated->getWidth(), screenWidth))
                           : juce::jmax (getWidth() + margin, (int) ((float) screenWidth * 0.7f));
    const int roomForText = juce::jmax (1, widest - around);
    const auto title = getName();
    // A pixel's slack: the layout must not break a line that measures exactly its width.
    auto titleWidth = (int) std::ceil (titleFont.getStringWidthFloat (title)) + 1;
    if (titleWidth > roomForText)
    {
        const float shrink = juce::jmax (minimumTitleScale, (float) roomForText / (float) titleWidth);
        titleFont = titleFont.withHeight (titleFont.getHeight() * shrink);
        titleWidth = juce::jmin (roomForText, (int) std::ceil (titleFont.getStringWidthFloat (title)) + 1);
    }
    textWidth = juce::jmin (roomForText, juce::jmax (getWidth() - iconSpace - 4 * edgeGap, titleWidth));

    juce::AttributedString text;
    text.append (title, titleFont);
    if (messageText.isNotEmpty())
        text.append ("\n\n" + messageText, messageFont);
    text.setColour (findColour (textColourId));
    text.setJustification (iconSpace > 0 ? juce::Justification::topLeft : juce::Justification::centredTop);
    textLayout.createLayout (text, (float) textWidth);

    int tightHeight = textTop + (int) textLayout.getHeight();
    int buttonsWidth = -buttonSpacing;
    juce::Array<juce::TextButton*> buttons;
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
        {
            buttons.add (button);
            buttonsWidth += button->getWidth() + buttonSpacing;
        }
    if (!buttons.isEmpty())
        tightHeight += buttonGap + buttons.getFirst()->getHeight();
    tightHeight = juce::jmin (getParentHeight() - 50, tightHeight);

    const int width = juce::jmax (textWidth + around, buttonsWidth + 40 + margin);
    setBounds (getBounds().withSizeKeepingCentre (width, tightHeight + margin));

    // The buttons side by side, centred, where JUCE's tight layout puts them moved into the margin.
    int x = (width - buttonsWidth) / 2;
    for (auto* button : buttons)
    {
        button->setTopLeftPosition (x,
                                    (int) ((float) tightHeight * 0.95f) - button->getHeight() + buttonDrop);
        x += button->getWidth() + buttonSpacing;
    }
}

void MessageBoxWindow::paint (juce::Graphics& g)
{
    if (!ownLayout)
    {
        juce::AlertWindow::paint (g);
        return;
    }
    getLookAndFeel().drawAlertBox (g, *this, getLocalBounds().reduced (edgeGap), textLayout);
}

int MessageBoxWindow::getTitleLineCount() const
{
    if (!ownLayout)
        return 0;
    const int titleLength = getName().length();
    int lines = 0;
    for (int i = 0; i < textLayout.getNumLines(); ++i)
        if (textLayout.getLine (i).stringRange.getStart() < titleLength)
            ++lines;
    return lines;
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
