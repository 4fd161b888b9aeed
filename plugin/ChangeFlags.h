// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <initializer_list>

// Flags the editor polls to know what to redraw. Any thread raises them; the reader takes
// a flag with an exchange, so a flag raised while it is being handled is never lost.
struct ChangeFlags
{
    std::atomic<bool> recheckPresetMark{ false };
    std::atomic<bool> refreshAll{ false };
    std::atomic<bool> refreshProgramDisplay{ false };
    std::atomic<bool> cabinetAChanged{ false };
    std::atomic<bool> cabinetBChanged{ false };
    std::atomic<bool> stereoCabChanged{ false };
    std::atomic<bool> micAChanged{ false };
    std::atomic<bool> micBChanged{ false };
    std::atomic<bool> impulsePathChanged{ false };

    static void raise (std::atomic<bool>& flag) noexcept { flag.store (true, std::memory_order_release); }
    static bool take (std::atomic<bool>& flag) noexcept
    {
        return flag.exchange (false, std::memory_order_acq_rel);
    }

    void clearAll() noexcept
    {
        for (auto* f :
             { &recheckPresetMark, &refreshAll, &refreshProgramDisplay, &cabinetAChanged, &cabinetBChanged,
               &stereoCabChanged, &micAChanged, &micBChanged, &impulsePathChanged })
            f->store (false, std::memory_order_release);
    }

    /** The flags a program change, state restore or channel switch raises when prepared. */
    void raiseAllModuleFlags() noexcept
    {
        for (auto* f : { &cabinetAChanged, &cabinetBChanged, &stereoCabChanged, &micAChanged, &micBChanged,
                         &impulsePathChanged, &refreshAll })
            raise (*f);
    }
};
