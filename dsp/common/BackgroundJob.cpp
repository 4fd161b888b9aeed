// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/BackgroundJob.h"

#include "dsp/common/BackgroundWorker.h"

#include <cassert>

BackgroundJob::BackgroundJob (std::function<void()> bodyIn)
    : body (std::move (bodyIn))
{
}

BackgroundJob::~BackgroundJob()
{
    setWorker (nullptr);
}

void BackgroundJob::setWorker (BackgroundWorker* newWorker)
{
    if (worker != nullptr && slot >= 0)
        worker->removeJob (slot); // waits for a run that is under way
    worker = nullptr;
    slot = -1;
    if (newWorker != nullptr)
    {
        slot = newWorker->addJob ([this] { runIfDue(); });
        if (slot >= 0)
            worker = newWorker;
    }
}

void BackgroundJob::trigger() noexcept
{
    due.store (true, std::memory_order_release);
    if (worker != nullptr)
        worker->trigger (slot);
}

void BackgroundJob::request() noexcept
{
    // Running the body here instead would rebuild on the audio thread.
    assert (worker != nullptr && "a requested job needs its worker");
    trigger();
}

void BackgroundJob::runNow()
{
    const std::lock_guard<std::mutex> lock (runLock);
    // Cleared before the run, so a trigger that arrives during it runs the body again.
    due.store (false, std::memory_order_release);
    body();
}

void BackgroundJob::runIfDue()
{
    if (due.load (std::memory_order_acquire))
        runNow();
}

void BackgroundJob::waitUntilDone()
{
    if (worker != nullptr)
        worker->waitForJob (slot);
    else if (due.load (std::memory_order_acquire))
        runNow();
    exclusive ([] {}); // waits for a run that another thread has under way
}
