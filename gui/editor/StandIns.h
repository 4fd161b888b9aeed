#pragma once

#include "gui/lookandfeel/LookAndFeel.h"

#include <functional>

// Placeholders of the right size for the parts of the window that are still being built: the
// preset box, the cabinet section, the bottom bar, the GATE toggle and the message boxes. Each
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

/** The GATE toggle: a captioned on/off button (its knob pop-up follows with the real one). */
class Toggle : public juce::Component
{
public:
    Toggle();
    ~Toggle() override;
    juce::TextButton& getButton() noexcept { return button; }
    void updateKnobsButton() {}
    void resized() override;

private:
    class LookAndFeel : public Torvel::LookAndFeel
    {
    public:
        void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    };
    LookAndFeel lookAndFeel;
    juce::TextButton button;
};

/** A warning box with one "OK" button, asynchronous. */
void showMessageBox (const juce::String& title, const juce::String& message, juce::Component* associated);
} // namespace Torvel::StandIn
