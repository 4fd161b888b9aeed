#include "dsp/common/BackgroundJob.h"

#include "dsp/common/BackgroundWorker.h"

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
        slot = newWorker->addJob ([this] { runNow(); });
        if (slot >= 0)
            worker = newWorker;
    }
}

void BackgroundJob::request()
{
    if (worker != nullptr)
        worker->trigger (slot);
    else
        runNow();
}

void BackgroundJob::runNow()
{
    const std::lock_guard<std::mutex> lock (runLock);
    body();
}
