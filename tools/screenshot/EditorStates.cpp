// SPDX-License-Identifier: GPL-3.0-or-later
// Editor-states screenshot tool: the plug-in's editor on its own processor, in this process, in
// a real window on the X display (under Xvfb in the scripts), put into states that a host
// cannot set from outside and captured whole, as the X server shows them:
//   editor-<size>-impulse-unloaded.png   nothing loaded (the list invites a click);
//   editor-<size>-impulse-loaded.png     a generated impulse chosen, its folder listed;
//   editor-<size>-impulse-not-loaded.png the project's impulse file gone: the name marked
//                                        "(not loaded)", the reason's tooltip under the pointer;
//   editor-<size>-dialog-too-long.png    the message for an impulse path too long, over the editor;
//   editor-<size>-dialog-format.png      the message for a file that is no WAV file;
//   editor-<size>-impulse-hover-after-message.png  that message closed with the pointer away
//                                        from the list, which had it before: no invitation left;
//   editor-<size>-arrows-after-refusal.png  Prev onto a refused file: the list names the file
//                                        before it again, its arrows drawn for it;
//   editor-<size>-clip.png               a hot signal through the processor: CLIP lit;
//   editor-<size>-about.png              the About box, opened by a real click on the logo;
//   editor-<size>-cabinet-hidden-eye.png the cabinet section hidden by a real click on its eye,
//                                        and cabinet-eye-off-<size>.png, the eye's corner of it.
// With --for manual, the user manual's pictures instead (ManualPictures.h), at the largest size.
// The editor is the class the plug-in's formats wrap; the hosted VST3's shots are the
// screenshot tool's.
#include "gui/about/AboutDialogWindow.h"
#include "gui/editor/DrivemodellerCellaroAudioProcessorEditor.h"
#include "plugin/PluginProcessor.h"
#include "resources/FactoryPresets.h"
#include "tools/desktop/MessagePump.h"
#include "tools/desktop/ScreenCapture.h"
#include "tools/desktop/TinyWav.h"
#include "tools/desktop/WindowSettle.h"
#include "tools/desktop/XErrorLog.h"
#include "tools/desktop/XInput.h"
#include "tools/screenshot/ImpulseFolder.h"
#include "tools/screenshot/ManualPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>

namespace
{
namespace xinput = desktop::xinput;

int fail (const juce::String& message)
{
    std::cerr << "editor-screenshot: " << message << std::endl;
    return 1;
}

using desktop::screenArea;
using desktop::writePng;
using desktop::xinput::parkPointer;

/** Keeps audio going through the processor while the editor is open, as a host does: a
    220 Hz sine at the given peak level (0 for silence). */
class Feeder : private juce::Timer
{
public:
    explicit Feeder (juce::AudioProcessor& p)
        : processor (p)
    {
        startTimer (5);
    }
    ~Feeder() override { stopTimer(); }

    float level = 0.0f;
    /** The output's peak in the last block. */
    float peak = 0.0f;

private:
    void timerCallback() override
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++sample)
        {
            const auto v =
                level * (float) std::sin (juce::MathConstants<double>::twoPi * 220.0 * sample / 48000.0);
            buffer.setSample (0, i, v);
            buffer.setSample (1, i, v);
        }
        processor.processBlock (buffer, midi);
        peak = buffer.getMagnitude (0, buffer.getNumSamples());
    }

    juce::AudioProcessor& processor;
    juce::AudioBuffer<float> buffer{ 2, 256 };
    juce::MidiBuffer midi;
    long sample = 0;
};

int captureStates (int size, const juce::File& outDir)
{
    DrivemodellerCellaroAudioProcessor processor;
    processor.setPlayConfigDetails (2, 2, 48000.0, 256);
    processor.prepareToPlay (48000.0, 256);
    ImpulseFolder impulses;
    Feeder feeder (processor);

    // As the plug-in makes it: with the built-in factory presets for its preset box.
    DrivemodellerCellaroAudioProcessorEditor editor (processor, processor, &FactoryPresets::builtInSet());
    editor.setWindowSize (size);
    juce::DocumentWindow window ("Drivemodeller Cellaro", juce::Colours::black, 0, true);
    window.setUsingNativeTitleBar (true);
    window.setContentNonOwned (&editor, true);
    window.setTopLeftPosition (20, 20);
    parkPointer();
    if (!desktop::showAndSettle (window, editor))
        return fail ("the editor window did not appear at " + juce::String (size));

    const auto prefix = "editor-" + juce::String (size) + "-";
    const auto shoot = [&] (const juce::String& state)
    {
        desktop::runFor (400);
        const auto file = outDir.getChildFile (prefix + state + ".png");
        const bool written = writePng (desktop::captureScreen (screenArea (editor)), file);
        std::cout << state << " at " << size << " -> " << file.getFullPathName() << "\n";
        return written;
    };
    auto& list = editor.getImpulseList();
    auto& bar = editor.getBottomBar();

    if (!shoot ("impulse-unloaded"))
        return fail ("cannot capture the editor");

    // The messages, each shot over the editor and closed with Return, the pointer in the box.
    const auto bad = impulses.folder.getParentDirectory().getChildFile ("Lo-Fi.wav");
    bad.replaceWithText ("RIFF, but not a WAV file");
    const auto showMessage = [&] (const juce::String& path, const juce::String& state)
    {
        editor.loadImpulseResponseFile (path);
        juce::Component::SafePointer<juce::Component> box;
        if (!desktop::runUntil (
                [&]
                {
                    box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                    return box != nullptr && box->isShowing();
                }))
            return false;
        if (state.isNotEmpty())
            shoot (state);
        xinput::moveTo (xinput::screenPoint (*box, { 20, 20 }));
        desktop::runFor (200);
        xinput::pressKeys ("Return");
        return desktop::runUntil ([&] { return box == nullptr || !box->isShowing(); });
    };
    if (!showMessage ("/" + juce::String::repeatedString ("long folder name/", 16) + "IR.wav",
                      "dialog-too-long")
        || !showMessage (bad.getFullPathName(), "dialog-format"))
        return fail ("a message did not come or go");
    // The pointer rests on the empty list (it invites a click) while a refusal comes up.
    xinput::moveTo (xinput::screenCentre (list.getComboBox()));
    desktop::runUntil (
        [&] { return list.getComboBox().getTextWhenNothingSelected() == "Load Impulse Response"; });
    if (!showMessage (bad.getFullPathName(), {}))
        return fail ("the format message did not come or go");
    parkPointer();
    shoot ("impulse-hover-after-message");

    const auto chosen = impulses.folder.getChildFile ("Studio Cab.wav");
    editor.loadImpulseResponseFile (chosen.getFullPathName());
    if (!desktop::runUntil (
            [&] { return list.isImpulseLoaded() && list.getComboBox().getText() == "Studio Cab"; }))
        return fail ("the impulse did not load");
    shoot ("impulse-loaded");

    {
        // A folder whose first file is refused: Prev from the second steps onto it.
        const auto steps = impulses.folder.getSiblingFile ("Steps");
        steps.createDirectory();
        steps.getChildFile ("1 Lo-Fi.wav").replaceWithText ("RIFF, but not a WAV file");
        for (auto name : { "2 Room.wav", "3 Hall.wav" })
            steps.getChildFile (name).replaceWithData (desktop::tinyWav().getData(),
                                                       desktop::tinyWav().getSize());
        editor.loadImpulseResponseFile (steps.getChildFile ("2 Room.wav").getFullPathName());
        desktop::runUntil ([&] { return list.getComboBox().getText() == "2 Room"; });
        list.getArrow (0).triggerClick();
        juce::Component::SafePointer<juce::Component> box;
        if (desktop::runUntil (
                [&]
                {
                    box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
                    return box != nullptr && box->isShowing();
                }))
            box->exitModalState (0);
        desktop::runUntil ([&] { return box == nullptr || !box->isShowing(); });
        parkPointer();
        shoot ("arrows-after-refusal");
        std::cout << "  after the refusal: \"" << list.getComboBox().getText() << "\", Prev "
                  << (list.getArrow (0).isEnabled() ? "enabled" : "disabled") << ", Next "
                  << (list.getArrow (1).isEnabled() ? "enabled" : "disabled") << "\n";
        editor.loadImpulseResponseFile (chosen.getFullPathName());
        desktop::runUntil ([&] { return list.getComboBox().getText() == "Studio Cab"; });
        steps.deleteRecursively();
    }

    // Driven hard, turned up, with nothing to catch the peaks.
    const int hot[] = { HostIndex::inputVolume, HostIndex::ampGain, HostIndex::ampMaster,
                        HostIndex::outputVolume };
    std::array<float, 4> before{};
    for (size_t i = 0; i < before.size(); ++i)
    {
        before[i] = processor.getParameterValue (hot[i]);
        processor.setParameterValue (hot[i], 1.0f);
    }
    const float limiter = processor.getParameterValue (HostIndex::limiterOn);
    processor.setParameterValue (HostIndex::limiterOn, 0.0f);
    feeder.level = 1.0f;
    // The bar reads the clip light at the editor's full refresh.
    desktop::runUntil ([&] { return processor.getClipIndicator() >= 1.0f; });
    ChangeFlags::raise (processor.getChangeFlags().refreshAll);
    if (!desktop::runUntil ([&] { return bar.getOutLabel().clipping; }))
        return fail ("the output did not clip (the processor's clip light: "
                     + juce::String (processor.getClipIndicator())
                     + ", the output's peak: " + juce::String (feeder.peak) + ")");
    shoot ("clip");
    feeder.level = 0.0f;
    for (size_t i = 0; i < before.size(); ++i)
        processor.setParameterValue (hot[i], before[i]);
    processor.setParameterValue (HostIndex::limiterOn, limiter);
    desktop::runUntil ([&] { return processor.getClipIndicator() == 0.0f; });
    ChangeFlags::raise (processor.getChangeFlags().refreshAll);
    desktop::runUntil ([&] { return !bar.getOutLabel().clipping; });

    xinput::click (xinput::screenCentre (bar.getLogoButton()));
    juce::Component::SafePointer<juce::Component> about;
    if (!desktop::runUntil (
            [&]
            {
                about = dynamic_cast<Torvel::About::DialogWindow*> (
                    juce::Component::getCurrentlyModalComponent());
                return about != nullptr && about->isShowing();
            }))
        return fail ("the logo opened no About box");
    parkPointer();
    desktop::runFor (1800); // the logo's opening and a little of the credits' scroll
    shoot ("about");
    if (about != nullptr)
        xinput::click (xinput::screenCentre (*about));
    if (!desktop::runUntil ([&] { return about == nullptr || !about->isShowing(); }))
        return fail ("the About box did not close on a click");

    auto* cabinet = editor.findChildWithID ("CABINET");
    auto* section = dynamic_cast<Torvel::Panel::Cabinet*> (cabinet);
    if (section == nullptr)
        return fail ("no cabinet section");
    auto& eye = section->getButton (0);
    if (eye.getToggleState())
        xinput::click (xinput::screenCentre (eye));
    desktop::runUntil ([&] { return !eye.getToggleState(); });
    parkPointer();
    desktop::runFor (800); // the content's fade-out
    shoot ("cabinet-hidden-eye");
    const auto eyeArea = screenArea (eye).expanded (juce::roundToInt (24.0f * (float) size / 650.0f));
    writePng (desktop::captureScreen (eyeArea),
              outDir.getChildFile ("cabinet-eye-off-" + juce::String (size) + ".png"));
    xinput::click (xinput::screenCentre (eye));
    desktop::runUntil ([&] { return eye.getToggleState(); });

    // The project reopened where its impulse file is gone.
    juce::MemoryBlock project;
    processor.getStateInformation (project);
    chosen.deleteFile();
    processor.setStateInformation (project.getData(), (int) project.getSize());
    if (!desktop::runUntil ([&] { return list.getComboBox().getText() == "Studio Cab (not loaded)"; }))
        return fail ("the gone file is not marked: " + list.getComboBox().getText());
    xinput::moveTo (xinput::screenCentre (list.getComboBox()));
    desktop::runUntil (
        [&]
        {
            for (auto* child : editor.getChildren())
                if (dynamic_cast<juce::TooltipWindow*> (child) != nullptr && child->isVisible())
                    return true;
            return false;
        });
    shoot ("impulse-not-loaded");
    parkPointer();
    bad.deleteFile();
    window.clearContentComponent();
    desktop::runFor (100);
    return 0;
}

int run (const juce::StringArray& args)
{
    juce::String outPath;
    juce::Array<int> sizes{ 650, 1300 };
    bool manual = false;
    for (int i = 0; i + 1 < args.size(); i += 2)
    {
        if (args[i] == "--out")
            outPath = args[i + 1];
        else if (args[i] == "--sizes")
        {
            sizes.clear();
            for (const auto& s : juce::StringArray::fromTokens (args[i + 1], ",", ""))
                if (s.containsOnly ("0123456789") && s.getIntValue() >= 650 && s.getIntValue() <= 1300)
                    sizes.add (s.getIntValue());
                else
                    return fail ("sizes are whole numbers of pixels from 650 to 1300, not " + s), 2;
        }
        else if (args[i] == "--for" && (args[i + 1] == "states" || args[i + 1] == "manual"))
            manual = args[i + 1] == "manual";
        else
            return fail ("unknown option " + args[i]), 2;
    }
    if (outPath.isEmpty() || args.size() % 2 != 0)
        return fail ("usage: editor-screenshot [--sizes 650,1300] [--for states|manual] --out DIR"), 2;
    if (!desktop::hasDisplay())
        return fail ("no X display: run it through scripts/with-desktop");
    const auto outDir = juce::File::getCurrentWorkingDirectory().getChildFile (outPath);
    if (!outDir.createDirectory())
        return fail ("cannot create " + outDir.getFullPathName());
    if (manual)
    {
        std::sort (sizes.begin(), sizes.end());
        return ManualPictures::capture (sizes.getLast(), outDir);
    }
    for (int size : sizes)
        if (const int status = captureStates (size, outDir); status != 0)
            return status;
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    desktop::XErrorLog::install();
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);
    return run (args);
}
