#pragma once

#include "gui/lookandfeel/LookAndFeel.h"

#include <functional>

// A placeholder of the right size for the part of the window that is still being built: the
// preset box. It offers the calls the top bar makes, so the real one replaces it in place.
namespace Torvel::StandIn
{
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
