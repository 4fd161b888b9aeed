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

} // namespace Torvel::StandIn
