// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/PresetLibrary.h"

#include "plugin/AppInfo.h"
#include "plugin/presets/AtomicFileWriter.h"
#include "plugin/presets/FileDisplayName.h"
#include "plugin/presets/PresetFileReader.h"

namespace
{
// A refusal to show: applied is false and showMessage true, so the caller displays title and
// message.
PresetLibrary::Outcome failure (const juce::String& title, const juce::String& message)
{
    return { false, true, title, message };
}
} // namespace

PresetLibrary::PresetLibrary (EditorInterface& processorIn)
    : PresetLibrary (processorIn, AppInfo::getUserPresetFolder (false),
                     AppInfo::getDefaultPresetFile (processorIn.getPresetExtension(), false))
{
}

PresetLibrary::PresetLibrary (EditorInterface& processorIn, juce::File presetFolder, juce::File defaultPreset)
    : processor (processorIn)
    , defaultPresetFile (std::move (defaultPreset))
    , resolver (std::move (presetFolder))
{
}

void PresetLibrary::rescan()
{
    // The scanner empties tree before listing, so indexes into files() can shift after each
    // rescan.
    scanner.scan (resolver.getPresetFolder(), processor.getPresetExtension(), true, tree);
}

int PresetLibrary::indexOfPreset (const juce::String& storedPath) const
{
    // A linear search by File equality; the empty File that resolve returns for a refused path
    // never matches, so such a path falls through to the default preset, and to -1 when that is
    // not listed either.
    const auto find = [this] (const juce::File& file)
    {
        if (file == juce::File())
            return -1;
        for (size_t i = 0; i < tree.files.size(); ++i)
            if (tree.files[i] == file)
                return (int) i;
        return -1;
    };
    if (const int index = find (resolver.resolve (storedPath)); index >= 0)
        return index;
    return find (defaultPresetFile);
}

juce::String PresetLibrary::presetName (const juce::String& storedPath) const
{
    const int index = indexOfPreset (storedPath);
    return index >= 0 ? fileDisplayName (tree.files[(size_t) index].getFullPathName()) : juce::String();
}

bool PresetLibrary::isCurrentPresetModified()
{
    const int index = indexOfCurrentPreset();
    if (index < 0)
        return false;
    // The cache parses again only when the file's time or size changed; a file that cannot be
    // parsed counts as unmodified.
    const auto* document = cache.get (tree.files[(size_t) index]);
    return document != nullptr && processor.isPresetModified (document);
}

juce::String PresetLibrary::currentPresetLabel()
{
    const auto name = presetName (processor.getPresetPath());
    // The mark needs a listed name: "Bass" with a changed sound becomes "Bass*", while "" stays ""
    // without reading any file.
    return name.isNotEmpty() && isCurrentPresetModified() ? name + "*" : name;
}

PresetLibrary::Outcome PresetLibrary::newerPresetMessage (const juce::File& file)
{
    return { true, true, fileDisplayName (file.getFullPathName(), true),
             "This preset was saved by a newer version of " + juce::String (AppInfo::productName)
                 + ". Settings it has and this version does not know were left out.",
             true };
}

PresetLibrary::Outcome PresetLibrary::loadPreset (int index)
{
    // An index outside files() returns the default Outcome: nothing applied, nothing shown.
    if (index < 0 || index >= (int) tree.files.size())
        return {};
    return loadPresetFile (tree.files[(size_t) index]);
}

PresetLibrary::Outcome PresetLibrary::loadPresetFile (const juce::File& file)
{
    auto document = PresetFileReader::read (file);
    if (!document.isValid())
        return failure ("Preset not loaded", "\"" + fileDisplayName (file.getFullPathName(), true)
                                                 + "\" was not loaded: " + document.problem + ".");

    // The file passed the reader's checks, yet the processor can still refuse it; only its two
    // applied results count as a load.
    const int result = processor.loadPreset (document.xml.get());
    if (result != EditorInterface::presetApplied && result != EditorInterface::newerPresetApplied)
        return failure ("Preset not loaded", "\"" + fileDisplayName (file.getFullPathName(), true)
                                                 + "\" was not loaded: the file is not a preset.");

    // The path is stored and the mark recheck raised only after the preset was applied, so a
    // refused file leaves the current preset as it was.
    processor.setPresetPath (file.getFullPathName());
    ChangeFlags::raise (processor.getChangeFlags().recheckPresetMark);
    return result == EditorInterface::newerPresetApplied ? newerPresetMessage (file) : Outcome::success();
}

PresetLibrary::Outcome PresetLibrary::savePreset (const juce::File& file)
{
    const auto document = processor.createPresetXml();
    // A null document from the processor becomes a failed Result and is reported through the same
    // message as a write error.
    const auto written = document != nullptr ? AtomicFileWriter::writeXml (file, *document)
                                             : juce::Result::fail ("nothing to save");
    if (written.failed())
        return failure ("Preset not saved",
                        "The preset could not be saved to " + written.getErrorMessage() + ".");

    // Forgotten because a rewrite can keep the old time and size; the folder is allowed so full
    // paths into a dialog-chosen folder resolve later; rescan comes last so the new file is
    // listed.
    cache.forget (file);
    resolver.allowFolder (file.getParentDirectory()); // the user chose it, or it is inside already
    processor.setPresetPath (file.getFullPathName());
    ChangeFlags::raise (processor.getChangeFlags().recheckPresetMark);
    rescan();
    return Outcome::success();
}

void PresetLibrary::saveCurrentPreset (const OverwriteQuestion& ask,
                                       std::function<void (const Outcome&)> done)
{
    const auto file = resolver.saveTarget (processor.getPresetPath());
    // The answer callback captures this, so the library must outlive the question; a no reports
    // the default Outcome, and done may be empty.
    ask (fileDisplayName (file.getFullPathName()),
         [this, file, done = std::move (done)] (bool yes)
         {
             const auto outcome = yes ? savePreset (file) : Outcome();
             if (done)
                 done (outcome);
         });
}

juce::Result PresetLibrary::prepareSaveAsFolder()
{
    const auto& folder = resolver.getPresetFolder();
    // An existing folder is ok; otherwise the Result of createDirectory is returned as it is.
    return folder.isDirectory() ? juce::Result::ok() : folder.createDirectory();
}
