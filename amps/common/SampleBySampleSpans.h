// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Span runs for a member whose steps must run one sample at a time (a ramp or an envelope
// moves with every sample): n samples (sample pairs) in place, the member's own per-sample
// step on each, called directly (no virtual dispatch inside the loop).
namespace samplebysample
{
template <class Member>
inline void spanMono (Member& m, double* x, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        m.Member::processMono (x + i);
}

template <class Member>
inline void spanStereo (Member& m, double* l, double* r, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        m.Member::processStereo (l + i, r + i);
}
} // namespace samplebysample
