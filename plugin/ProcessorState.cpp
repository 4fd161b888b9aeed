// Host state, current-program state and preset documents: all "torvelPatch" XML, the first
// two wrapped in JUCE's binary-XML blob. Readers take attributes by position and treat
// every document as hostile: extra elements are ignored, values come back inside 0..1.
#include "plugin/AppInfo.h"
#include "plugin/PatchCodec.h"
#include "plugin/PluginProcessor.h"
#include "plugin/SharedConstants.h"
#include "plugin/StateBlobReader.h"

namespace xml = shared::xml;

namespace
{
// The editor's scale: window width / 650, from 650 to 1300 pixels.
constexpr double minEditorScale = 1.0;
// The scale read from a state is clamped into minEditorScale..maxEditorScale, so 2.0 is the
// largest window, 1300 pixels wide.
constexpr double maxEditorScale = 2.0;

// Looks only at direct children and returns the first whose tag matches, or nullptr; loadPatchXml
// uses it to find Properties in a preset file.
const juce::XmlElement* firstChildNamed (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->hasTagName (tag))
            return child;
    return nullptr;
}

// Matches on the id attribute whatever the child's tag, so the VIEW and SCALE entries are found
// among any children; nullptr when no child carries that id.
const juce::XmlElement* firstChildWithId (const juce::XmlElement& parent, const char* id)
{
    for (auto* child : parent.getChildIterator())
        if (child->getStringAttribute (xml::idAttribute) == id)
            return child;
    return nullptr;
}

// Reduces any stored or read channel to A or B: 1 stays 1, while 0, 2 or -1 all become 0.
int channelIndex (int value) noexcept
{
    return value == 1 ? 1 : 0;
}
} // namespace

//== Writers ===============================================================================

juce::XmlElement& DrivemodellerCellaroAudioProcessor::writeHead (juce::XmlElement& root,
                                                                 const char* fourthAttribute, int fourthValue,
                                                                 bool withFourth)
{
    // The order of the setAttribute calls matters: readers take Properties attributes by position,
    // so product id, device version, preset version and the optional fourth value must keep this
    // order.
    root.setTagName (xml::rootTag);
    root.setAttribute (xml::versionAttribute, xml::documentVersion);
    root.createNewChildElement (xml::deviceNameTag)->addTextElement (xml::deviceNameText);
    auto* properties = root.createNewChildElement (xml::propertiesTag);
    properties->setAttribute (xml::productIdAttribute, AppInfo::productIdentifier);
    properties->setAttribute (xml::deviceVersionAttribute, AppInfo::versionString);
    properties->setAttribute (xml::presetVersionAttribute, xml::presetVersion);
    // Full states put activePreset here and current-program documents put activeChannel; preset
    // files leave it out.
    if (withFourth)
        properties->setAttribute (fourthAttribute, fourthValue);
    // Returns Properties so callers can hang channel values or Preset elements under it.
    return *properties;
}

void DrivemodellerCellaroAudioProcessor::writeChannelXml (juce::XmlElement& parent,
                                                          const ProgramRecord& program, int channel) const
{
    // Values are written in parameterInfos order with texts after them; readChannelXml matches
    // them back by name, so it does not rely on this order.
    const auto& slot = program.channel[(size_t) channel];
    for (int i = 0; i < numHostParameters; ++i)
        PatchCodec::writeValue (parent, parameterInfos[(size_t) i], *hostParameters[(size_t) i],
                                slot.value[(size_t) i]);
    for (int k = 0; k < numTextParameters; ++k)
        PatchCodec::writeText (parent, textParameterInfos[(size_t) k].name, slot.text[(size_t) k]);
}

void DrivemodellerCellaroAudioProcessor::writeStaticParametersXml (juce::XmlElement& root) const
{
    // One Value element per lock flag, with the text "true" or "false", read back by
    // readStaticParametersXml.
    auto* statics = root.createNewChildElement (xml::staticParametersTag);
    for (auto& flag : staticParameterFlags)
    {
        auto* e = statics->createNewChildElement (xml::valueTag);
        e->setAttribute (xml::propertyAttribute, flag->name);
        e->setAttribute (xml::typeAttribute, xml::booleanType);
        e->addTextElement (flag->locked.load() ? "true" : "false");
    }
}

juce::XmlElement& DrivemodellerCellaroAudioProcessor::createPatchXml (juce::XmlElement& root, bool presetFile)
{
    const int current = currentProgram.load();
    // A preset file holds only the active channel of the current program, its values directly
    // under Properties, with no Preset or Channel wrapper, no lock flags and no view or scale.
    if (presetFile)
    {
        auto& properties = writeHead (root, nullptr, 0, false);
        const auto& program = programs[(size_t) current];
        writeChannelXml (properties, program, channelIndex (program.activeChannel.load()));
        return root;
    }

    // A full state: activePreset names the current program, then one Preset per program, each
    // holding both channels with their preset paths, so numPrograms Presets of two Channels
    // apiece.
    auto& properties = writeHead (root, xml::activePresetAttribute, current, true);
    for (int p = 0; p < numPrograms; ++p)
    {
        const auto& program = programs[(size_t) p];
        auto* preset = properties.createNewChildElement (xml::presetTag);
        preset->setAttribute (xml::presetAttribute, p);
        preset->setAttribute (xml::activeChannelAttribute, channelIndex (program.activeChannel.load()));
        // Both channels are written even when one is inactive, so switching channel after a
        // restore finds its values.
        for (int ch = 0; ch < 2; ++ch)
        {
            auto* channel = preset->createNewChildElement (xml::channelTag);
            channel->setAttribute (xml::channelAttribute, ch);
            channel->setAttribute (xml::presetPathAttribute, program.presetPath[(size_t) ch]);
            writeChannelXml (*channel, program, ch);
        }
    }
    writeStaticParametersXml (root);

    // The view and the scale go in separate MISCELLANEOUS elements keyed by id, found again with
    // firstChildWithId.
    auto* view = root.createNewChildElement (xml::miscellaneousTag);
    view->setAttribute (xml::idAttribute, xml::viewKey);
    view->setAttribute (xml::valueAttribute, cabinetView.load() ? 1 : 0);
    auto* scale = root.createNewChildElement (xml::miscellaneousTag);
    scale->setAttribute (xml::idAttribute, xml::scaleKey);
    // Written as a double and clamped into 1..2 only when read back.
    scale->setAttribute (xml::valueAttribute, (double) editorScale.load());
    return root;
}

juce::XmlElement& DrivemodellerCellaroAudioProcessor::createCurrentProgramXml (juce::XmlElement& root)
{
    // Same head as a full state, but the fourth attribute is the active channel; both channels and
    // the lock flags follow, with no view or scale.
    const auto& program = programs[(size_t) currentProgram.load()];
    auto& properties =
        writeHead (root, xml::activeChannelAttribute, channelIndex (program.activeChannel.load()), true);
    for (int ch = 0; ch < 2; ++ch)
    {
        auto* channel = properties.createNewChildElement (xml::channelTag);
        channel->setAttribute (xml::channelAttribute, ch);
        channel->setAttribute (xml::presetPathAttribute, program.presetPath[(size_t) ch]);
        writeChannelXml (*channel, program, ch);
    }
    writeStaticParametersXml (root);
    return root;
}

void DrivemodellerCellaroAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root (xml::rootTag);
    // copyXmlToBinary is JUCE's wrapper that stores the XML as a binary blob for the host.
    copyXmlToBinary (createPatchXml (root, false), destData);
}

void DrivemodellerCellaroAudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root (xml::rootTag);
    copyXmlToBinary (createCurrentProgramXml (root), destData);
}

//== Readers ===============================================================================

void DrivemodellerCellaroAudioProcessor::readChannelXml (const juce::XmlElement* first,
                                                         ChannelSlot& slot) const
{
    // Walks the sibling chain from first; each element's property name is checked against every
    // parameter and text name, so unknown names are skipped and a repeated name keeps its last
    // value.
    for (auto* e = first; e != nullptr; e = e->getNextElement())
    {
        const auto property = PatchCodec::attributeAt (*e, 1);
        for (const auto& info : parameterInfos)
            if (info.name == property)
                slot.value[(size_t) info.hostIndex] =
                    PatchCodec::decodeValue (info, PatchCodec::contentOf (*e));
        for (const auto& text : textParameterInfos)
            if (text.name == property)
                slot.text[(size_t) text.index] = PatchCodec::contentOf (*e);
    }
}

void DrivemodellerCellaroAudioProcessor::readStaticParametersXml (const juce::XmlElement* first)
{
    for (auto* e = first; e != nullptr; e = e->getNextElement())
        for (auto& flag : staticParameterFlags)
            if (flag->name == PatchCodec::attributeAt (*e, 1))
                flag->locked.store (PatchCodec::contentIsTrue (*e));
}

void DrivemodellerCellaroAudioProcessor::readCurrentProgram (const juce::XmlElement& root)
{
    // Works on a copy of the current program and stores it back whole at the end.
    auto program = programs[(size_t) currentProgram.load()];
    for (auto* child : root.getChildIterator())
    {
        if (child->hasTagName (xml::propertiesTag))
        {
            // The fourth Properties attribute is the active channel, reduced to 0 or 1.
            program.activeChannel.store (channelIndex (PatchCodec::intAttributeAt (*child, 4)));
            int k = 0;
            // The first two children of Properties are channels A and B by position, whatever
            // their tag or channel attribute; further children are ignored and a missing one keeps
            // its earlier contents.
            for (auto* channel = child->getFirstChildElement(); channel != nullptr && k < 2;
                 channel = channel->getNextElement(), ++k)
            {
                program.presetPath[(size_t) k] = PatchCodec::attributeAt (*channel, 2);
                readChannelXml (channel->getFirstChildElement(), program.channel[(size_t) k]);
            }
        }
        else if (child->hasTagName (xml::staticParametersTag))
        {
            // Lock flags are set straight away, not on the copy.
            readStaticParametersXml (child->getFirstChildElement());
        }
    }
    // Stored before setCurrentProgram runs, so that call sees the values just read.
    programs[(size_t) currentProgram.load()] = program;
    setCurrentProgram (currentProgram.load());
}

int DrivemodellerCellaroAudioProcessor::loadPatchXml (const juce::XmlElement* document, bool presetFile)
{
    // Return codes: notAPreset for no document, a wrong root or no Properties; foreignProduct for
    // another product id; otherwise presetApplied or newerPresetApplied.
    if (document == nullptr)
        return notAPreset;

    if (presetFile)
    {
        const auto* properties =
            document->hasTagName (xml::rootTag) ? firstChildNamed (*document, xml::propertiesTag) : nullptr;
        if (properties == nullptr)
            return notAPreset;
        // Position 1 is the product id, the first attribute writeHead sets.
        if (PatchCodec::attributeAt (*properties, 1) != AppInfo::productIdentifier)
            return foreignProduct;

        // Processing stays suspended from the first value to the module sync, so no block runs on
        // a half-applied preset.
        suspendProcessing (true);
        modulesSynced.store (false, std::memory_order_release);
        applyPresetValuesXml (properties->getFirstChildElement());
        // Before preparation no module flags are raised and no sync runs.
        if (prepared.load())
        {
            flags.raiseAllModuleFlags();
            syncModules (false);
        }
        suspendProcessing (false);
        // Position 3 is the preset version: "1.0" gives presetApplied, "1.5" gives
        // newerPresetApplied, and text that is not a number reads as 0.
        return PatchCodec::attributeAt (*properties, 3).getDoubleValue() > 1.0 ? newerPresetApplied
                                                                               : presetApplied;
    }

    // A document with another root tag is reported as read but changes nothing.
    if (!document->hasTagName (xml::rootTag))
        return stateRead;

    // Read into copies, so that nothing is half-applied; programs absent from the
    // document keep their contents.
    auto readPrograms = programs;
    int rememberedProgram = -1, rememberedChannel = 0;
    for (auto* child : document->getChildIterator())
    {
        if (child->hasTagName (xml::propertiesTag))
        {
            // activePreset is the fourth attribute; a value outside the programs read leaves
            // rememberedProgram at -1.
            const int activePreset = PatchCodec::intAttributeAt (*child, 4);
            int i = 0;
            // Presets are taken by position, not by their preset attribute; at most numPrograms
            // are read, and programs beyond those present keep their contents.
            for (auto* preset = child->getFirstChildElement(); preset != nullptr && i < numPrograms;
                 preset = preset->getNextElement(), ++i)
            {
                auto& program = readPrograms[(size_t) i];
                const int active = channelIndex (PatchCodec::intAttributeAt (*preset, 2));
                program.activeChannel.store (active);
                int j = 0;
                for (auto* channel = preset->getFirstChildElement(); channel != nullptr && j < 2;
                     channel = channel->getNextElement(), ++j)
                {
                    program.presetPath[(size_t) j] = PatchCodec::attributeAt (*channel, 2);
                    // The current program and channel are remembered only when the active program
                    // has a Channel element at its active channel's position; e.g. activePreset 3
                    // with activeChannel 1 needs a second Channel in the fourth Preset.
                    if (i == activePreset && j == active)
                    {
                        rememberedProgram = i;
                        rememberedChannel = j;
                    }
                    readChannelXml (channel->getFirstChildElement(), program.channel[(size_t) j]);
                }
            }
        }
        else if (child->hasTagName (xml::staticParametersTag))
        {
            readStaticParametersXml (child->getFirstChildElement());
        }
    }

    // Without a VIEW element the view stays as it was.
    if (auto* view = firstChildWithId (*document, xml::viewKey))
        cabinetView.store (view->getBoolAttribute (xml::valueAttribute));
    // A scale without a value (missing or blank) leaves the scale as it is.
    auto* scale = firstChildWithId (*document, xml::scaleKey);
    if (scale != nullptr && scale->getStringAttribute (xml::valueAttribute).trim().isNotEmpty())
    {
        // Clamped into 1..2: 3.5 gives 2.0, 0.4 gives 1.0, and non-numeric text reads as 0 and
        // gives 1.0; values that are not finite are skipped.
        const double value = scale->getDoubleAttribute (xml::valueAttribute);
        if (std::isfinite (value))
            editorScale.store ((float) juce::jlimit (minEditorScale, maxEditorScale, value));
    }

    // The programs are replaced whole only after the document has been walked.
    programs = readPrograms;
    // When no active program was found, program 0 with channel A becomes current.
    if (rememberedProgram < 0)
    {
        rememberedProgram = 0;
        rememberedChannel = 0;
    }
    currentProgram.store (rememberedProgram);
    // In the fallback this forces program 0 to channel A, whatever its Preset said.
    programs[(size_t) rememberedProgram].activeChannel.store (rememberedChannel);
    // setCurrentProgram runs last, once programs and currentProgram hold the new state.
    setCurrentProgram (rememberedProgram);
    return stateRead;
}

void DrivemodellerCellaroAudioProcessor::applyPresetValuesXml (const juce::XmlElement* first)
{
    // Same name matching as readChannelXml, but values go to the host parameters through
    // setValueNotifyingHost so the host hears of them, and names for which isStaticParameter holds
    // keep their values.
    for (auto* e = first; e != nullptr; e = e->getNextElement())
    {
        const auto property = PatchCodec::attributeAt (*e, 1);
        for (const auto& info : parameterInfos)
            if (info.name == property && !isStaticParameter (info.name))
                hostParameters[(size_t) info.hostIndex]->setValueNotifyingHost (
                    PatchCodec::decodeValue (info, PatchCodec::contentOf (*e)));
        for (const auto& text : textParameterInfos)
            if (text.name == property)
                setTextParameter (text.index, PatchCodec::contentOf (*e));
    }
}

bool DrivemodellerCellaroAudioProcessor::loadCurrentProgramXml (const juce::XmlElement* document)
{
    // False for no document or another root tag; otherwise the current program is read and true
    // returned.
    if (document == nullptr || !document->hasTagName (xml::rootTag))
        return false;
    readCurrentProgram (*document);
    return true;
}

void DrivemodellerCellaroAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The parsed document is kept in lastState; a blob that readBlob cannot turn into a document
    // changes nothing.
    lastState = StateBlobReader::readBlob (data, sizeInBytes);
    if (lastState != nullptr)
        loadPatchXml (lastState.get(), false);
}

void DrivemodellerCellaroAudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    lastState = StateBlobReader::readBlob (data, sizeInBytes);
    // Only a torvelPatch root is read; anything else stays in lastState but is ignored.
    if (lastState != nullptr && lastState->hasTagName (xml::rootTag))
        readCurrentProgram (*lastState);
}

//== Modified mark =========================================================================

bool DrivemodellerCellaroAudioProcessor::isPresetModified (const juce::XmlElement* document) const
{
    if (document == nullptr || !document->hasTagName (xml::rootTag))
        return false;

    // Compares the document against the current program's active channel and returns true at the
    // first difference.
    const auto& slot = programs[(size_t) currentProgram.load()].active();
    constexpr float tolerance = 0.00001f;
    // Values are looked for directly under each Properties element, where preset files keep them.
    for (auto* properties : document->getChildWithTagNameIterator (xml::propertiesTag))
    {
        for (auto* e = properties->getFirstChildElement(); e != nullptr; e = e->getNextElement())
        {
            const auto property = PatchCodec::attributeAt (*e, 1);
            // Values of locked flags never count as a change.
            bool locked = false;
            for (auto& flag : staticParameterFlags)
                if (flag->name == property)
                    locked = flag->locked.load();
            if (locked)
                continue;

            const int host = hostIndexOfName (property.toRawUTF8());
            if (host >= 0)
            {
                const auto& info = parameterInfos[(size_t) host];
                const float stored = slot.value[(size_t) host];
                // Numbers are compared normalised: with maximum 10 and content "7" the document
                // gives 0.7, and a stored 0.700004 counts as equal under the 0.00001 tolerance; a
                // NaN on either side counts as modified.
                if (info.maximum > 0)
                {
                    const float number = (float) PatchCodec::contentOf (*e).getDoubleValue();
                    if (!(std::abs (stored - number / (float) info.maximum) < tolerance))
                        return true;
                }
                else
                {
                    // Parameters without a positive maximum are on/off: the stored value counts as
                    // on from 0.5, and the content as on when contentIsTrue holds.
                    const float on = stored >= 0.5f ? 1.0f : 0.0f;
                    if (std::abs (on - (PatchCodec::contentIsTrue (*e) ? 1.0f : 0.0f)) >= tolerance)
                        return true;
                }
                continue;
            }
            // A text parameter decides the result by comparing the whole string with the stored
            // text.
            for (const auto& text : textParameterInfos)
                if (text.name == property)
                    return slot.text[(size_t) text.index] != PatchCodec::contentOf (*e);
        }
    }
    // No difference found, or the document has no Properties element at all.
    return false;
}
