// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/ParameterInfo.h"
#include "plugin/Programs.h"

#include <array>
#include <vector>

// What the plug-in remembers between sessions: twelve programs of two channels (A and B),
// the current program, the lock flags, the text parameters and the editor's view and scale.
// Every host value change is stored here (the programs mirror the live settings); the
// documents (PatchDocuments) read and write it all.
//
// Threads: values, the active channel, the current program, the locks, the view and the
// scale are SharedValues that any thread may touch (parameter changes arrive on the audio
// thread too); isLocked (int) is the lookup for that path, free of strings. Texts, paths and
// whole programs change on the message thread only (editor, host state calls).
class ProgramStore
{
public:
    ProgramStore();

    /** The records of the host parameters, once, before initialise(). */
    void setParameterInfos (std::vector<ParameterInfo> infos);
    const ParameterInfo& info (int index) const noexcept { return parameterInfos[(size_t) index]; }
    const std::vector<ParameterInfo>& infos() const noexcept { return parameterInfos; }

    /** Every program and channel to the defaults; program 0 current. */
    void initialise();

    //== Programs ==========================================================================
    int getCurrentProgram() const noexcept { return currentProgram.get(); }
    void setCurrentProgram (int index) noexcept { currentProgram.set (index); }
    ProgramRecord& program (int index) noexcept { return programs[(size_t) index]; }
    const ProgramRecord& program (int index) const noexcept { return programs[(size_t) index]; }
    ProgramRecord& current() noexcept { return program (getCurrentProgram()); }
    const ProgramRecord& current() const noexcept { return program (getCurrentProgram()); }
    std::array<ProgramRecord, numPrograms>& allPrograms() noexcept { return programs; }

    /** The value of the current program's active channel; 0 outside the range. */
    float storedValue (int index) const noexcept;
    void storeValue (int index, float value) noexcept;
    juce::String storedText (int index) const;
    void storeText (int index, const juce::String& text);

    /** Copies every value (locked ones included) and every text, not the preset path, from
        one channel of the current program to the other. */
    void copyChannel (int from, int to);

    /** The name of a program: its active channel's preset file without extension. */
    juce::String getProgramName (int index) const;

    //== Lock flags ========================================================================
    /** Locked state of the flag of a host index; no strings, safe on the audio thread. */
    bool isLocked (int hostIndex) const noexcept;
    /** The first flag of that name; false when there is none. */
    bool isLocked (const juce::String& parameterName) const;
    /** Sets every flag of that name; other names change nothing. */
    void setLocked (const juce::String& parameterName, bool locked);
    const std::vector<StaticParameterFlag>& lockFlags() const noexcept { return flags; }

    //== Text parameters ===================================================================
    int getNumTextParameters() const noexcept { return (int) textInfos.size(); }
    const TextParameterInfo& textInfo (int index) const noexcept { return textInfos[(size_t) index]; }
    /** The text last given to the system (the modules' copy, not a program's). */
    const juce::String& currentText (int index) const noexcept { return currentTexts[(size_t) index]; }
    void setCurrentText (int index, const juce::String& text) { currentTexts[(size_t) index] = text; }

    //== The editor's settings kept with the state =========================================
    SharedValue<bool> cabinetView{ true };
    SharedValue<float> editorScale{ 1.0f };

private:
    std::vector<ParameterInfo> parameterInfos;
    SharedValue<int> currentProgram{ 0 };
    std::array<ProgramRecord, numPrograms> programs;
    std::vector<StaticParameterFlag> flags;
    std::vector<TextParameterInfo> textInfos;
    std::array<juce::String, numTextParameters> currentTexts;
};
