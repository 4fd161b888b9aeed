#include "gui/editor/SystemOpener.h"

namespace Torvel::SystemOpener
{
juce::StringArray commandFor (const juce::String& target)
{
#if JUCE_LINUX || JUCE_BSD
    return { "xdg-open", target };
#else
    juce::ignoreUnused (target);
    return {};
#endif
}

juce::String open (const juce::String& target)
{
    if (target.isEmpty())
        return "Nothing to open.";
#if JUCE_LINUX || JUCE_BSD
    // The child keeps running after this object goes; xdg-open returns quickly by itself.
    juce::ChildProcess process;
    if (!process.start (commandFor (target), 0))
        return "Could not start xdg-open to open " + target
               + ". Please install xdg-utils or open it yourself.";
    return {};
#else
    if (target.startsWithIgnoreCase ("http://") || target.startsWithIgnoreCase ("https://"))
        return juce::URL (target).launchInDefaultBrowser() ? juce::String() : "Could not open " + target;
    return juce::File (target).startAsProcess() ? juce::String() : "Could not open " + target;
#endif
}
} // namespace Torvel::SystemOpener
