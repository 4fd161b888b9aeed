#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The two warnings of the impulse-response loader, shown asynchronously in the system's
// message box (one "OK" button, warning icon). The box keeps only a weak reference to the
// component it is shown for, so it may outlive the editor.
namespace Torvel
{
inline constexpr const char* impulsePathTooLongTitle = "Impulse Response file name or location is too long";
inline constexpr const char* impulsePathTooLongText =
    "Please choose another location with shorter name or location.";
inline constexpr const char* impulseFormatTitle = "Impulse Response file format not recognised";
inline constexpr const char* impulseFormatText = "Please choose another file.";

void showImpulsePathTooLongMessage (juce::Component* associatedComponent);
void showImpulseFormatMessage (juce::Component* associatedComponent);
} // namespace Torvel
