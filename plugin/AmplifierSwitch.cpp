// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/AmplifierSwitch.h"

#include <algorithm>

AmplifierSwitch::AmplifierSwitch (std::array<ModuleModel*, 3> modelsIn)
    : models (modelsIn)
{
}

void AmplifierSwitch::prepare (int fadeLength, int blockSize, bool reallocate)
{
    fade.setLength (fadeLength);
    copyLeft.allocate (blockSize, reallocate);
    copyRight.allocate (blockSize, reallocate);
}

void AmplifierSwitch::snap (int type)
{
    // Waiting first stops the job from publishing later; matching done to the request count leaves
    // nothing that looks finished or pending.
    preparation.waitUntilDone();
    pending = -1;
    preparationDone.store (preparationRequest.load());
    crossfading.store (false);
    fade.setWet (false);
    inUse.store (type);
    selected.store (type);
    requested.store (type, std::memory_order_release);
}

void AmplifierSwitch::prepareIncoming()
{
    // The number is read before the target: a newer target then publishes under an older number,
    // which fails the match, so the block waits for the job's next run.
    const unsigned id = preparationRequest.load (std::memory_order_acquire);
    const int target = preparationTarget.load (std::memory_order_acquire);
    // An out-of-range target prepares and publishes nothing.
    if (target < 0 || target > 2)
        return;
    auto* model = models[(size_t) target];
    model->reset();
    model->commitParameters();
    preparationDone.store (id, std::memory_order_release);
}

void AmplifierSwitch::takeRequest (bool nonRealtime) noexcept
{
    // requested is never cleared here, so each block rereads the same request; the branches below
    // make a repeat do nothing.
    const int wanted = requested.load (std::memory_order_acquire);
    const int current = inUse.load (std::memory_order_relaxed);
    const int chosen = selected.load (std::memory_order_relaxed);
    const bool fading = crossfading.load (std::memory_order_relaxed);

    if (wanted >= 0 && wanted <= 2)
    {
        // Mid-fade inUse holds the outgoing model and selected the incoming one; swapping them
        // keeps the present blend, with nothing reset or prepared.
        if (fading && wanted == current)
        {
            // Back to the model still sounding: run the crossfade backwards.
            inUse.store (chosen, std::memory_order_relaxed);
            selected.store (wanted, std::memory_order_relaxed);
            fade.reverse();
            pending = -1;
        }
        else if (wanted == chosen)
        {
            pending = -1;
        }
        else if (wanted != pending)
        {
            // Bumping the number makes an earlier finished preparation stale: done 3 against
            // request 4 fails the match until the job finishes this one.
            pending = wanted;
            preparationTarget.store (wanted, std::memory_order_release);
            preparationRequest.fetch_add (1, std::memory_order_acq_rel);
            preparation.trigger();
        }
    }

    if (pending < 0 || crossfading.load (std::memory_order_relaxed))
        return;
    // Offline the render may wait: the switch then sounds where it was asked for, not
    // whenever the worker happened to finish.
    if (nonRealtime)
        preparation.waitUntilDone();
    if (preparationDone.load (std::memory_order_acquire)
        == preparationRequest.load (std::memory_order_relaxed))
    {
        selected.store (pending, std::memory_order_relaxed);
        // The crossfade starts in this very block, from the model in use alone.
        fade.setWet (false);
        pending = -1;
        crossfading.store (true, std::memory_order_relaxed);
    }
}

void AmplifierSwitch::process (float* left, float* right, bool stereo, int n, bool nonRealtime) noexcept
{
    takeRequest (nonRealtime);
    const bool fading = crossfading.load (std::memory_order_relaxed);

    float* cl = copyLeft.get();
    float* cr = copyRight.get();
    if (fading)
    {
        // Models process in place, so the dry input is saved for the incoming model before the one
        // in use overwrites it.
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

    // Weight 0.25 for the model in use gives 0.75 of the incoming model plus 0.25 of the current
    // one.
    for (int i = 0; i < n; ++i)
    {
        fade.stepUp();
        const float w = fade.dry(); // weight of the model in use
        left[i] = (1.0f - w) * cl[i] + w * left[i];
        if (stereo)
            right[i] = (1.0f - w) * cr[i] + w * right[i];
    }
    // At full weight the incoming model becomes the one in use and the old one stops running.
    if (fade.isFullyWet())
    {
        crossfading.store (false, std::memory_order_relaxed);
        inUse.store (selected.load (std::memory_order_relaxed), std::memory_order_relaxed);
    }
}
