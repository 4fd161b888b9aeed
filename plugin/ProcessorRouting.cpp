// Parameter routing: every host change is stored in the current program, flagged for the
// editor and handed to the module that owns it; syncModules gives every module every value.
#include "plugin/PluginProcessor.h"

// Every accepted change also raises recheckPresetMark, so the editor compares the settings against
// the loaded preset again.
void DrivemodellerCellaroAudioProcessor::parameterValueChanged (int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || parameterIndex >= (int) parameterInfos.size())
        return;
    applyParameterChange (parameterIndex, newValue);
    ChangeFlags::raise (flags.recheckPresetMark);
}

void DrivemodellerCellaroAudioProcessor::applyParameterChange (int index, float value)
{
    if (index < 0 || index >= numHostParameters)
        return;
    // Storing comes first, so a later program switch or save sees the value even when routing is
    // skipped.
    programs[(size_t) currentProgram.load()].active().value[(size_t) index] = value;
    // Raises refreshAll unless a locked static parameter carries this name.
    requestRefreshForParameter (getParameterPropertyName (index));
    // The module sees the value as the parameter object holds it (snapped to its grid,
    // a choice at its exact fraction), not the raw argument.
    router.sendValue (index, hostValue (index));
    // This returns at once while modulesSynced is false, for example during setCurrentProgram. The
    // value is still stored and sent above.
    routeParameterChanged (index);
}

void DrivemodellerCellaroAudioProcessor::routeParameterChanged (int index)
{
    if (!modulesSynced.load (std::memory_order_acquire))
        return;
    // The amplifier type bypasses the router and goes to switchAmpType.
    if (index == HostIndex::ampType)
    {
        switchAmpType();
        return;
    }

    // sendChanged returns a bit mask, and each set bit raises one editor flag. Several bits can be
    // set by a single change.
    const unsigned raised = router.sendChanged (index, amplifierSwitch.getActiveModels());
    if (raised & routeFlagStereoCab)
        ChangeFlags::raise (flags.stereoCabChanged);
    if (raised & routeFlagCabinetA)
        ChangeFlags::raise (flags.cabinetAChanged);
    if (raised & routeFlagCabinetB)
        ChangeFlags::raise (flags.cabinetBChanged);
    if (raised & routeFlagMicA)
        ChangeFlags::raise (flags.micAChanged);
    if (raised & routeFlagMicB)
        ChangeFlags::raise (flags.micBChanged);
}

// Bit i of the active-model mask stands for amplifier i. For example, a mask of 0b101 notifies
// amplifiers 0 and 2.
void DrivemodellerCellaroAudioProcessor::forwardToActiveAmp (int amplifierParameter)
{
    const unsigned mask = amplifierSwitch.getActiveModels();
    for (int i = 0; i < 3; ++i)
        if ((mask & (1u << i)) != 0)
            amplifier (i).parameterChanged (amplifierParameter);
}

// Any name other than a locked static one, including an unknown name, raises refreshAll.
void DrivemodellerCellaroAudioProcessor::requestRefreshForParameter (const juce::String& parameterName)
{
    for (auto& flag : staticParameterFlags)
        if (flag->name == parameterName && flag->locked.load())
            return;
    ChangeFlags::raise (flags.refreshAll);
}

void DrivemodellerCellaroAudioProcessor::switchAmpType()
{
    // The audio thread owns the amplifiers: it takes the request over at its next block.
    if (prepared.load (std::memory_order_acquire))
        amplifierSwitch.request (hostChoice (HostIndex::ampType));
}

// Marking the modules synced here re-enables routeParameterChanged.
void DrivemodellerCellaroAudioProcessor::refreshCabinet()
{
    cabinet.update();
    modulesSynced.store (true, std::memory_order_release);
}

// Does nothing before prepare. It syncs only the selected amplifier, since force is false.
void DrivemodellerCellaroAudioProcessor::resyncModules()
{
    if (!prepared.load())
        return;
    flags.raiseAllModuleFlags();
    syncModules (false);
}

// Resets each module and feeds it every value in chain order: gate, amplifiers, cabinet, impulse
// loader, output filter and limiter. Gains snap to twice the normalised value, so 0.5 gives 1.0.
// modulesSynced is set only at the end.
void DrivemodellerCellaroAudioProcessor::syncModules (bool force)
{
    const auto value = [this] (int index) { return hostValue (index); };

    bypassOn = hostSwitch (HostIndex::onBypass);
    bypassMix.snap (bypassOn ? 1.0f : 0.0f);
    inputGain.snap (2.0f * hostValue (HostIndex::inputVolume));
    routing.reset();
    inputMeterLevel.store (0.0f);

    gate.reset();
    router.feedModule (Destination::Gate, gate, value);
    gate.commitParameters();

    const int type = hostChoice (HostIndex::ampType);
    amplifierSwitch.snap (type);

    for (int i = 0; i < 3; ++i)
    {
        // When force is false, only the amplifier at index type is reset and fed, and the others
        // keep their state.
        if (!force && i != type)
            continue;
        auto& amp = amplifier (i);
        amp.reset();
        router.feedModule (Destination::Amplifiers, amp, value);
        amp.commitParameters();
    }

    cabinet.reset();
    router.feedModule (Destination::Cabinet, cabinet, value);
    cabinet.commitParameters();

    irLoader.reset();
    router.feedModule (Destination::ImpulseLoader, irLoader, value);
    // The impulse loader receives the current path text before it commits.
    irLoader.setTextParameter (0, currentTexts[0]);
    irLoader.commitParameters();

    outputGain.snap (2.0f * hostValue (HostIndex::outputVolume));
    timeSinceClip = 1.0f;
    clipIndicator.store (0.0f);

    outputFilter.reset();
    router.feedModule (Destination::OutputFilter, outputFilter, value);
    outputFilter.commitParameters();

    limiter.reset();
    router.feedModule (Destination::Limiter, limiter, value);
    limiter.commitParameters();

    modulesSynced.store (true, std::memory_order_release);
}

// Out-of-range indexes are ignored. The text goes into both the program and currentTexts, and
// index 0 reaches the impulse loader at once.
void DrivemodellerCellaroAudioProcessor::setTextParameter (int index, juce::String text)
{
    if (index < 0 || index >= getNumTextParameters())
        return;
    programs[(size_t) currentProgram.load()].active().text[(size_t) index] = text;
    currentTexts[(size_t) index] = text;
    ChangeFlags::raise (flags.refreshAll);
    if (index == 0)
        irLoader.setTextParameter (0, text);
    textParameterChanged (index);
}

void DrivemodellerCellaroAudioProcessor::textParameterChanged (int index)
{
    // Only index 0 has an effect, and only while synced. Otherwise the path waits for the next
    // syncModules.
    if (!modulesSynced.load (std::memory_order_acquire) || index != 0)
        return;
    irLoader.textParameterChanged (0);
    ChangeFlags::raise (flags.refreshAll);
    ChangeFlags::raise (flags.impulsePathChanged);
}
