// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/PluginProcessor.h"

#include "plugin/ParameterTable.h"
#include "plugin/SharedConstants.h"
#include "plugin/SignalChain.h"
#include "plugin/StateBlobReader.h"

// The default layout is stereo in and out; isBusesLayoutSupported also accepts mono in.
DrivemodellerCellaroAudioProcessor::DrivemodellerCellaroAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , chain (std::make_unique<SignalChain> (parameters, worker))
{
    parameters.create (*this, *this);
    // The store gets the parameter descriptions before initialise, and both happen before the loop
    // below reads storedValue.
    store.setParameterInfos (parameters.describe());
    flags.clearAll();
    store.initialise();
    // The parameter objects start at the stored defaults (a choice a hair below its exact
    // fraction, as every stored choice is), without telling anyone.
    for (int i = 0; i < numHostParameters; ++i)
        parameters.parameter (i).setValue (store.storedValue (i));
}

DrivemodellerCellaroAudioProcessor::~DrivemodellerCellaroAudioProcessor()
{
    // Detaches this object from the parameters so that no parameterValueChanged arrives during
    // destruction.
    parameters.removeListener (*this);
}

const juce::String DrivemodellerCellaroAudioProcessor::getName() const
{
    return "Drivemodeller Cellaro";
}

bool DrivemodellerCellaroAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto in = layouts.getMainInputChannelSet();
    const auto out = layouts.getMainOutputChannelSet();
    if (in.isDisabled() || out.isDisabled())
        return false;
    // Mono out takes only mono in, stereo out takes mono or stereo in; stereo in with mono out is
    // refused.
    if (out == juce::AudioChannelSet::mono())
        return in == juce::AudioChannelSet::mono();
    if (out == juce::AudioChannelSet::stereo())
        return in == juce::AudioChannelSet::mono() || in == juce::AudioChannelSet::stereo();
    return false;
}

juce::AudioProcessorEditor* DrivemodellerCellaroAudioProcessor::createEditor()
{
    // Without an editor factory the host gets JUCE's generic editor listing the parameters.
    if (editorFactory != nullptr)
        return editorFactory (*this);
    return new juce::GenericAudioProcessorEditor (*this);
}

//== Audio =================================================================================

void DrivemodellerCellaroAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    chain->prepare (sampleRate, maximumExpectedSamplesPerBlock);
    syncModules();
    // Prepared is marked only after the modules are synchronised; resyncModules, setCurrentProgram
    // and loadPatchXml skip synchronising until then, and this call catches them up.
    chain->markPrepared();
}

void DrivemodellerCellaroAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // MIDI is ignored; the chain gets the channel counts and the suspended and non-realtime
    // states.
    chain->process (
        buffer, { getTotalNumInputChannels(), getTotalNumOutputChannels(), isSuspended(), isNonRealtime() });
}

//== Parameters and routing ================================================================

juce::String DrivemodellerCellaroAudioProcessor::getParameterPropertyName (int index) const
{
    if (index < 0 || index >= numHostParameters)
        return {};
    // This is the name the state and preset documents use as the property attribute.
    return store.info (index).name;
}

void DrivemodellerCellaroAudioProcessor::setParameterValue (int index, float normalisedValue)
{
    // setValueNotifyingHost informs the host and the parameter's listeners; out-of-range indices
    // are ignored.
    if (index >= 0 && index < numHostParameters)
        parameters.parameter (index).setValueNotifyingHost (normalisedValue);
}

float DrivemodellerCellaroAudioProcessor::getParameterValue (int index) const
{
    if (index < 0 || index >= numHostParameters)
        return 0.0f;
    return parameters.value (index);
}

juce::AudioParameterChoice* DrivemodellerCellaroAudioProcessor::getChoiceParameter (int index) const
{
    if (index < 0 || index >= numHostParameters)
        return nullptr;
    return parameters.choiceParameter (index);
}

float DrivemodellerCellaroAudioProcessor::getNormalisedDefault (int index) const
{
    if (index < 0 || index >= numHostParameters)
        return 0.0f;
    return store.info (index).getNormalisedDefault();
}

int DrivemodellerCellaroAudioProcessor::findParameter (const juce::String& identifierOrName) const
{
    // Matches either the identifier or the display name; the first index wins, and -1 means no
    // match.
    for (int i = 0; i < numHostParameters; ++i)
        if (identifierOrName == hostParameterSpec (i).identifier
            || identifierOrName == hostParameterSpec (i).name)
            return i;
    return -1;
}

// Runs on whatever thread changed the parameter, the audio thread included: nothing on this
// path looks anything up by name or allocates.
void DrivemodellerCellaroAudioProcessor::parameterValueChanged (int parameterIndex, float newValue)
{
    if (parameterIndex < 0 || parameterIndex >= numHostParameters)
        return;
    // A host may hand over anything, NaN included: only a sanitised value goes further.
    applyParameterChange (parameterIndex, parameters.sanitise (parameterIndex, newValue));
    // Raised after the value is stored, so the next check of the preset mark sees it.
    ChangeFlags::raise (flags.recheckPresetMark);
}

void DrivemodellerCellaroAudioProcessor::applyParameterChange (int index, float value)
{
    if (index < 0 || index >= numHostParameters)
        return;
    // The value reaches the store before the refresh request, the chain and the routing.
    store.storeValue (index, value);
    requestRefreshForParameter (index);
    chain->sendValue (index);
    routeParameterChanged (index);
}

void DrivemodellerCellaroAudioProcessor::routeParameterChanged (int index)
{
    // sendChanged returns a bit set in which each bit raises one flag; several may be set at once,
    // so one parameter can mark cabinet A and mic A together.
    const unsigned raised = chain->sendChanged (index);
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

void DrivemodellerCellaroAudioProcessor::requestRefreshForParameter (int index) noexcept
{
    // A change to a locked parameter does not request a full refresh.
    if (!store.isLocked (index))
        ChangeFlags::raise (flags.refreshAll);
}

void DrivemodellerCellaroAudioProcessor::syncModules()
{
    // Text 0 is the impulse path (setTextParameter sends it to setImpulsePath), and it goes along
    // with the synchronisation.
    chain->synchronise (store.currentText (0));
}

void DrivemodellerCellaroAudioProcessor::forwardToActiveAmp (int amplifierParameter)
{
    chain->forwardToActiveAmp (amplifierParameter);
}

void DrivemodellerCellaroAudioProcessor::switchAmpType()
{
    chain->switchAmpType();
}

void DrivemodellerCellaroAudioProcessor::refreshCabinet()
{
    chain->refreshCabinet();
}

void DrivemodellerCellaroAudioProcessor::resyncModules()
{
    // Does nothing before prepareToPlay; the module flags are raised before syncModules runs.
    if (!chain->isPrepared())
        return;
    flags.raiseAllModuleFlags();
    syncModules();
}

//== Text parameter ========================================================================

juce::String DrivemodellerCellaroAudioProcessor::getTextParameterName (int index)
{
    if (index < 0 || index >= getNumTextParameters())
        return {};
    return store.textInfo (index).name;
}

juce::String DrivemodellerCellaroAudioProcessor::getTextParameterDefault (int index)
{
    if (index < 0 || index >= getNumTextParameters())
        return {};
    return store.textInfo (index).defaultText;
}

void DrivemodellerCellaroAudioProcessor::setTextParameter (int index, juce::String text)
{
    if (index < 0 || index >= getNumTextParameters())
        return;
    store.storeText (index, text);
    store.setCurrentText (index, text);
    ChangeFlags::raise (flags.refreshAll);
    // Only text 0 is an impulse path; other texts are stored and refresh the display without
    // touching the chain.
    if (index == 0)
        chain->setImpulsePath (text);
    textParameterChanged (index);
}

juce::String DrivemodellerCellaroAudioProcessor::getImpulseLoadProblem() const
{
    // Empty when the last load did not fail; otherwise one of three messages, chosen by status.
    if (!chain->irLoader.hasLoadFailed())
        return {};
    const auto status = chain->irLoader.getLastLoadStatus();
    if (status == WavFileReader::Status::notFound)
        return "file not found";
    if (status == WavFileReader::Status::cannotOpen)
        return "file cannot be read";
    return juce::String ("not a usable WAV file: ") + WavFileReader::describe (status);
}

void DrivemodellerCellaroAudioProcessor::textParameterChanged (int index)
{
    // While modules are unsynced, as during a program change, channel selection or preset load,
    // the reload is skipped and syncModules later hands the chain text 0 instead.
    if (!chain->areModulesSynced() || index != 0)
        return;
    chain->reloadImpulse();
    ChangeFlags::raise (flags.refreshAll);
    ChangeFlags::raise (flags.impulsePathChanged);
}

//== Programs and channels =================================================================

/** Pushes the current program's active channel into the host parameters and texts: each
    push stores itself back into the same channel and reaches the modules' values. */
void DrivemodellerCellaroAudioProcessor::pushStoredProgram()
{
    // Copy first: each push stores itself back into the same channel.
    const ChannelSlot stored = store.current().active();
    for (int i = 0; i < numHostParameters; ++i)
        parameters.parameter (i).setValueNotifyingHost (stored.value[(size_t) i].get());
    // Texts go through setTextParameter, so the impulse path reaches the chain as a user edit
    // would.
    for (int k = 0; k < numTextParameters; ++k)
        setTextParameter (k, stored.text[(size_t) k]);
}

void DrivemodellerCellaroAudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;
    store.setCurrentProgram (index);
    // Processing is suspended so that no block runs with half the program applied, and modules are
    // marked unsynced so that text changes do not reload the impulse one by one.
    suspendProcessing (true);
    chain->setModulesSynced (false);
    pushStoredProgram(); // a locked "inputChannel" is applied too: the program holds it
    // Before prepareToPlay the modules are left alone; prepareToPlay synchronises them later.
    if (chain->isPrepared())
    {
        flags.raiseAllModuleFlags();
        syncModules();
    }
    suspendProcessing (false);

    ChangeFlags::raise (flags.refreshAll);
    ChangeFlags::raise (flags.refreshProgramDisplay);
    ChangeFlags::raise (flags.recheckPresetMark);
}

void DrivemodellerCellaroAudioProcessor::selectChannel (int channel)
{
    store.current().activeChannel.set (ProgramRecord::channelIndex (channel));
    suspendProcessing (true);
    chain->setModulesSynced (false);
    // Unlike a program change, locked parameters keep their current values here; texts are applied
    // regardless.
    for (int i = 0; i < numHostParameters; ++i)
        if (!store.isLocked (i))
            setParameterValue (i, store.storedValue (i));
    for (int k = 0; k < numTextParameters; ++k)
        setTextParameter (k, store.storedText (k));
    // resyncModules synchronises only when prepared and raises the module flags itself.
    resyncModules();
    suspendProcessing (false);

    flags.raiseAllModuleFlags();
    ChangeFlags::raise (flags.recheckPresetMark);
    announceNewSettings();
}

float DrivemodellerCellaroAudioProcessor::getInputMeterLevel() const noexcept
{
    return chain->getInputMeterLevel();
}

float DrivemodellerCellaroAudioProcessor::getClipIndicator() const noexcept
{
    return chain->getClipIndicator();
}

float DrivemodellerCellaroAudioProcessor::getAmpLevel() const noexcept
{
    return chain->getAmpLevel();
}

juce::String DrivemodellerCellaroAudioProcessor::getPresetExtension() const
{
    return shared::presetFileExtension;
}

juce::String DrivemodellerCellaroAudioProcessor::getPresetPath() const
{
    const auto& program = store.current();
    // Each channel of a program has its own preset path.
    return program.presetPath[(size_t) program.getActiveChannel()];
}

void DrivemodellerCellaroAudioProcessor::setPresetPath (const juce::String& path)
{
    auto& program = store.current();
    program.presetPath[(size_t) program.getActiveChannel()] = path;
}

//== State and preset documents ============================================================

juce::XmlElement& DrivemodellerCellaroAudioProcessor::createPatchXml (juce::XmlElement& root, bool presetFile)
{
    // presetFile selects the one-channel preset document; otherwise the full state is written.
    return presetFile ? documents.writePreset (root) : documents.writeFullState (root);
}

juce::XmlElement& DrivemodellerCellaroAudioProcessor::createCurrentProgramXml (juce::XmlElement& root)
{
    return documents.writeCurrentProgram (root);
}

std::unique_ptr<juce::XmlElement> DrivemodellerCellaroAudioProcessor::createPresetXml() const
{
    // writePreset sets the root tag itself, to the same tag given here.
    auto root = std::make_unique<juce::XmlElement> (shared::xml::rootTag);
    documents.writePreset (*root);
    return root;
}

int DrivemodellerCellaroAudioProcessor::loadPatchXml (const juce::XmlElement* document, bool presetFile)
{
    if (document == nullptr)
        return LoadResult::notAPreset;
    if (!presetFile)
    {
        // A state document answers stateRead whether or not its root matched; after a read,
        // setCurrentProgram pushes the current program to the parameters and modules.
        if (documents.readFullState (*document))
            setCurrentProgram (store.getCurrentProgram());
        return LoadResult::stateRead;
    }

    const juce::XmlElement* properties = nullptr;
    const auto check = PatchDocuments::checkPreset (document, properties);
    // notAPreset and foreignProduct return before anything changes.
    if (check != LoadResult::presetApplied)
        return check;
    suspendProcessing (true);
    chain->setModulesSynced (false);
    // forEachPresetValue skips locked parameters; each value goes through setValueNotifyingHost
    // and each text through setTextParameter.
    documents.forEachPresetValue (
        *properties,
        [this] (int index, float value) { parameters.parameter (index).setValueNotifyingHost (value); },
        [this] (int index, const juce::String& text) { setTextParameter (index, text); });
    if (chain->isPrepared())
    {
        flags.raiseAllModuleFlags();
        syncModules();
    }
    suspendProcessing (false);
    // The version is checked only after applying, so a newer preset is applied and reported as
    // such.
    return PatchDocuments::appliedResult (*properties);
}

int DrivemodellerCellaroAudioProcessor::loadPreset (const juce::XmlElement* document)
{
    const int result = loadPatchXml (document, true);
    // The host is told of new settings even when the preset was refused.
    announceNewSettings();
    return result;
}

bool DrivemodellerCellaroAudioProcessor::loadCurrentProgramXml (const juce::XmlElement* document)
{
    // A null document or a foreign root changes nothing and gives false; otherwise
    // setCurrentProgram pushes the program just read.
    if (document == nullptr || !documents.readCurrentProgram (*document))
        return false;
    setCurrentProgram (store.getCurrentProgram());
    return true;
}

bool DrivemodellerCellaroAudioProcessor::isPresetModified (const juce::XmlElement* document) const
{
    return documents.isPresetModified (document);
}

void DrivemodellerCellaroAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root (shared::xml::rootTag);
    // copyXmlToBinary is JUCE's helper that stores the XML in the host's memory block.
    copyXmlToBinary (documents.writeFullState (root), destData);
}

void DrivemodellerCellaroAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root (shared::xml::rootTag);
    copyXmlToBinary (documents.writeCurrentProgram (root), destData);
}

void DrivemodellerCellaroAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The parsed document is kept in lastState; when readBlob gives nullptr, nothing is loaded.
    lastState = StateBlobReader::readBlob (data, sizeInBytes);
    if (lastState != nullptr)
    {
        loadPatchXml (lastState.get(), false);
        announceNewSettings();
    }
}

void DrivemodellerCellaroAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    lastState = StateBlobReader::readBlob (data, sizeInBytes);
    // The host is told only when the document was read.
    if (loadCurrentProgramXml (lastState.get()))
        announceNewSettings();
}

void DrivemodellerCellaroAudioProcessor::announceNewSettings()
{
    // Program names and values changed; the latency did not (it is reported by
    // setLatencySamples whenever it does), and a host told otherwise may restart processing.
    updateHostDisplay (ChangeDetails().withParameterInfoChanged (true).withProgramChanged (true));
}
