// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/BackgroundWorker.h"

namespace
{
constexpr int pollIntervalMs = 5;
}

class BackgroundWorker::Thread : public juce::Thread
{
public:
    explicit Thread (BackgroundWorker& ownerIn)
        : juce::Thread ("Cellaro worker")
        , owner (ownerIn)
    {
    }

    void run() override
    {
        while (!threadShouldExit())
        {
            const bool ranAny = owner.runOnePass();
            owner.finishPass();
            if (!ranAny)
                wait (pollIntervalMs);
        }
    }

private:
    BackgroundWorker& owner;
};

BackgroundWorker::BackgroundWorker()
    : thread (std::make_unique<Thread> (*this))
{
    thread->startThread();
}

BackgroundWorker::~BackgroundWorker()
{
    thread->stopThread (5000);
    finishPass(); // no waiter is left sleeping on a worker that has stopped
}

int BackgroundWorker::addJob (Job job)
{
    const std::lock_guard<std::mutex> lock (runLock);
    for (int i = 0; i < maxJobs; ++i)
    {
        auto& slot = slots[(size_t) i];
        if (!slot.used.load (std::memory_order_acquire))
        {
            slot.job = std::move (job);
            slot.raised.store (false, std::memory_order_relaxed);
            slot.used.store (true, std::memory_order_release);
            return i;
        }
    }
    return -1;
}

void BackgroundWorker::removeJob (int slotIndex)
{
    if (slotIndex < 0 || slotIndex >= maxJobs)
        return;
    const std::lock_guard<std::mutex> lock (runLock);
    auto& slot = slots[(size_t) slotIndex];
    slot.used.store (false, std::memory_order_release);
    slot.raised.store (false, std::memory_order_relaxed);
    slot.job = nullptr;
}

void BackgroundWorker::trigger (int slotIndex) noexcept
{
    if (slotIndex >= 0 && slotIndex < maxJobs)
        slots[(size_t) slotIndex].raised.store (true, std::memory_order_release);
}

bool BackgroundWorker::runOnePass()
{
    bool ranAny = false;
    for (auto& slot : slots)
    {
        if (!slot.raised.load (std::memory_order_acquire))
            continue;
        const std::lock_guard<std::mutex> lock (runLock);
        // Cleared before the run, so a trigger that arrives during the job runs it again.
        if (slot.used.load (std::memory_order_acquire)
            && slot.raised.exchange (false, std::memory_order_acq_rel))
        {
            slot.job();
            ranAny = true;
        }
    }
    return ranAny;
}

void BackgroundWorker::finishPass()
{
    {
        const std::lock_guard<std::mutex> lock (passLock);
        ++passes;
    }
    passDone.notify_all();
}

bool BackgroundWorker::anyRaised() const noexcept
{
    for (auto& slot : slots)
        if (slot.used.load (std::memory_order_acquire) && slot.raised.load (std::memory_order_acquire))
            return true;
    return false;
}

void BackgroundWorker::waitForAPass()
{
    std::unique_lock<std::mutex> lock (passLock);
    const unsigned seen = passes;
    thread->notify();
    // A pass that starts after this point sees every flag raised before it; the one under way
    // may not, so wait for the end of the next one too.
    passDone.wait (lock, [&] { return passes - seen >= 2 || !thread->isThreadRunning(); });
}

void BackgroundWorker::runPendingJobs()
{
    while (runOnePass())
    {
    }
}

void BackgroundWorker::waitUntilIdle()
{
    for (;;)
    {
        if (!anyRaised())
        {
            // Taking the lock waits for a job that is still running.
            const std::lock_guard<std::mutex> lock (runLock);
            if (!anyRaised())
                return;
        }
        waitForAPass();
    }
}

void BackgroundWorker::waitForJob (int slotIndex)
{
    if (slotIndex < 0 || slotIndex >= maxJobs)
        return;
    auto& slot = slots[(size_t) slotIndex];
    for (;;)
    {
        if (!slot.raised.load (std::memory_order_acquire))
        {
            // Taking the lock waits for the job if it is running.
            const std::lock_guard<std::mutex> lock (runLock);
            if (!slot.raised.load (std::memory_order_acquire))
                return;
        }
        waitForAPass();
    }
}
