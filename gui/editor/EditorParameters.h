// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plugin/EditorInterface.h"

#include <cmath>

// Reading and writing host parameters from the editor's controls. A write is an assignment as
// the framework's parameter objects make it: the host hears of it only when the value differs,
// and a value that is no finite number, or lies outside 0..1, never reaches the processor.
namespace Torvel::EditorParameters
{
inline float value (const EditorInterface& p, int index)
{
    return p.getParameterValue (index);
}

inline bool isOn (const EditorInterface& p, int index)
{
    return p.getParameterValue (index) >= 0.5f;
}

/** The choice index of a parameter with numChoices choices (normalised index / (n − 1)). */
inline int choiceIndex (const EditorInterface& p, int index, int numChoices)
{
    if (numChoices < 2)
        return 0;
    const float v = p.getParameterValue (index);
    const int choice = (int) std::lround (std::isfinite (v) ? v * (float) (numChoices - 1) : 0.0f);
    return choice < 0 ? 0 : (choice >= numChoices ? numChoices - 1 : choice);
}

inline void assign (EditorInterface& p, int index, float normalised)
{
    if (index < 0 || !std::isfinite (normalised))
        return;
    normalised = normalised < 0.0f ? 0.0f : (normalised > 1.0f ? 1.0f : normalised);
    if (p.getParameterValue (index) != normalised)
        p.setParameterValue (index, normalised);
}

inline void assignBool (EditorInterface& p, int index, bool on)
{
    assign (p, index, on ? 1.0f : 0.0f);
}

inline void assignChoice (EditorInterface& p, int index, int choice, int numChoices)
{
    if (numChoices < 2 || choice < 0 || choice >= numChoices)
        return;
    assign (p, index, (float) choice / (float) (numChoices - 1));
}
} // namespace Torvel::EditorParameters
