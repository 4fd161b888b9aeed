#pragma once

#include <functional>
#include <mutex>

class BackgroundWorker;

// Heavy work that a setting change asks for (an impulse rebuild, a file load), run on the
// processor's BackgroundWorker when there is one and on the calling thread otherwise.
//
// Runs never overlap, whichever threads ask: the body runs under the job's own lock. With a
// worker, request() only raises the worker's flag (wait-free, safe on the audio thread);
// requests that arrive while a run is under way make it run once more afterwards, so the
// last run always sees the newest settings and everything in between merges into it.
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

    /** Runs later requests on worker (nullptr: on the calling thread). Waits for a run on the
        previous worker. Not on the audio thread, and not while requests are being made. The
        worker must outlive the job or be replaced first. */
    void setWorker (BackgroundWorker* worker);
    bool hasWorker() const noexcept { return worker != nullptr; }

    /** With a worker: asks it to run the body (any thread, wait-free). Without: runNow(). */
    void request();

    /** Runs the body on the calling thread, after a run that is under way. Not on the audio
        thread. */
    void runNow();

private:
    std::function<void()> body;
    std::mutex runLock;
    BackgroundWorker* worker = nullptr;
    int slot = -1;
};
