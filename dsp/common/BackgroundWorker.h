#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>

// One worker thread for the expensive work that a setting change asks for (impulse
// rebuilds, file loads, amplifier warm-ups), so that it never runs on the audio thread.
//
// A client registers a job once, off the audio thread, and gets a slot. trigger() only
// raises the slot's atomic flag, so it is safe on any thread, the audio thread included
// (no lock, no allocation, no system call). The worker polls the flags every few
// milliseconds and runs each raised job once; a job raised again while it runs runs again.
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

    /** Blocks until one job is neither raised nor running. Not on the audio thread. */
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

    std::array<Slot, maxJobs> slots;
    std::mutex runLock; // held while a job runs and while slots are added or removed
    std::unique_ptr<Thread> thread;
};
