// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/ProgramStore.h"

#include "plugin/AppInfo.h"
#include "plugin/presets/FileDisplayName.h"

namespace
{
// A relative path, so getProgramName resolves it inside the user preset folder.
const char* const initialPresetPath = "Tight Riffs.tvdcp";
}

// One lock flag, for inputChannel and built with true, and one text parameter at index 0 with an
// empty default text.
ProgramStore::ProgramStore()
{
    flags.push_back ({ "inputChannel", SharedValue<bool> (true), HostIndex::inputChannel });
    textInfos.push_back ({ 0, "irPathText", "" });
}

void ProgramStore::setParameterInfos (std::vector<ParameterInfo> infos)
{
    parameterInfos = std::move (infos);
}

void ProgramStore::initialise()
{
    // Every program gets channel A active, the initial preset path on both channels and each
    // parameter's normalised default; parameter infos must already be set, or no values are
    // written.
    currentProgram.set (0);
    for (auto& p : programs)
    {
        p.activeChannel.set (0);
        for (int ch = 0; ch < numChannels; ++ch)
        {
            p.presetPath[(size_t) ch] = initialPresetPath;
            for (const auto& parameter : parameterInfos)
                p.channel[(size_t) ch].value[(size_t) parameter.hostIndex].set (
                    parameter.getNormalisedDefault());
            for (const auto& text : textInfos)
                p.channel[(size_t) ch].text[(size_t) text.index] = text.defaultText;
        }
    }
    // The modules' copy of the texts starts at the defaults as well.
    for (const auto& text : textInfos)
        currentTexts[(size_t) text.index] = text.defaultText;
}

float ProgramStore::storedValue (int index) const noexcept
{
    // Out-of-range indices read as 0, and writes to them are dropped.
    if (index < 0 || index >= numHostParameters)
        return 0.0f;
    return current().active().value[(size_t) index].get();
}

void ProgramStore::storeValue (int index, float value) noexcept
{
    if (index >= 0 && index < numHostParameters)
        current().active().value[(size_t) index].set (value);
}

juce::String ProgramStore::storedText (int index) const
{
    if (index < 0 || index >= getNumTextParameters())
        return {};
    return current().active().text[(size_t) index];
}

void ProgramStore::storeText (int index, const juce::String& text)
{
    if (index >= 0 && index < getNumTextParameters())
        current().active().text[(size_t) index] = text;
}

void ProgramStore::copyChannel (int from, int to)
{
    // Out-of-range channels or a copy onto itself do nothing.
    if (from < 0 || from >= numChannels || to < 0 || to >= numChannels || from == to)
        return;
    auto& p = current();
    // Copies the whole slot, values and texts; presetPath lives in the program and stays.
    p.channel[(size_t) to] = p.channel[(size_t) from];
}

// Out-of-range indices give an empty name; the name follows the active channel's path.
juce::String ProgramStore::getProgramName (int index) const
{
    if (index < 0 || index >= numPrograms)
        return {};
    const auto& p = program (index);
    // A relative path lies in the user's preset folder; an absolute one stands as it is.
    return fileDisplayName (AppInfo::getUserPresetFolder (false)
                                .getChildFile (p.presetPath[(size_t) p.getActiveChannel()])
                                .getFullPathName());
}

// When several flags share one host index, any locked one counts.
bool ProgramStore::isLocked (int hostIndex) const noexcept
{
    for (const auto& flag : flags)
        if (flag.hostIndex == hostIndex && flag.locked.get())
            return true;
    return false;
}

bool ProgramStore::isLocked (const juce::String& parameterName) const
{
    for (const auto& flag : flags)
        if (flag.name == parameterName)
            return flag.locked.get();
    return false;
}

void ProgramStore::setLocked (const juce::String& parameterName, bool locked)
{
    for (auto& flag : flags)
        if (flag.name == parameterName)
            flag.locked.set (locked);
}
