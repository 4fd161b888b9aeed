// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

namespace chainwarmup
{
/** count host samples of silence through a preamp and the power amp it feeds (the
    preamp's unnarrowed output), which settles both on their resting state; startWarmUp()
    first, on a cleared chain. Silence in both channels leaves the two channels' states alike, so the left
    channel runs and the right one takes its state. */
template <class Preamp, class PowerAmp>
void runSilence (Preamp& preamp, PowerAmp& powerAmp, int count) noexcept
{
    constexpr int stretch = 64;
    double samples[stretch];
    for (int start = 0; start < count; start += stretch)
    {
        const int n = std::min (stretch, count - start);
        std::fill (samples, samples + n, 0.0);
        preamp.processSamplesMono (samples, n);
        powerAmp.processSamplesMono (samples, n);
    }
    preamp.copyLeftToRight();
    powerAmp.copyLeftToRight();
}
} // namespace chainwarmup
