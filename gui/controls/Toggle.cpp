// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/controls/Toggle.h"

#include "gui/common/EditorConstants.h"
#include "gui/common/Typefaces.h"
#include "gui/controls/Knobs.h"
#include "gui/lookandfeel/CaptionStyle.h"

namespace Torvel::Control
{
juce::Font Toggle::LookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return juce::Font (shared::editor::semiBoldTypeface())
        .withHeight (fontHeight)
        .withExtraKerningFactor (fontKerning);
}

void Toggle::LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted,
                                          bool down)
{
    using namespace shared::editor;
    const auto bounds = button.getLocalBounds();
    CaptionStyle::drawBar (g, bounds, button.getToggleState(), barInset);

    g.setFont (getTextButtonFont (button, button.getHeight()));
    if (down)
        g.setColour (textGrey.colour().darker (pressedDarkening));
    else if (highlighted)
        g.setColour (themeWhite.colour());
    else
        g.setColour (textGrey.colour());
    CaptionStyle::drawText (g, bounds, button.getButtonText());
}

Toggle::Toggle (KnobSet* set)
    : knobSet (set)
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (button);

    if (knobSet != nullptr)
    {
        knobsButton = std::make_unique<Torvel::Button::Kebab>();
        knobsButton->onClick = [this] { showKnobs(); };
        addChildComponent (*knobsButton);
    }
}

Toggle::~Toggle()
{
    // The open box shows knobs of our set; close it with us. It is deleted later, by the
    // framework, so it must not point back here.
    if (callOut != nullptr)
        callOut->dismiss();
    button.setLookAndFeel (nullptr);
}

void Toggle::resized()
{
    button.setBounds (getLocalBounds());
    if (knobsButton != nullptr)
        knobsButton->setBounds (getLocalBounds().withWidth (kebabWidth).reduced (1));
}

void Toggle::updateKnobsButton()
{
    if (knobsButton != nullptr)
        knobsButton->setVisible (button.getToggleState());
}

namespace
{
    /** Where the box hangs: the outermost component below any window frame, so the editor in a
        plug-in's window and in the stand-alone application's alike (a frame wants no children
        but its content). */
    juce::Component* boxParentFor (juce::Component& c)
    {
        auto* parent = &c;
        while (auto* p = parent->getParentComponent())
        {
            if (dynamic_cast<juce::ResizableWindow*> (p) != nullptr)
                break;
            parent = p;
        }
        return parent;
    }
} // namespace

void Toggle::showKnobs()
{
    auto* bar = getParentComponent();
    // The box takes the keyboard focus as it opens, which only a component on the screen may.
    if (knobSet == nullptr || bar == nullptr || !bar->isShowing())
        return;
    auto* top = boxParentFor (*bar);
    if (callOut != nullptr)
        callOut->dismiss();

    auto row = std::make_unique<Knobs> (*knobSet);
    row->setBufferedToImage (true);
    row->setTransform (
        juce::AffineTransform::scale (juce::Component::getApproximateScaleFactorForComponent (bar)));

    // Point at the toggle as the editor shows it, from the top edge of its bar.
    auto area = top->getLocalArea (this, getLocalBounds());
    area.setY (top->getLocalArea (bar, bar->getLocalBounds()).getY());

    callOut = &juce::CallOutBox::launchAsynchronously (std::move (row), area, top);
}

void Toggle::dismissKnobs()
{
    if (callOut != nullptr)
        callOut->dismiss();
}
} // namespace Torvel::Control
