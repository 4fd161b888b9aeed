// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/FactoryPresetInstaller.h"

#include "dsp/common/RegularFile.h"
#include "plugin/AppInfo.h"
#include "plugin/presets/AtomicFileWriter.h"

#if JUCE_WINDOWS
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <vector>
#include <windows.h>
#endif

namespace
{
// Depth 0 is the source folder itself. A folder nine levels below it is skipped whole, together
// with everything under it.
constexpr int maxFolderDepth = 8;
// This is 16 MiB (16,777,216 bytes), passed as the limit to RegularFile::readAll. A file it
// refuses is reported as a failure.
constexpr size_t maxFileBytes = 16 << 20;
#if JUCE_WINDOWS
// This is passed to visited.contains, so on Windows two spellings of one folder that differ only
// in case count as the same folder.
constexpr bool namesIgnoreCase = true;
#else
constexpr bool namesIgnoreCase = false;
#endif

// The folder a path leads to after every link on the way. On Windows JUCE's getLinkedTarget
// follows no directory link or junction: there the system names the folder it opened.
juce::String realPathOf (const juce::File& folder)
{
#if JUCE_WINDOWS
    // Access 0 asks only for metadata. FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a
    // folder rather than a file, and the share flags keep other programs from being blocked while
    // the handle is open.
    const auto handle = CreateFileW (folder.getFullPathName().toWideCharPointer(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle != INVALID_HANDLE_VALUE)
    {
        // 32768 wide characters is the longest path Windows allows. When the buffer is too small,
        // GetFinalPathNameByHandleW returns the size it needs, which the check below rejects.
        std::vector<wchar_t> name (32768);
        const auto length =
            GetFinalPathNameByHandleW (handle, name.data(), (DWORD) name.size(), FILE_NAME_NORMALIZED);
        CloseHandle (handle);
        if (length > 0 && length < name.size())
            return juce::String (name.data());
    }
    // When the folder cannot be opened or its name resolved, the path as given stands in. A loop
    // through such a folder then ends at maxFolderDepth.
    return folder.getFullPathName();
#else
    return folder.getLinkedTarget().getFullPathName();
#endif
}
} // namespace

// The embedded pointer is stored as given and not owned. It must outlive the installer, and it may
// be null.
FactoryPresetInstaller::Sources FactoryPresetInstaller::standardSources (const FactoryPresetArchive* embedded)
{
    const auto product = AppInfo::folders().defaultPresetsFolder.getChildFile (AppInfo::productFileName);
    Sources s;
    s.versionedFolder = product.getChildFile (juce::String ("Ver.") + AppInfo::versionString);
    s.generalFolder = product.getChildFile ("All");
    s.embedded = embedded;
    return s;
}

FactoryPresetInstaller::FactoryPresetInstaller (Sources sourcesIn, juce::File userPresetFolderIn)
    : sources (std::move (sourcesIn))
    , userPresetFolder (std::move (userPresetFolderIn))
{
}

// A forced install clears the flag first, so the flag ends true only when this run installs the
// versioned set without a failure. Without force, a set flag returns an empty report.
FactoryPresetInstaller::Report FactoryPresetInstaller::installDefaultPresets (bool force, bool& v100Copied)
{
    Report report;
    if (force)
        v100Copied = false;
    else if (v100Copied)
        return report;

    // This is read before any copy, because the first write creates the user folder.
    const bool userFolderExisted = userPresetFolder.isDirectory();

    // The built-in archive is used only when the versioned folder is absent. If copying the folder
    // fails, the archive is not tried.
    if (sources.versionedFolder.isDirectory())
        v100Copied = copyFolder (sources.versionedFolder, report);
    else if (sources.embedded != nullptr && !sources.embedded->isEmpty())
        v100Copied = copyArchive (*sources.embedded, report);

    // The general set fills in when no versioned set was installed, but only for a user folder
    // created by this run or on a forced install. A user who already had a folder and deleted
    // general presets does not get them back unasked. For example, with no versioned folder, no
    // archive and an existing user folder, nothing is copied unless force is set.
    if (!v100Copied && (force || !userFolderExisted) && sources.generalFolder.isDirectory())
        copyFolder (sources.generalFolder, report);
    return report;
}

// Success means this call added no failure; kept files do not count against it. Each call starts
// with an empty visited list.
bool FactoryPresetInstaller::copyFolder (const juce::File& source, Report& report)
{
    const int failuresBefore = report.failures.size();
    juce::StringArray visited;
    copyFolder (source, userPresetFolder, 0, visited, report);
    return report.failures.size() == failuresBefore;
}

void FactoryPresetInstaller::copyFolder (const juce::File& source, const juce::File& target, int depth,
                                         juce::StringArray& visited, Report& report)
{
    // A link back to a folder already copied ends the walk there (Windows names folders
    // without regard to case).
    const auto real = realPathOf (source);
    // The depth is checked before the visited list, and the folder is recorded before its entries
    // are walked. A link leading back up therefore stops at its first repeat.
    if (depth > maxFolderDepth || visited.contains (real, namesIgnoreCase))
        return;
    visited.add (real);

    for (const auto& entry : juce::RangedDirectoryIterator (
             source, false, "*", juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles))
    {
        const auto& file = entry.getFile();
        if (entry.isDirectory())
        {
            // The matching target sub-folder is not created here. It appears only when writeNew
            // writes a file into it, so a source folder with no files leaves no trace.
            copyFolder (file, target.getChildFile (file.getFileName()), depth + 1, visited, report);
            continue;
        }
        const auto destination = target.getChildFile (file.getFileName());
        // This cheap check avoids reading the source file at all. writeNew still refuses a file
        // that appears after this point.
        if (destination.exists())
        {
            ++report.kept;
            continue;
        }
        std::string bytes;
        const auto status = RegularFile::readAll (file.getFullPathName().toRawUTF8(), maxFileBytes, bytes);
        if (status != RegularFile::Status::ok)
        {
            report.failures.add ("\"" + file.getFullPathName() + "\": " + RegularFile::describe (status));
            continue;
        }
        // Only a successful read reaches here. The failure message from a write comes from
        // AtomicFileWriter and already names the file.
        installFile (destination, bytes.data(), bytes.size(), report);
    }
}

bool FactoryPresetInstaller::copyArchive (const FactoryPresetArchive& archive, Report& report)
{
    const int failuresBefore = report.failures.size();
    for (const auto& entry : archive.entries)
    {
        // relativePath may contain sub-folders. getChildFile resolves it under the user folder,
        // and writeNew creates the folders it needs.
        const auto destination = userPresetFolder.getChildFile (entry.relativePath);
        if (destination.exists())
        {
            ++report.kept;
            continue;
        }
        installFile (destination, entry.bytes.getData(), entry.bytes.getSize(), report);
    }
    return report.failures.size() == failuresBefore;
}

void FactoryPresetInstaller::installFile (const juce::File& target, const void* data, size_t size,
                                          Report& report)
{
    bool existed = false;
    // existed is set when a file took the path between the check in the caller and this write.
    // That file is kept and counted as kept, not as a failure.
    const auto result = AtomicFileWriter::writeNew (target, data, size, existed);
    if (result.failed())
        report.failures.add (result.getErrorMessage());
    else if (existed)
        ++report.kept;
    else
        ++report.installed;
}
