// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/screenshot/PopupGallery.h"

#include "gui/common/EditorConstants.h"

namespace
{
const juce::Colour sheetColour (0xff0b0b0b);

// Where the toggles sit in their bars, in the editor's 650-unit design.
const juce::Rectangle<int> gateBounds (426, 0, 58, 30);
const juce::Rectangle<int> filterBounds (12, 0, 70, 30);
const juce::Rectangle<int> limiterBounds (84, 0, 78, 30);
} // namespace

void PopupGallery::Bar::paint (juce::Graphics& g)
{
    g.fillAll (shared::editor::panelBlack.colour());
}

// The values map seeds the parameters that both knob sets read and write through access(). It is
// declared before gateKnobs and filterKnobs, so it is built before their factories run.
PopupGallery::PopupGallery (float editorScale)
    : values{ { "gateThr", 0.42f },
              { "gateAtt", 0.1f },
              { "gateDec", 0.45f },
              { "outputHighpass", 0.24f },
              { "outputLowpass", 0.81f } }
    , gateKnobs (Torvel::Control::createGateKnobs (access()))
    , filterKnobs (Torvel::Control::createOutputFilterKnobs (access()))
{
    setLookAndFeel (&lookAndFeel);
    // The sheet takes the scaled size, so 650×260 at scale 1.5 becomes 975×390. The bars keep
    // design-unit bounds and get the scale as a transform instead.
    setSize (juce::roundToInt (designWidth * editorScale), juce::roundToInt (designHeight * editorScale));

    const auto scale = juce::AffineTransform::scale (editorScale);
    topBar.setBounds (0, 0, designWidth, barHeight);
    // In design units the bottom bar starts at y = 260 − 30 = 230.
    bottomBar.setBounds (0, designHeight - barHeight, designWidth, barHeight);
    for (auto* bar : { &topBar, &bottomBar })
    {
        bar->setTransform (scale);
        addAndMakeVisible (bar);
    }

    const struct
    {
        Torvel::Control::Toggle& toggle;
        Bar& bar;
        juce::Rectangle<int> bounds;
        const char* caption;
        bool on;
    } toggles[] = {
        { gate, topBar, gateBounds, shared::editor::gateCaption, true },
        { filter, bottomBar, filterBounds, shared::editor::filterCaption, true },
        { limiter, bottomBar, limiterBounds, shared::editor::limiterCaption, false },
    };
    for (const auto& t : toggles)
    {
        t.toggle.setBounds (t.bounds);
        t.toggle.getButton().setButtonText (t.caption);
        // dontSendNotification sets the initial on/off state without notifying the button's
        // listeners.
        t.toggle.getButton().setToggleState (t.on, juce::dontSendNotification);
        t.toggle.updateKnobsButton();
        t.bar.addAndMakeVisible (t.toggle);
    }
}

PopupGallery::~PopupGallery()
{
    // The look-and-feel member dies with this object, so the component must stop pointing at it
    // first.
    setLookAndFeel (nullptr);
}

Torvel::Control::ParameterAccess PopupGallery::access()
{
    // operator[] inserts a missing name with 0 and returns that 0 rather than failing.
    return { [this] (const juce::String& name) { return values[name]; },
             [this] (const juce::String& name, float value) { values[name] = value; } };
}

juce::String PopupGallery::getPopupName (Popup popup)
{
    // Every value other than gatePopup maps to "popup-filter".
    return popup == gatePopup ? "popup-gate" : "popup-filter";
}

// Like getPopupName, any non-gate value opens the filter toggle's knobs.
void PopupGallery::openPopup (Popup popup)
{
    (popup == gatePopup ? gate : filter).showKnobs();
}

void PopupGallery::paint (juce::Graphics& g)
{
    g.fillAll (sheetColour);
}
