// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The editor's messages and its one question, shown in the system's message box without
// blocking (the timer and the audio go on). Message thread only.
//
// When a component is given, the box is centred on the window the component is in (the
// plug-in's editor) and every callback holds a safe pointer to the component: if the component is gone by the
// time the box closes, the callback does nothing. So a box may safely outlive the editor that opened it.
namespace Torvel::Dialogs
{
inline constexpr int wrapWidthChars = 60;

/** A box with the title, the icon and the message, and one button "OK". The callback, if any,
    runs when the box is closed (the result is the box's own and means nothing more). */
void showMessageBox (const juce::String& title, const juce::String& message, juce::Component* component,
                     std::function<void (int)> callback,
                     juce::MessageBoxIconType icon = juce::MessageBoxIconType::WarningIcon);

/** A question with the buttons "YES" then "NO". The callback learns whether "YES" was chosen:
    true for "YES" alone; "NO", Escape or any other way of closing the box give false. The
    platforms number the native box's buttons differently; the answer hides that. */
void showYesNoBox (const juce::String& title, const juce::String& message, juce::Component* component,
                   std::function<void (bool yes)> callback);

/** What a yes/no box's raw result means on this platform: true only for "YES". */
bool isYesResult (int nativeResult) noexcept;

// The messages.

/** A preset made by a newer version of the product was read. */
void showNewerPresetMessage (const juce::String& presetFileName, std::function<void (int)> callback = {});
/** Before "Save Preset" writes over the current preset file: save runs on "YES" alone. */
void confirmPresetOverwrite (const juce::String& presetName, juce::Component* component,
                             std::function<void()> save);
/** "User Manual" was chosen and the manual file does not exist. */
void showManualNotFoundMessage (juce::Component* component);
/** A chosen impulse-response path is too long for the system to take. */
void showImpulsePathTooLongMessage (juce::Component* component);
/** A chosen impulse-response file is not a WAV file the loader reads. */
void showImpulseFormatMessage (juce::Component* component);

/** The text of the box that lists factory presets which could not be installed: at most
    maxListedFailures of them, every line wrapped (see wrapLines). */
juce::String factoryInstallFailureText (const juce::StringArray& failures);
inline constexpr int maxListedFailures = 5;

/** Breaks every line longer than maxChars, after a blank or a path separator where one lies in
    the line's second half, else hard: the system box sizes itself from its longest line and
    cuts off what does not fit, and a path has no blanks to break at. */
juce::String wrapLines (const juce::String& text, int maxChars = wrapWidthChars);

// The texts, for the callers' checks and the tests.
juce::String newerPresetText();
juce::String overwriteTitle (const juce::String& presetName);
inline constexpr const char* overwriteQuestion = "Are you sure you want to overwrite this preset?";
inline constexpr const char* yesButtonText = "YES";
inline constexpr const char* noButtonText = "NO";
inline constexpr const char* okButtonText = "OK";
inline constexpr const char* manualNotFoundText = "User Manual not found";
inline constexpr const char* impulsePathTooLongTitle = "Impulse Response file name or location is too long";
inline constexpr const char* impulsePathTooLongText =
    "Please choose another location with shorter name or location.";
inline constexpr const char* impulseFormatTitle = "Impulse Response file format not recognised";
inline constexpr const char* impulseFormatText = "Please choose another file.";
/** Where the newest version is downloaded, as the message writes it (host and path). */
inline constexpr const char* downloadPageAddress = "www.example.com/torvel/downloads";
} // namespace Torvel::Dialogs
