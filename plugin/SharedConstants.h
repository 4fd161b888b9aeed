// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Names shared by the state documents, the processor and the editor. Plain character
// constants: nothing here needs JUCE to be running when the library loads.
namespace shared
{
// Written without the dot; the default preset path carries it as ".tvdcp".
inline constexpr const char* presetFileExtension = "tvdcp";

namespace xml
{
    // Every reader rejects a document whose root has another tag.
    inline constexpr const char* rootTag = "torvelPatch";
    inline constexpr const char* versionAttribute = "version";
    inline constexpr const char* documentVersion = "1.0";
    inline constexpr const char* deviceNameTag = "DeviceName";
    inline constexpr const char* deviceNameText = "Drivemodeller Cel";
    // Readers take this element's attributes by position, so the order in which they are written
    // is part of the format.
    inline constexpr const char* propertiesTag = "Properties";
    inline constexpr const char* productIdAttribute = "deviceProductID";
    inline constexpr const char* deviceVersionAttribute = "deviceVersion";
    inline constexpr const char* presetVersionAttribute = "presetVersion";
    // A preset whose version reads above 1.0 is still applied but reported as newer.
    inline constexpr const char* presetVersion = "1.0";
    inline constexpr const char* activePresetAttribute = "activePreset";
    // Used on each Preset of a full state and as the fourth Properties attribute of a
    // current-program document.
    inline constexpr const char* activeChannelAttribute = "activeChannel";
    inline constexpr const char* presetTag = "Preset";
    inline constexpr const char* presetAttribute = "preset";
    inline constexpr const char* channelTag = "Channel";
    inline constexpr const char* channelAttribute = "channel";
    inline constexpr const char* presetPathAttribute = "presetPath";
    inline constexpr const char* valueTag = "Value";
    inline constexpr const char* textTag = "Text";
    inline constexpr const char* propertyAttribute = "property";
    inline constexpr const char* typeAttribute = "type";
    inline constexpr const char* booleanType = "boolean";
    inline constexpr const char* numberType = "number";
    inline constexpr const char* textType = "text";
    // Holds one boolean Value per lock flag.
    inline constexpr const char* staticParametersTag = "StaticParameterProperties";
    // id and value are the attributes of MISCELLANEOUS elements; VIEW stores 0 or 1, SCALE a
    // double.
    inline constexpr const char* idAttribute = "id";
    inline constexpr const char* valueAttribute = "value";
    inline constexpr const char* viewKey = "VIEW";
    inline constexpr const char* scaleKey = "SCALE";
    inline constexpr const char* miscellaneousTag = "MISCELLANEOUS";
} // namespace xml
} // namespace shared
