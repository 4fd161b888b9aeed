// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/ProgramStore.h"

#include <juce_core/juce_core.h>

// The state and preset documents, all XML with the root "torvelPatch": the full state (all
// programs, the locks, the editor's view and scale), the current program's state, and the
// preset file (one channel's values). Writers emit elements and attributes in a fixed
// order; readers take several attributes by position and treat every document as hostile:
// extra elements are ignored, values come back finite and inside 0..1, and a reader that
// refuses a document changes nothing.
//
// The readers only change the store; the processor then pushes the result to the host
// parameters and the modules (program change, preset application).
class PatchDocuments
{
public:
    enum LoadResult
    {
        notAPreset = 0,
        presetApplied = 1,
        foreignProduct = 2,
        newerPresetApplied = 4,
        stateRead = 5
    };

    explicit PatchDocuments (ProgramStore& storeIn)
        : store (storeIn)
    {
    }

    juce::XmlElement& writeFullState (juce::XmlElement& root) const;
    juce::XmlElement& writePreset (juce::XmlElement& root) const;
    juce::XmlElement& writeCurrentProgram (juce::XmlElement& root) const;

    /** Reads a full state: the programs present, the locks, view and scale; the program the
        document names becomes current with its channel (else program 0, channel A). False,
        with nothing read, when the root is foreign. */
    bool readFullState (const juce::XmlElement& document);

    /** Reads a current-program state into the current program and the locks. False, with
        nothing read, when the root is foreign. */
    bool readCurrentProgram (const juce::XmlElement& document);

    /** Whether a document is a preset of this product: presetApplied with its "Properties"
        element, or the result that refuses it. */
    static LoadResult checkPreset (const juce::XmlElement* document, const juce::XmlElement*& properties);

    /** presetApplied, or newerPresetApplied for a preset written by a later version. */
    static LoadResult appliedResult (const juce::XmlElement& properties);

    /** Calls setValue (host index, value) for every parameter of a preset that is not
        locked, and setText (index, text) for every text, in document order. */
    template <typename SetValue, typename SetText>
    void forEachPresetValue (const juce::XmlElement& properties, SetValue&& setValue, SetText&& setText) const
    {
        for (auto* e = properties.getFirstChildElement(); e != nullptr; e = e->getNextElement())
            visitValue (*e, setValue, setText);
    }

    /** Whether the current program's active channel differs from a preset document. */
    bool isPresetModified (const juce::XmlElement* document) const;

private:
    juce::XmlElement& writeHead (juce::XmlElement& root, const char* fourthAttribute, int fourthValue) const;
    void writeChannel (juce::XmlElement& parent, const ProgramRecord& program, int channel) const;
    void writeChannelElement (juce::XmlElement& parent, const ProgramRecord& program, int channel) const;
    void writeLocks (juce::XmlElement& root) const;
    void readChannel (const juce::XmlElement* first, ChannelSlot& slot) const;
    void readLocks (const juce::XmlElement* first);
    float decodedValue (const juce::XmlElement& element, int hostIndex) const;

    template <typename SetValue, typename SetText>
    void visitValue (const juce::XmlElement& e, SetValue& setValue, SetText& setText) const
    {
        const auto property = propertyOf (e);
        for (const auto& parameter : store.infos())
            if (parameter.name == property && !store.isLocked (parameter.name))
                setValue (parameter.hostIndex, decodedValue (e, parameter.hostIndex));
        for (int k = 0; k < store.getNumTextParameters(); ++k)
            if (store.textInfo (k).name == property)
                setText (k, textOf (e));
    }

    static juce::String propertyOf (const juce::XmlElement& element);
    static juce::String contentOf (const juce::XmlElement& element);
    static juce::String textOf (const juce::XmlElement& element);

    ProgramStore& store;
};
