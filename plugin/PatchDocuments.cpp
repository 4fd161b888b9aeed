// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/PatchDocuments.h"

#include "plugin/AppInfo.h"
#include "plugin/PatchCodec.h"
#include "plugin/SharedConstants.h"

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace xml = shared::xml;

namespace
{
// The editor's scale: window width / 650, from 650 to 1300 pixels.
constexpr double minEditorScale = 1.0;
// readFullState clamps a restored scale into these bounds, so 3.5 becomes 2.0 and 0.5 becomes 1.0.
constexpr double maxEditorScale = 2.0;

// Only direct children are searched and the first match wins, so the preset paths never see a
// second "Properties"; nullptr when there is none.
const juce::XmlElement* firstChildNamed (const juce::XmlElement& parent, const char* tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->hasTagName (tag))
            return child;
    return nullptr;
}

// Matches the id attribute on a child of any tag, and the first match wins.
const juce::XmlElement* firstChildWithId (const juce::XmlElement& parent, const char* id)
{
    for (auto* child : parent.getChildIterator())
        if (child->getStringAttribute (xml::idAttribute) == id)
            return child;
    return nullptr;
}

int channelOf (const juce::XmlElement& element, int position)
{
    // A missing or unreadable attribute reads as 0 before ProgramRecord::channelIndex maps it.
    return ProgramRecord::channelIndex (PatchCodec::intAttributeAt (element, position));
}
} // namespace

juce::String PatchDocuments::propertyOf (const juce::XmlElement& element)
{
    // Writers set the property attribute first on every Value and Text element, so position 1
    // holds the name.
    return PatchCodec::attributeAt (element, 1);
}

juce::String PatchDocuments::contentOf (const juce::XmlElement& element)
{
    return PatchCodec::contentOf (element);
}

juce::String PatchDocuments::textOf (const juce::XmlElement& element)
{
    return PatchCodec::textOf (element);
}

float PatchDocuments::decodedValue (const juce::XmlElement& element, int hostIndex) const
{
    return PatchCodec::decodeValue (store.info (hostIndex), contentOf (element));
}

//== Writers ===============================================================================

juce::XmlElement& PatchDocuments::writeHead (juce::XmlElement& root, const char* fourthAttribute,
                                             int fourthValue) const
{
    // The tag is set here, so the root passed in may carry any tag. The Properties attributes land
    // at fixed positions, product id 1, device version 2, preset version 3 and the optional fourth
    // at 4, which checkPreset, appliedResult and the readers take by position.
    root.setTagName (xml::rootTag);
    root.setAttribute (xml::versionAttribute, xml::documentVersion);
    root.createNewChildElement (xml::deviceNameTag)->addTextElement (xml::deviceNameText);
    auto* properties = root.createNewChildElement (xml::propertiesTag);
    properties->setAttribute (xml::productIdAttribute, AppInfo::productIdentifier);
    properties->setAttribute (xml::deviceVersionAttribute, AppInfo::versionString);
    properties->setAttribute (xml::presetVersionAttribute, xml::presetVersion);
    if (fourthAttribute != nullptr)
        properties->setAttribute (fourthAttribute, fourthValue);
    return *properties;
}

void PatchDocuments::writeChannel (juce::XmlElement& parent, const ProgramRecord& program, int channel) const
{
    const auto& slot = program.channel[(size_t) channel];
    // One element per parameter in store.infos() order, then one per text parameter; channel must
    // index into program.channel.
    for (const auto& parameter : store.infos())
        PatchCodec::writeValue (parent, parameter, slot.value[(size_t) parameter.hostIndex].get());
    for (int k = 0; k < store.getNumTextParameters(); ++k)
        PatchCodec::writeText (parent, store.textInfo (k).name, slot.text[(size_t) k]);
}

void PatchDocuments::writeChannelElement (juce::XmlElement& parent, const ProgramRecord& program,
                                          int channel) const
{
    auto* element = parent.createNewChildElement (xml::channelTag);
    // Attribute order is channel (1), preset path (2), then "escaped" when the path needed it (3);
    // the readers take the path at position 2.
    element->setAttribute (xml::channelAttribute, channel);
    PatchCodec::setTextAttribute (*element, xml::presetPathAttribute, program.presetPath[(size_t) channel]);
    writeChannel (*element, program, channel);
}

void PatchDocuments::writeLocks (juce::XmlElement& root) const
{
    auto* statics = root.createNewChildElement (xml::staticParametersTag);
    for (const auto& flag : store.lockFlags())
    {
        auto* e = statics->createNewChildElement (xml::valueTag);
        e->setAttribute (xml::propertyAttribute, flag.name);
        e->setAttribute (xml::typeAttribute, xml::booleanType);
        // Locks are boolean Value elements, the same shape readLocks reads back by property and
        // content.
        e->addTextElement (flag.locked.get() ? "true" : "false");
    }
}

juce::XmlElement& PatchDocuments::writePreset (juce::XmlElement& root) const
{
    // A preset has no fourth attribute and puts the active channel's Value and Text elements
    // straight under Properties, where forEachPresetValue looks for them.
    auto& properties = writeHead (root, nullptr, 0);
    writeChannel (properties, store.current(), store.current().getActiveChannel());
    return root;
}

juce::XmlElement& PatchDocuments::writeFullState (juce::XmlElement& root) const
{
    // Position 4 holds the current program index, which readFullState reads back as activePreset.
    auto& properties = writeHead (root, xml::activePresetAttribute, store.getCurrentProgram());
    for (int p = 0; p < numPrograms; ++p)
    {
        const auto& program = store.program (p);
        auto* preset = properties.createNewChildElement (xml::presetTag);
        // The preset index is written, but readers match presets by order; activeChannel at
        // position 2 is what channelOf (*preset, 2) reads.
        preset->setAttribute (xml::presetAttribute, p);
        preset->setAttribute (xml::activeChannelAttribute, program.getActiveChannel());
        for (int ch = 0; ch < numChannels; ++ch)
            writeChannelElement (*preset, program, ch);
    }
    writeLocks (root);

    auto* view = root.createNewChildElement (xml::miscellaneousTag);
    view->setAttribute (xml::idAttribute, xml::viewKey);
    // View is written as 1 or 0 and scale as a double, each in the value attribute of a
    // Miscellaneous element that readFullState finds by id.
    view->setAttribute (xml::valueAttribute, store.cabinetView.get() ? 1 : 0);
    auto* scale = root.createNewChildElement (xml::miscellaneousTag);
    scale->setAttribute (xml::idAttribute, xml::scaleKey);
    scale->setAttribute (xml::valueAttribute, (double) store.editorScale.get());
    return root;
}

juce::XmlElement& PatchDocuments::writeCurrentProgram (juce::XmlElement& root) const
{
    const auto& program = store.current();
    // Here position 4 holds the active channel, and channel elements sit directly under Properties
    // with no Preset level in between.
    auto& properties = writeHead (root, xml::activeChannelAttribute, program.getActiveChannel());
    for (int ch = 0; ch < numChannels; ++ch)
        writeChannelElement (properties, program, ch);
    writeLocks (root);
    return root;
}

//== Readers ===============================================================================

void PatchDocuments::readChannel (const juce::XmlElement* first, ChannelSlot& slot) const
{
    for (auto* e = first; e != nullptr; e = e->getNextElement())
    {
        // Each element is matched against every parameter and text name; unknown names are
        // skipped, and when a name repeats the last element wins. Locks are not consulted, so a
        // state restores locked values too.
        const auto property = propertyOf (*e);
        for (const auto& parameter : store.infos())
            if (parameter.name == property)
                slot.value[(size_t) parameter.hostIndex].set (decodedValue (*e, parameter.hostIndex));
        for (int k = 0; k < store.getNumTextParameters(); ++k)
            if (store.textInfo (k).name == property)
                slot.text[(size_t) k] = textOf (*e);
    }
}

void PatchDocuments::readLocks (const juce::XmlElement* first)
{
    for (auto* e = first; e != nullptr; e = e->getNextElement())
        store.setLocked (propertyOf (*e), PatchCodec::contentIsTrue (*e));
}

bool PatchDocuments::readCurrentProgram (const juce::XmlElement& document)
{
    if (!document.hasTagName (xml::rootTag))
        return false;
    // The program is read into a copy and assigned only at the end; the locks, though, are set on
    // the store as they are met.
    auto program = store.current();
    for (auto* child : document.getChildIterator())
    {
        if (child->hasTagName (xml::propertiesTag))
        {
            program.activeChannel.set (channelOf (*child, 4));
            int k = 0;
            // Channel elements are taken by order, not by their channel attribute, and any beyond
            // numChannels are ignored.
            for (auto* channel = child->getFirstChildElement(); channel != nullptr && k < numChannels;
                 channel = channel->getNextElement(), ++k)
            {
                program.presetPath[(size_t) k] = PatchCodec::textAttributeAt (*channel, 2);
                readChannel (channel->getFirstChildElement(), program.channel[(size_t) k]);
            }
        }
        else if (child->hasTagName (xml::staticParametersTag))
        {
            readLocks (child->getFirstChildElement());
        }
    }
    store.current() = program;
    return true;
}

bool PatchDocuments::readFullState (const juce::XmlElement& document)
{
    if (!document.hasTagName (xml::rootTag))
        return false;

    // Read into copies, so that nothing is half-applied; programs absent from the
    // document keep their contents.
    auto readPrograms = store.allPrograms();
    // -1 means no channel element has matched the active preset and channel yet.
    int rememberedProgram = -1, rememberedChannel = 0;
    for (auto* child : document.getChildIterator())
    {
        if (child->hasTagName (xml::propertiesTag))
        {
            const int activePreset = PatchCodec::intAttributeAt (*child, 4);
            int i = 0;
            for (auto* preset = child->getFirstChildElement(); preset != nullptr && i < numPrograms;
                 preset = preset->getNextElement(), ++i)
            {
                auto& program = readPrograms[(size_t) i];
                const int active = channelOf (*preset, 2);
                program.activeChannel.set (active);
                int j = 0;
                for (auto* channel = preset->getFirstChildElement(); channel != nullptr && j < numChannels;
                     channel = channel->getNextElement(), ++j)
                {
                    program.presetPath[(size_t) j] = PatchCodec::textAttributeAt (*channel, 2);
                    // With activePreset 2 and activeChannel 1, preset 2 must list at least two
                    // channel elements to be remembered; otherwise the fallback to program 0,
                    // channel 0 applies below.
                    if (i == activePreset && j == active)
                    {
                        rememberedProgram = i;
                        rememberedChannel = j;
                    }
                    readChannel (channel->getFirstChildElement(), program.channel[(size_t) j]);
                }
            }
        }
        else if (child->hasTagName (xml::staticParametersTag))
        {
            readLocks (child->getFirstChildElement());
        }
    }

    if (auto* view = firstChildWithId (document, xml::viewKey))
        store.cabinetView.set (view->getBoolAttribute (xml::valueAttribute));
    // A scale without a value (missing or blank) leaves the scale as it is.
    auto* scale = firstChildWithId (document, xml::scaleKey);
    // getDoubleAttribute reads a blank value as 0, which would clamp to 1.0, so blank values are
    // skipped; a non-finite value is ignored as well.
    if (scale != nullptr && scale->getStringAttribute (xml::valueAttribute).trim().isNotEmpty())
    {
        const double value = scale->getDoubleAttribute (xml::valueAttribute);
        if (std::isfinite (value))
            store.editorScale.set ((float) juce::jlimit (minEditorScale, maxEditorScale, value));
    }

    store.allPrograms() = readPrograms;
    if (rememberedProgram < 0)
    {
        rememberedProgram = 0;
        rememberedChannel = 0;
    }
    store.setCurrentProgram (rememberedProgram);
    // Set after setCurrentProgram, so the remembered channel, or 0 in the fallback, overrides what
    // the Preset element gave.
    store.program (rememberedProgram).activeChannel.set (rememberedChannel);
    return true;
}

PatchDocuments::LoadResult PatchDocuments::checkPreset (const juce::XmlElement* document,
                                                        const juce::XmlElement*& properties)
{
    // properties is set even when the product is foreign, so a caller gets the element with
    // foreignProduct; it is nullptr only with notAPreset.
    properties = document != nullptr && document->hasTagName (xml::rootTag)
                     ? firstChildNamed (*document, xml::propertiesTag)
                     : nullptr;
    if (properties == nullptr)
        return notAPreset;
    // The product identifier is compared as the text at position 1, where writeHead puts it.
    if (PatchCodec::attributeAt (*properties, 1) != AppInfo::productIdentifier)
        return foreignProduct;
    return presetApplied;
}

PatchDocuments::LoadResult PatchDocuments::appliedResult (const juce::XmlElement& properties)
{
    // Position 3 holds the preset version: "1.1" gives newerPresetApplied, while "1" or a missing
    // attribute (read as 0) gives presetApplied.
    return PatchCodec::attributeAt (properties, 3).getDoubleValue() > 1.0 ? newerPresetApplied
                                                                          : presetApplied;
}

//== Modified mark =========================================================================

bool PatchDocuments::isPresetModified (const juce::XmlElement* document) const
{
    const juce::XmlElement* properties = nullptr;
    // A document that is not a preset reports unmodified.
    if (document == nullptr || !document->hasTagName (xml::rootTag)
        || (properties = firstChildNamed (*document, xml::propertiesTag)) == nullptr)
        return false;

    // What loading the document would apply, exactly as loading decodes it: the first
    // "Properties", the last element of a name winning, a non-finite or out-of-range number
    // as the value it gives, locked parameters left out. A preset just loaded is unmodified.
    std::array<std::optional<float>, numHostParameters> values;
    // The optionals mark which parameters and texts the document sets; those it leaves out are not
    // compared.
    std::vector<std::optional<juce::String>> texts ((size_t) store.getNumTextParameters());
    forEachPresetValue (
        *properties, [&values] (int index, float v) { values[(size_t) index] = v; },
        [&texts] (int index, const juce::String& text) { texts[(size_t) index] = text; });

    const auto& slot = store.current().active();
    // Written values carry five decimals, so a saved 0.1234567 reads back as 0.12346, 0.0000033
    // away, which stays under this tolerance.
    constexpr float tolerance = 0.00001f;
    for (const auto& parameter : store.infos())
    {
        const auto& applied = values[(size_t) parameter.hostIndex];
        if (!applied.has_value())
            continue;
        const float stored = slot.value[(size_t) parameter.hostIndex].get();
        if (parameter.maximum == 0)
        {
            // Switches compare by which side of 0.5 they fall on, the threshold writeValue uses.
            if ((stored >= 0.5f) != (*applied >= 0.5f))
                return true;
        }
        else if (parameter.isChoice)
        {
            if (PatchCodec::choiceOf (parameter, stored) != PatchCodec::choiceOf (parameter, *applied))
                return true;
        }
        else if (!(std::abs (stored - *applied) < tolerance))
        {
            // The negated comparison above makes a NaN difference count as modified.
            return true;
        }
    }
    // Texts compare exactly, as textOf decodes them.
    for (size_t k = 0; k < texts.size(); ++k)
        if (texts[k].has_value() && slot.text[k] != *texts[k])
            return true;
    return false;
}
