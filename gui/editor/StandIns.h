#pragma once

#include "gui/lookandfeel/LookAndFeel.h"

#include <functional>

// Placeholders of the right size for the parts of the window that are still being built: the
// preset box, the cabinet section and the bottom bar. Each
// offers the calls the editor and the top bar make, so the real one replaces it in place.
namespace Torvel::StandIn
{
/** A dark box with a caption, standing where a panel will be. */
class Panel : public juce::Component
{
public:
    explicit Panel (const juce::String& caption);
    void paint (juce::Graphics&) override;
    void refreshFromProcessor() {}

private:
    juce::String caption;
};

/** The preset box: shows the current preset's name. */
class PresetBox : public juce::Component
{
public:
    PresetBox();
    void showPreset (const juce::String& presetPath);
    void updateModifiedMark() {}
    juce::String getShownText() const { return shown; }
    void paint (juce::Graphics&) override;

private:
    juce::String shown;
};

} // namespace Torvel::StandIn
