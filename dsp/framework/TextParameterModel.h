// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

// String-valued parameters (the impulse-response path).
class TextParameterModel
{
public:
    // Virtual so an implementer, such as a module that also derives from ModuleModel, is destroyed
    // fully through this interface.
    virtual ~TextParameterModel() = default;

    virtual void setTextParameter (int index, juce::String text) = 0;
    // Called after setTextParameter to act on the stored text; the loader stores a path on set and
    // only reloads here.
    virtual void textParameterChanged (int index) = 0;
    virtual juce::String getTextParameter (int index) = 0;
    virtual juce::String getTextParameterName (int index) = 0;
    virtual juce::String getTextParameterDefault (int index) = 0;
    virtual int getNumTextParameters() = 0;
};
