// The twelve host programs, each with channels A and B.
#include "plugin/AppInfo.h"
#include "plugin/PluginProcessor.h"

namespace
{
// This path is relative, so getProgramName resolves it inside the user preset folder.
const char* const initialPresetPath = "Tight Riffs.tvdcp";
}

// Gives every program both channels filled with the defaults, and leaves program 0 current.
void DrivemodellerCellaroAudioProcessor::initialisePrograms()
{
    currentProgram.store (0);
    for (auto& program : programs)
    {
        program.activeChannel.store (0);
        for (size_t ch = 0; ch < 2; ++ch)
        {
            program.presetPath[ch] = initialPresetPath;
            for (int i = 0; i < numHostParameters; ++i)
            {
                const float v = getNormalisedDefault (i);
                program.channel[ch].value[(size_t) i] = v;
                // setValue informs neither the host nor the listeners, so nothing is routed or
                // stored back here.
                hostParameters[(size_t) i]->setValue (v);
            }
            for (int k = 0; k < numTextParameters; ++k)
            {
                program.channel[ch].text[(size_t) k] = textParameterInfos[(size_t) k].defaultText;
                currentTexts[(size_t) k] = textParameterInfos[(size_t) k].defaultText;
            }
        }
    }
}

// Out-of-range indexes are ignored. Clearing modulesSynced makes routeParameterChanged skip the
// per-parameter routing during the pushes below. Once prepared, a single syncModules pass then
// feeds every module at once.
void DrivemodellerCellaroAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;
    currentProgram.store (index);
    suspendProcessing (true);
    modulesSynced.store (false, std::memory_order_release);

    auto& program = programs[(size_t) index];
    // Copy first: each push stores itself back into the same channel.
    const ChannelSlot stored = program.active();
    for (int i = 0; i < numHostParameters; ++i)
        hostParameters[(size_t) i]->setValueNotifyingHost (stored.value[(size_t) i]);
    for (int k = 0; k < numTextParameters; ++k)
        setTextParameter (k, stored.text[(size_t) k]);

    if (prepared.load())
    {
        flags.raiseAllModuleFlags();
        syncModules (false);
    }
    suspendProcessing (false);

    // The editor flags are raised only after processing has resumed.
    ChangeFlags::raise (flags.refreshAll);
    ChangeFlags::raise (flags.refreshProgramDisplay);
    ChangeFlags::raise (flags.recheckPresetMark);
}

const juce::String DrivemodellerCellaroAudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};
    const auto& program = programs[(size_t) index];
    // An active channel of 1 selects the channel B path, and any other value selects channel A.
    const auto path = program.presetPath[(size_t) (program.activeChannel.load() == 1 ? 1 : 0)];
    // A relative path lies in the user's preset folder; an absolute one stands as it is.
    return AppInfo::getUserPresetFolder (false).getChildFile (path).getFileNameWithoutExtension();
}
