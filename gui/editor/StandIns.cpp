#include "gui/editor/StandIns.h"

#include "gui/common/EditorConstants.h"

namespace Torvel::StandIn
{
Panel::Panel (const juce::String& captionText)
    : caption (captionText)
{
    setInterceptsMouseClicks (false, false);
}

void Panel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (shared::editor::themeBlackLift).withAlpha (0.85f));
    g.fillRect (getLocalBounds());
    g.setColour (shared::editor::textGrey.colour().withAlpha (0.5f));
    g.drawRect (getLocalBounds());
    g.setFont (Torvel::LookAndFeel::getDefaultFont());
    g.drawText (caption, getLocalBounds(), juce::Justification::centred, true);
}

PresetBox::PresetBox() = default;

void PresetBox::showPreset (const juce::String& presetPath)
{
    shown = presetPath.isEmpty()
                ? juce::String ("Default")
                : juce::File::createFileWithoutCheckingPath (presetPath).getFileNameWithoutExtension();
    repaint();
}

void PresetBox::paint (juce::Graphics& g)
{
    g.setColour (shared::editor::themeBlackLift);
    g.fillRect (getLocalBounds().reduced (0, 3));
    g.setColour (shared::editor::themeWhite);
    g.setFont (Torvel::LookAndFeel::getDefaultFont());
    g.drawText (shown, getLocalBounds(), juce::Justification::centred, true);
}

Toggle::Toggle()
{
    button.setClickingTogglesState (true);
    button.setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (button);
}

Toggle::~Toggle()
{
    button.setLookAndFeel (nullptr);
}

void Toggle::resized()
{
    button.setBounds (getLocalBounds());
}

void Toggle::LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& b, bool, bool)
{
    // The caption over a short bar: accent while on, dark grey while off.
    const int h = b.getHeight(), w = b.getWidth();
    const int bar = juce::jmax (0, h - 16), thickness = juce::jmin (bar, 2);
    g.setColour (b.getToggleState() ? shared::editor::themeAccent.colour()
                                    : shared::editor::themeGrey.colour().darker (1.0f));
    g.fillRoundedRectangle (juce::Rectangle<int> (0, 8 + bar - thickness, w, thickness).toFloat(), 0.1f);
    g.setColour (shared::editor::textGrey);
    g.setFont (getDefaultFont());
    g.drawFittedText (b.getButtonText(), 0, 8, w, (bar - thickness) - juce::jmin (bar - thickness, 2),
                      juce::Justification::centred, 1);
}

void showMessageBox (const juce::String& title, const juce::String& message, juce::Component* associated)
{
    juce::NativeMessageBox::showAsync (juce::MessageBoxOptions()
                                           .withIconType (juce::MessageBoxIconType::WarningIcon)
                                           .withTitle (title)
                                           .withMessage (message)
                                           .withButton ("OK")
                                           .withAssociatedComponent (associated),
                                       nullptr);
}
} // namespace Torvel::StandIn
