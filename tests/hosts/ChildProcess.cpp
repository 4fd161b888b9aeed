// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using Clock = std::chrono::steady_clock;

double secondsSince (Clock::time_point t)
{
    return std::chrono::duration<double> (Clock::now() - t).count();
}
} // namespace

// Stops the child and its group first, with 2 seconds of grace, then closes both pipe ends that
// belong to the parent.
ChildProcess::~ChildProcess()
{
    stop (2.0);
    closeInput();
    if (outputFd >= 0)
        ::close (outputFd);
}

bool ChildProcess::start (const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
                          const std::string& logFile)
{
    // The parent writes in[1] and the child reads in[0]; the child writes out[1] and the parent
    // reads out[0]. An empty argv fails before any pipe is made.
    int in[2], out[2];
    if (argv.empty() || ::pipe (in) != 0)
        return false;
    if (::pipe (out) != 0)
    {
        ::close (in[0]);
        ::close (in[1]);
        return false;
    }

    // The pointers point into argv's strings, which stay alive until execvp; the list ends with
    // nullptr as execvp requires.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back (const_cast<char*> (a.c_str()));
    args.push_back (nullptr);

    pid = ::fork();
    // The child leads its own process group, so signals to -pid reach it and everything it spawns.
    if (pid == 0)
    {
        ::setpgid (0, 0);
        ::dup2 (in[0], STDIN_FILENO);
        // With a log file, stdout and stderr both go there and the out pipe stays silent; if the
        // open fails, they fall back to the pipe.
        const int log = logFile.empty() ? -1 : ::open (logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2 (log >= 0 ? log : out[1], STDOUT_FILENO);
        ::dup2 (log >= 0 ? log : out[1], STDERR_FILENO);
        if (log >= 0)
            ::close (log);
        ::close (in[0]);
        ::close (in[1]);
        ::close (out[0]);
        ::close (out[1]);
        // Variables are set only in the forked child, with overwrite on, so the parent's
        // environment is unchanged.
        for (const auto& [key, value] : env)
            ::setenv (key.c_str(), value.c_str(), 1);
        ::execvp (args[0], args.data());
        ::_exit (127);
    }
    ::close (in[0]);
    ::close (out[1]);
    // The child's pipe ends are closed in the parent before this check, so a read returns end of
    // file once the child exits; a failed fork also closes the parent's ends.
    if (pid < 0)
    {
        ::close (in[1]);
        ::close (out[0]);
        return false;
    }
    ::setpgid (pid, pid); // also from here, so the group exists before any signal
    // Output reads do not block, so output() returns when nothing is waiting. Close-on-exec keeps
    // later children from inheriting these ends and holding the pipes open.
    inputFd = in[1];
    outputFd = out[0];
    ::fcntl (outputFd, F_SETFL, ::fcntl (outputFd, F_GETFL) | O_NONBLOCK);
    ::fcntl (inputFd, F_SETFD, FD_CLOEXEC);
    ::fcntl (outputFd, F_SETFD, FD_CLOEXEC);
    return true;
}

bool ChildProcess::write (const std::string& text)
{
    if (inputFd < 0)
        return false;
    // Loops over partial writes and retries on EINTR; a zero or failed write returns false with
    // part of the text possibly sent.
    size_t done = 0;
    while (done < text.size())
    {
        const auto n = ::write (inputFd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += (size_t) n;
    }
    return true;
}

void ChildProcess::closeInput()
{
    if (inputFd >= 0)
        ::close (inputFd);
    inputFd = -1;
}

const std::string& ChildProcess::output()
{
    if (outputFd < 0)
        return collected;
    char buffer[4096];
    // Reads until the pipe is empty (-1 with EAGAIN) or closed (0); collected keeps everything
    // since start.
    for (;;)
    {
        const auto n = ::read (outputFd, buffer, sizeof (buffer));
        if (n > 0)
            collected.append (buffer, (size_t) n);
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break;
    }
    return collected;
}

bool ChildProcess::waitForOutput (const std::string& text, double timeoutSeconds, size_t from)
{
    // Polls every 20 ms; from skips output that arrived before, for example, a command was sent.
    const auto start = Clock::now();
    for (;;)
    {
        if (output().find (text, from) != std::string::npos)
            return true;
        if (secondsSince (start) > timeoutSeconds)
            return false;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

int ChildProcess::waitForExit (double timeoutSeconds)
{
    // Once the child is reaped, pid is -1 and later calls return the stored code without waiting.
    if (pid <= 0)
        return exitCode;
    const auto start = Clock::now();
    for (;;)
    {
        output(); // keep the pipe drained so the child never blocks on it
        int status = 0;
        const auto r = ::waitpid (pid, &status, WNOHANG);
        if (r == pid)
        {
            pid = -1;
            // A child ended by a signal reports -1, the same as a timeout.
            exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
            return exitCode;
        }
        // Any other waitpid error, such as no such child, gives up on the child for good.
        if (r < 0 && errno != EINTR)
        {
            pid = -1;
            return -1;
        }
        if (secondsSince (start) > timeoutSeconds)
            return -1;
        std::this_thread::sleep_for (std::chrono::milliseconds (20));
    }
}

void ChildProcess::stop (double graceSeconds)
{
    if (pid <= 0)
        return;
    ::kill (-pid, SIGTERM);
    // A signalled child returns -1 but also sets pid to -1, so SIGKILL is only sent while the
    // child is still unreaped after the grace time.
    if (waitForExit (graceSeconds) == -1 && pid > 0)
    {
        ::kill (-pid, SIGKILL);
        waitForExit (10.0);
    }
}
