// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/ChangeFlags.h"
#include "plugin/ParameterIndex.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace juce
{
class AudioParameterChoice;
}

// The processor as the editor sees it: everything the editor and its panels read and write,
// and nothing of how the processor works inside. GUI code includes this header (and
// ParameterIndex.h for the host indices), never the signal chain, the program store or the
// processor class.
//
// Threads: the editor calls everything on the message thread. The meter and clip readings
// and the change flags may be read on any thread; the flags are taken with an atomic
// exchange (ChangeFlags::take), so a flag raised while the editor handles it is not lost.
class EditorInterface
{
public:
    /** What applying a preset document gave (loadPreset). */
    enum PresetResult
    {
        notAPreset = 0, // no document, not ours: nothing changed
        presetApplied = 1,
        foreignProduct = 2,    // a preset of another product: nothing changed
        newerPresetApplied = 4 // applied; written by a later version (tell the user)
    };

    virtual ~EditorInterface() = default;

    //== Host parameters, by host index (HostIndex::...), values normalised 0..1 ============
    /** The host index of an identifier ("DCel_000120") or a name ("ampGain"); -1 if none. */
    virtual int findParameter (const juce::String& identifierOrName) const = 0;
    /** The parameter's name, the key in the documents ("ampGain"); "" outside the range. */
    virtual juce::String getParameterPropertyName (int index) const = 0;
    /** The value the parameter holds now (what the host and the modules see). */
    virtual float getParameterValue (int index) const = 0;
    /** Sets a parameter as the host would: the host is told and the processor applies it
        (answering with refreshAll, so controls are refreshed from here). */
    virtual void setParameterValue (int index, float normalisedValue) = 0;
    /** The value stored in the current program's active channel. */
    virtual float getStoredParameterValue (int index) const = 0;
    /** The parameter object of a choice parameter (its choices fill the editor's lists); null
        for any other index. */
    virtual juce::AudioParameterChoice* getChoiceParameter (int index) const = 0;

    //== Locks: a locked parameter keeps its value through preset loads and A/B switches ====
    virtual bool isStaticParameter (const juce::String& parameterName) const = 0;
    virtual void setStaticParameter (const juce::String& parameterName, bool locked) = 0;

    //== The user impulse response ==========================================================
    /** The impulse path of the current program's active channel ("" for none). */
    virtual juce::String getImpulsePath() = 0;
    /** Stores a path in the active channel; the impulse loader reads the file. */
    virtual void setImpulsePath (const juce::String& path) = 0;
    /** Where the editor's impulse file chooser starts; the processor only keeps it. */
    virtual juce::String getLastImpulsePath() const = 0;
    virtual void setLastImpulsePath (const juce::String& path) = 0;
    /** Why the impulse at the current path does not play (the file is missing or unreadable),
        in a few words; "" while it plays, while it is loading and when no path is set. */
    virtual juce::String getImpulseLoadProblem() const = 0;

    //== What the editor polls ==============================================================
    virtual ChangeFlags& getChangeFlags() noexcept = 0;
    /** The input level after the input gain, 0..2 (0 when switched off and faded). */
    virtual float getInputMeterLevel() const noexcept = 0;
    /** 1.0 while the clip light is on, else 0.0. */
    virtual float getClipIndicator() const noexcept = 0;

    //== The editor's settings, kept in the host state ======================================
    /** Window width / 650, 1.0 to 2.0. */
    virtual float getEditorScale() const noexcept = 0;
    virtual void setEditorScale (float scale) noexcept = 0;
    virtual bool isCabinetViewShown() const noexcept = 0;
    virtual void setCabinetViewShown (bool shown) noexcept = 0;

    //== Programs and their channels A and B ================================================
    virtual int getCurrentProgramIndex() const noexcept = 0;
    /** The current program's active channel: 0 = A, 1 = B. */
    virtual int getActiveChannel() const noexcept = 0;
    /** The A/B switch: makes a channel of the current program active and applies it (every
        unlocked value and every text, then all modules, with processing suspended), raises
        the refresh flags and tells the host. */
    virtual void selectChannel (int channel) = 0;
    /** Copies every value (locked ones included) and every text, not the preset path, from
        one channel of the current program to the other. Applies nothing. */
    virtual void copyChannelValues (int fromChannel, int toChannel) = 0;

    //== Presets ============================================================================
    /** The preset file extension, without the dot ("tvdcp"). */
    virtual juce::String getPresetExtension() const = 0;
    /** The preset path of the current program's active channel: a file name in the user
        preset folder, or a full path. */
    virtual juce::String getPresetPath() const = 0;
    virtual void setPresetPath (const juce::String& path) = 0;
    /** The preset document of the current program's active channel. */
    virtual std::unique_ptr<juce::XmlElement> createPresetXml() const = 0;
    /** Applies a preset document (locked values stay) and tells the host; a PresetResult. */
    virtual int loadPreset (const juce::XmlElement* document) = 0;
    /** Whether the active channel differs from a preset document. */
    virtual bool isPresetModified (const juce::XmlElement* document) const = 0;
};
