#include "plugin/AmplifierSwitch.h"

#include <algorithm>

AmplifierSwitch::AmplifierSwitch (std::array<ModuleModel*, 3> modelsIn, BackgroundWorker& workerIn)
    : models (modelsIn)
    , worker (workerIn)
{
    jobSlot = worker.addJob ([this] { prepareIncoming(); });
}

AmplifierSwitch::~AmplifierSwitch()
{
    worker.removeJob (jobSlot);
}

void AmplifierSwitch::prepare (int fadeLengthIn, int blockSize, bool reallocate)
{
    fadeLength = std::max (fadeLengthIn, 1);
    copyLeft.allocate (blockSize, reallocate);
    copyRight.allocate (blockSize, reallocate);
}

void AmplifierSwitch::snap (int type)
{
    worker.waitForJob (jobSlot);
    pending = -1;
    preparationDone.store (preparationRequest.load());
    crossfading.store (false);
    counter = 0;
    inUse.store (type);
    selected.store (type);
    requested.store (type, std::memory_order_release);
}

void AmplifierSwitch::prepareIncoming()
{
    const unsigned id = preparationRequest.load (std::memory_order_acquire);
    const int target = preparationTarget.load (std::memory_order_acquire);
    if (target < 0 || target > 2)
        return;
    auto* model = models[(size_t) target];
    model->reset();
    model->commitParameters();
    preparationDone.store (id, std::memory_order_release);
}

void AmplifierSwitch::takeRequest() noexcept
{
    const int wanted = requested.load (std::memory_order_acquire);
    const int current = inUse.load (std::memory_order_relaxed);
    const int chosen = selected.load (std::memory_order_relaxed);
    const bool fading = crossfading.load (std::memory_order_relaxed);

    if (wanted >= 0 && wanted <= 2)
    {
        if (fading && wanted == current)
        {
            // Back to the model still sounding: run the crossfade backwards.
            inUse.store (chosen, std::memory_order_relaxed);
            selected.store (wanted, std::memory_order_relaxed);
            counter = fadeLength - counter;
            pending = -1;
        }
        else if (wanted == chosen)
        {
            pending = -1;
        }
        else if (wanted != pending)
        {
            pending = wanted;
            preparationTarget.store (wanted, std::memory_order_release);
            preparationRequest.fetch_add (1, std::memory_order_acq_rel);
            worker.trigger (jobSlot);
        }
    }

    if (pending >= 0 && !crossfading.load (std::memory_order_relaxed)
        && preparationDone.load (std::memory_order_acquire)
               == preparationRequest.load (std::memory_order_relaxed))
    {
        selected.store (pending, std::memory_order_relaxed);
        counter = 0;
        pending = -1;
        crossfading.store (true, std::memory_order_relaxed);
    }
}

void AmplifierSwitch::process (float* left, float* right, bool stereo, int n) noexcept
{
    takeRequest();
    const bool fading = crossfading.load (std::memory_order_relaxed);

    float* cl = copyLeft.get();
    float* cr = copyRight.get();
    if (fading)
    {
        std::copy (left, left + n, cl);
        if (stereo)
            std::copy (right, right + n, cr);
    }

    auto* current = models[(size_t) inUse.load (std::memory_order_relaxed)];
    if (stereo)
        current->processStereo (left, right, n);
    else
        current->processMono (left, n);

    if (!fading)
        return;

    auto* incoming = models[(size_t) selected.load (std::memory_order_relaxed)];
    if (stereo)
        incoming->processStereo (cl, cr, n);
    else
        incoming->processMono (cl, n);

    const float step = 1.0f / (float) fadeLength;
    for (int i = 0; i < n; ++i)
    {
        if (counter < fadeLength)
            ++counter;
        const float w = 1.0f - (float) counter * step; // weight of the model in use
        left[i] = (1.0f - w) * cl[i] + w * left[i];
        if (stereo)
            right[i] = (1.0f - w) * cr[i] + w * right[i];
    }
    if (counter >= fadeLength)
    {
        crossfading.store (false, std::memory_order_relaxed);
        inUse.store (selected.load (std::memory_order_relaxed), std::memory_order_relaxed);
    }
}
