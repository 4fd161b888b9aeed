#include "plugin/presets/DesktopOpener.h"

#include "plugin/AppInfo.h"

namespace DesktopOpener
{
juce::Result open (const juce::File& fileOrFolder, const juce::String& opener)
{
    if (!fileOrFolder.exists())
        return juce::Result::fail ("\"" + fileOrFolder.getFullPathName() + "\" does not exist");
#if JUCE_LINUX || JUCE_BSD
    // The shell only starts the opener in the background, so the host is never held up and
    // no child is left waiting to be collected; the path reaches the opener as "$1".
    juce::ChildProcess shell;
    const juce::StringArray arguments{ "/bin/sh", "-c", "\"$0\" \"$1\" >/dev/null 2>&1 &", opener,
                                       fileOrFolder.getFullPathName() };
    if (!shell.start (arguments, 0))
        return juce::Result::fail ("cannot start " + opener);
    shell.waitForProcessToFinish (5000);
    return juce::Result::ok();
#else
    juce::ignoreUnused (opener);
    return fileOrFolder.startAsProcess()
               ? juce::Result::ok()
               : juce::Result::fail ("cannot open \"" + fileOrFolder.getFullPathName() + "\"");
#endif
}
} // namespace DesktopOpener

namespace UserManual
{
juce::String fileName()
{
    return juce::String (AppInfo::productFileName) + AppInfo::manualFileSuffix;
}

juce::File locate (const juce::File& pluginBinary)
{
    const auto name = fileName();
    const auto folder = pluginBinary.getParentDirectory();
    const juce::File candidates[] = {
        AppInfo::folders().userManualsFolder.getChildFile (name),
        folder.getChildFile (name),                                                 // LV2 bundle
        folder.getParentDirectory().getChildFile ("Resources").getChildFile (name), // VST3 Contents/Resources
        folder.getParentDirectory().getChildFile (name),
    };
    for (const auto& c : candidates)
        if (c.existsAsFile())
            return c;
    return {};
}

juce::File pluginBinary()
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}
} // namespace UserManual
