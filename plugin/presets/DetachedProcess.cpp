// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/presets/DetachedProcess.h"

#if JUCE_LINUX || JUCE_BSD
#include <cerrno>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace DetachedProcess
{
juce::Result start (const juce::StringArray& command)
{
    if (command.isEmpty() || command[0].isEmpty())
        return juce::Result::fail ("nothing to start");
    // The shell below would start a missing program "successfully": look first.
    const auto& program = command[0];
    bool found = false;
    if (program.containsChar ('/'))
        found = access (program.toRawUTF8(), X_OK) == 0;
    else
        for (const auto& folder : juce::StringArray::fromTokens (
                 juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/bin:/bin"), ":", ""))
            found =
                found || (folder.isNotEmpty() && access ((folder + "/" + program).toRawUTF8(), X_OK) == 0);
    if (!found)
        return juce::Result::fail ("cannot start " + program);
    // A shell starts the program in the background and ends at once; its end is collected
    // here, and the program, no child of ours then, is the system's to collect when it ends.
    // So nothing we start is left a zombie in the host, however long the program runs. The
    // arguments reach the program as "$0" "$@": the shell reads none of them. posix_spawn,
    // not fork: the host has other threads, and a forked copy of it may only call exec.
    std::vector<std::string> arguments{ "/bin/sh", "-c", "\"$0\" \"$@\" </dev/null >/dev/null 2>&1 &" };
    for (const auto& a : command)
        arguments.push_back (a.toStdString());
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back (a.data());
    argv.push_back (nullptr);

    pid_t shell = 0;
    if (posix_spawn (&shell, "/bin/sh", nullptr, nullptr, argv.data(), environ) != 0)
        return juce::Result::fail ("cannot start " + command[0]);
    int status = 0;
    while (waitpid (shell, &status, 0) < 0 && errno == EINTR)
    {
    }
    return juce::Result::ok();
}
} // namespace DetachedProcess
#endif
