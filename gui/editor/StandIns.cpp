/*
 * Shows the current preset's name in a box: showPreset keeps the path's file name without its
 * extension, or "Default" for an empty path, and paint draws it centred over a band.
 */
#include "gui/editor/StandIns.h"

#include "gui/common/EditorConstants.h"

namespace Torvel::StandIn
{
PresetBox::PresetBox() = default;

void PresetBox::showPreset (const juce::String& presetPath)
{
    // For example, "/x/Warm.preset" shows "Warm".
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
