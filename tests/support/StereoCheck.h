// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

// Runs one object in stereo and two in mono on the same two signals; the stereo channels
// must equal the mono runs sample for sample (no state shared between channels).
template <typename Processor, typename LeftSignal, typename RightSignal>
void expectStereoMatchesMono (Processor& stereo, Processor& left, Processor& right, int samples,
                              LeftSignal leftAt, RightSignal rightAt)
{
    for (int n = 0; n < samples; ++n)
    {
        double l = leftAt (n), r = rightAt (n);
        double ml = l, mr = r;
        stereo.processStereo (&l, &r);
        left.processMono (&ml);
        right.processMono (&mr);
        ASSERT_EQ (l, ml) << "sample " << n;
        ASSERT_EQ (r, mr) << "sample " << n;
    }
}
