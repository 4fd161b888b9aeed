// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <functional>
#include <mutex>

class BackgroundWorker;

// The one way work leaves the audio thread and the parameter threads: heavy work that a
// change asks for (an impulse rebuild, a file load, an amplifier model's preparation, an
// oversampling switch with its warm-up), run on the processor's BackgroundWorker.
//
// Runs never overlap, whichever threads ask: the body runs under the job's own lock, which
// exclusive() also takes. trigger() only raises flags (wait-free, safe on the audio thread);
// requests that arrive while a run is under way make it run once more afterwards, so the
// last run always sees the newest settings and everything in between merges into it.
// A request never runs the body on the thread that asks, which may be the audio thread (a
// host delivers automation there): the worker is required. Without one a triggered job
// waits for runNow() or waitUntilDone(), the explicit runs of callers that may wait.
//
// The body usually reads its owner's members: declare the job after them, so that it is
// destroyed first and a running body finishes before they go.
class BackgroundJob
{
public:
    explicit BackgroundJob (std::function<void()> body);
    ~BackgroundJob();

    BackgroundJob (const BackgroundJob&) = delete;
    BackgroundJob& operator= (const BackgroundJob&) = delete;

    /** Runs later requests on worker (nullptr: none). Waits for a run on the previous worker.
        Not on the audio thread, and not while requests are being made. The worker must
        outlive the job or be replaced first. */
    void setWorker (BackgroundWorker* worker);
    bool hasWorker() const noexcept { return worker != nullptr; }

    /** Marks the job due and wakes the worker; any thread, wait-free. */
    void trigger() noexcept;

    /** trigger() for a job that must run by itself: its owner is required to have set the
        worker (checked in debug builds). Any thread, wait-free. */
    void request() noexcept;

    /** Runs the body on the calling thread, after a run that is under way. */
    void runNow();

    /** Returns once the job is neither due nor running; without a worker a due job runs on
        the calling thread. For callers that may wait (synchronisation, offline rendering). */
    void waitUntilDone();

    /** Runs f while no run of the body is under way (and none starts meanwhile). */
    template <typename F>
    void exclusive (F&& f)
    {
        const std::lock_guard<std::mutex> lock (runLock);
        f();
    }

private:
    void runIfDue();

    std::function<void()> body;
    std::mutex runLock;
    std::atomic<bool> due{ false };
    BackgroundWorker* worker = nullptr;
    int slot = -1;
};
