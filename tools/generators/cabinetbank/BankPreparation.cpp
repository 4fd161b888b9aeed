// SPDX-License-Identifier: GPL-3.0-or-later
#include "BankPreparation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace cabinetbank
{
namespace
{
    constexpr double onsetShare = 0.2; // the onset is the first sample reaching a fifth of the peak
    constexpr int alignedOnset =
        75; // where an onset-aligned impulse starts: a typical peak follows 5 samples later
    constexpr int latestPeak = 106;
    constexpr int earliestPeak = 79;

    struct Shape
    {
        std::size_t peak = 0, onset = 0;
    };

    Shape shapeOf (const std::vector<double>& h)
    {
        Shape s;
        double largest = 0.0;
        for (std::size_t n = 0; n < h.size(); ++n)
            if (std::abs (h[n]) > largest)
            {
                largest = std::abs (h[n]);
                s.peak = n;
            }
        while (std::abs (h[s.onset]) < onsetShare * largest)
            ++s.onset;
        return s;
    }

    // The first index of the largest magnitude, and whether it is unique.
    struct Peak
    {
        int index = -1;
        float value = 0.0f;
        bool unique = true;
    };

    Peak peakOf (const float* x)
    {
        Peak p;
        float largest = -1.0f;
        for (int n = 0; n < impulseLength; ++n)
        {
            const float m = std::abs (x[n]);
            if (m > largest)
            {
                largest = m;
                p = { n, x[n], true };
            }
            else if (m == largest)
            {
                p.unique = false;
            }
        }
        return p;
    }
} // namespace

std::vector<float> prepareBank (const std::vector<std::vector<double>>& recordings)
{
    const int count = (int) recordings.size();
    std::vector<Shape> shapes;
    for (const auto& h : recordings)
        shapes.push_back (shapeOf (h));

    // Most recordings are aligned on their peak. The slowest risers (where the peak comes late
    // after the onset, as when the capsule sits over the cone's rim) were aligned on their onset
    // instead, as long as the peak then still lands early enough.
    std::vector<int> slowest;
    for (int k = 0; k < count; ++k)
        if (shapes[k].peak - shapes[k].onset <= (std::size_t) (latestPeak - alignedOnset))
            slowest.push_back (k);
    std::stable_sort (slowest.begin(), slowest.end(),
                      [&] (int a, int b)
                      { return shapes[a].peak - shapes[a].onset > shapes[b].peak - shapes[b].onset; });
    std::vector<bool> byOnset (count, false);
    for (int i = 0; i < std::min (onsetAlignedCount, (int) slowest.size()); ++i)
        byOnset[slowest[i]] = true;

    std::vector<float> bank ((std::size_t) count * impulseLength, 0.0f);
    for (int k = 0; k < count; ++k)
    {
        const auto& h = recordings[k];
        const Shape& s = shapes[k];
        const long start = byOnset[k] ? (long) s.onset - alignedOnset : (long) s.peak - alignedPeak;
        const double scale = peakMagnitude / std::abs (h[s.peak]);
        float* out = bank.data() + (std::size_t) k * impulseLength;
        for (long n = 0; n < impulseLength; ++n)
        {
            const long i = n + start;
            if (i >= 0 && i < (long) h.size())
                out[n] = (float) (h[(std::size_t) i] * scale);
        }
        // Rounding must not leave the peak a hair off the promised magnitude.
        out[(long) s.peak - start] = h[s.peak] > 0.0 ? peakMagnitude : -peakMagnitude;
    }
    return bank;
}

std::string checkBank (const std::vector<float>& bank)
{
    if (bank.size() != (std::size_t) impulseCount * impulseLength)
        return "the bank has the wrong size";
    int atAlignedPeak = 0, positive = 0;
    for (int k = 0; k < impulseCount; ++k)
    {
        const float* x = bank.data() + (std::size_t) k * impulseLength;
        const std::string which = "impulse " + std::to_string (k) + ": ";
        for (int n = 0; n < impulseLength; ++n)
            if (!std::isfinite (x[n]))
                return which + "a sample is not finite";
        const Peak p = peakOf (x);
        if (std::abs (p.value) != peakMagnitude)
            return which + "its largest magnitude is not the promised one";
        if (!p.unique)
            return which + "its largest magnitude occurs twice";
        if (p.index < earliestPeak || p.index > latestPeak)
            return which + "its largest sample lies outside the aligned range";
        if (x[impulseLength - 1] == 0.0f)
            return which + "its last sample is zero";
        atAlignedPeak += p.index == alignedPeak ? 1 : 0;
        positive += p.value > 0.0f ? 1 : 0;
    }
    if (atAlignedPeak != impulseCount - onsetAlignedCount)
        return std::to_string (atAlignedPeak) + " impulses peak at the aligned index";
    if (positive != positiveCount)
        return std::to_string (positive) + " impulses have a positive largest sample";
    return {};
}
} // namespace cabinetbank
