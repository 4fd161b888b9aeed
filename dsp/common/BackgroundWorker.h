// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// One worker thread for the expensive work that a setting change asks for (impulse
// rebuilds, file loads, amplifier warm-ups), so that it never runs on the audio thread.
//
// A client registers a job once, off the audio thread, and gets a slot. trigger() only
// raises the slot's atomic flag, so it is safe on any thread, the audio thread included
// (no lock, no allocation, no system call). The worker polls the flags every few
// milliseconds and runs each raised job once; a job raised again while it runs runs again.
// Whoever waits for jobs (never a real-time audio thread) wakes the worker at once and sleeps
// on a condition the worker signals after every pass, so a wait ends when the work does.
class BackgroundWorker
{
public:
    using Job = std::function<void()>;
    static constexpr int maxJobs = 16;

    BackgroundWorker();
    ~BackgroundWorker();

    /** Registers a job; returns its slot, or -1 when every slot is taken. Not on the audio
        thread. */
    int addJob (Job job);

    /** Unregisters a job, waiting for it to finish when it is running. */
    void removeJob (int slot);

    /** Asks for the job to run; any thread, wait-free. */
    void trigger (int slot) noexcept;

    /** Blocks until no job is raised or running (tests, offline hosts, shutdown). */
    void waitUntilIdle();

    /** Blocks until one job is neither raised nor running. Not on a real-time audio thread. */
    void waitForJob (int slot);

    /** Runs every raised job on the calling thread now. */
    void runPendingJobs();

private:
    class Thread;

    struct Slot
    {
        Job job;
        std::atomic<bool> raised{ false };
        std::atomic<bool> used{ false };
    };

    bool runOnePass();
    void finishPass();
    bool anyRaised() const noexcept;
    /** Wakes the worker and sleeps until it has finished a pass (or finds nothing to do). */
    void waitForAPass();

    std::array<Slot, maxJobs> slots;
    std::mutex runLock; // held while a job runs and while slots are added or removed
    std::mutex passLock;
    std::condition_variable passDone;
    unsigned passes = 0; // guarded by passLock
    std::unique_ptr<Thread> thread;
};
