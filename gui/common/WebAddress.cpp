#include "gui/common/WebAddress.h"

#include <memory>
#include <vector>

namespace Torvel
{
bool isOpenableWebAddress (const juce::String& address)
{
    if (!(address.startsWithIgnoreCase ("https://") || address.startsWithIgnoreCase ("http://")))
        return false;
    for (auto c : address)
        if (c <= ' ' || c == 0x7f)
            return false;
    return juce::URL (address).getDomain().isNotEmpty();
}

bool openWebAddress (const juce::String& address)
{
    if (!isOpenableWebAddress (address))
        return false;
#if JUCE_LINUX || JUCE_BSD
    // Launchers still running; finished ones are reaped (and their zombies collected) whenever
    // another address is opened. Message thread only.
    static std::vector<std::unique_ptr<juce::ChildProcess>> launchers;
    launchers.erase (
        std::remove_if (launchers.begin(), launchers.end(), [] (const auto& p) { return !p->isRunning(); }),
        launchers.end());
    auto launcher = std::make_unique<juce::ChildProcess>();
    if (!launcher->start (juce::StringArray{ "xdg-open", address }, 0))
        return false;
    launchers.push_back (std::move (launcher));
    return true;
#else
    return juce::URL (address).launchInDefaultBrowser();
#endif
}
} // namespace Torvel
