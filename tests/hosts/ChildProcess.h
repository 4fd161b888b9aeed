// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <vector>

// A child process for host tests: its own process group, standard input from a pipe,
// standard output and error into one pipe read without blocking. The destructor ends
// whatever is still running (the whole group), so a failed test leaves nothing behind.
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();

    ChildProcess (const ChildProcess&) = delete;
    ChildProcess& operator= (const ChildProcess&) = delete;

    /** Starts argv[0] (searched in PATH) with extra environment variables. With a logFile,
        its output goes there instead (for chatty children nobody reads). */
    bool start (const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                const std::string& logFile = {});

    bool write (const std::string& text);
    void closeInput();

    /** Appends what the child has written so far to the collected output and returns it. */
    const std::string& output();

    /** Waits up to timeoutSeconds for text to appear in the output (from position from on). */
    bool waitForOutput (const std::string& text, double timeoutSeconds, size_t from = 0);

    /** Waits up to timeoutSeconds for the child to end; returns its exit code, or -1 when it
        did not end in time or was killed by a signal. */
    int waitForExit (double timeoutSeconds);

    /** SIGTERM to the group, then SIGKILL if it has not ended within graceSeconds. */
    void stop (double graceSeconds = 5.0);

    bool isRunning() const noexcept { return pid > 0; }

private:
    int pid = -1;
    int inputFd = -1;
    int outputFd = -1;
    int exitCode = -1;
    std::string collected;
};
