// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourQuantiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace
{
using Channels = std::array<int, 4>; // a, r, g, b

// Splits a packed pixel into four 8-bit channels in the order the rest of the file indexes them: 0
// is alpha, then red, green and blue.
Channels channelsOf (std::uint32_t argb) noexcept
{
    return { (int) (argb >> 24), (int) ((argb >> 16) & 0xff), (int) ((argb >> 8) & 0xff),
             (int) (argb & 0xff) };
}

// Alpha errors show as fringes on any background: they count double.
constexpr std::array<int, 4> channelWeight{ 2, 1, 1, 1 };

// One distinct pixel value in the picture and the number of pixels that carry it; the histogram is
// a vector of these.
struct Colour
{
    std::uint32_t argb;
    std::uint32_t count;
};

// A palette colour as a count-weighted mean in double precision, with channels in the same order
// as Channels.
struct Centre
{
    std::array<double, 4> c{};

    // Rounds and clamps each channel to 0..255, then caps the colour channels at alpha; e.g. c =
    // {100.4, 120.0, 50.6, 0} gives alpha 100, red 100 (capped from 120), green 51 and blue 0.
    std::uint32_t toArgb() const noexcept
    {
        std::array<int, 4> v;
        for (size_t i = 0; i < 4; ++i)
            v[i] = std::clamp ((int) std::lround (c[i]), 0, 255);
        // Premultiplied: no colour channel above alpha.
        for (size_t i = 1; i < 4; ++i)
            v[i] = std::min (v[i], v[0]);
        return (std::uint32_t) v[0] << 24 | (std::uint32_t) v[1] << 16 | (std::uint32_t) v[2] << 8
               | (std::uint32_t) v[3];
    }
};

// Weighted squared distance: a difference of 10 in alpha adds 200, while the same difference in
// red adds 100. The largest possible value, 5 * 255 * 255, fits in a long.
long distance (const Channels& a, const Channels& b) noexcept
{
    long d = 0;
    for (size_t i = 0; i < 4; ++i)
        d += (long) channelWeight[i] * (a[i] - b[i]) * (a[i] - b[i]);
    return d;
}

// A slice [begin, end) of the colours vector; median cut sorts each slice in place, so a box is
// always contiguous.
struct Box
{
    size_t begin, end;
    double error; // weighted squared spread
    int channel;  // the channel of the widest spread
};

// Gets each channel's count-weighted squared deviation as sum of squares minus squared sum over n,
// weights it by channelWeight, and keeps the channel with the largest value as the split channel.
// The split below always leaves both halves non-empty, so n is never zero.
Box measure (const std::vector<Colour>& colours, size_t begin, size_t end)
{
    std::array<double, 4> sum{}, sumSq{};
    double n = 0.0;
    for (auto i = begin; i < end; ++i)
    {
        const auto ch = channelsOf (colours[i].argb);
        const auto w = (double) colours[i].count;
        for (size_t c = 0; c < 4; ++c)
        {
            sum[c] += w * ch[c];
            sumSq[c] += w * ch[c] * ch[c];
        }
        n += w;
    }
    Box box{ begin, end, 0.0, 0 };
    double widest = -1.0;
    for (int c = 0; c < 4; ++c)
    {
        const auto spread =
            channelWeight[(size_t) c] * (sumSq[(size_t) c] - sum[(size_t) c] * sum[(size_t) c] / n);
        box.error += spread;
        if (spread > widest)
        {
            widest = spread;
            box.channel = c;
        }
    }
    // A single colour has no spread, but the subtraction can leave a rounding residue; forcing
    // zero keeps such a box from ever being chosen for splitting.
    if (end - begin < 2)
        box.error = 0.0;
    return box;
}
} // namespace

// Counts the pixels that are not fully transparent. It then picks the visible entries, either
// exactly or by median cut and k-means, and orders them. Finally it maps each distinct colour to
// its nearest entry and measures the error.
ColourQuantiser::ColourQuantiser (const DrawnPicture& picture, int maxColours)
{
    const int w = picture.getWidth(), h = picture.getHeight();
    std::vector<juce::PixelARGB> row ((size_t) w);

    // Histogram, in colour order so that the result does not depend on hashing.
    std::unordered_map<std::uint32_t, std::uint32_t> counts;
    counts.reserve (1 << 16);
    std::uint32_t transparentCount = 0;
    for (int y = 0; y < h; ++y)
    {
        picture.readRow (y, row.data());
        // Equal neighbouring pixels are counted as a run and added to the map once, so a flat area
        // costs one hash lookup per run. Transparent pixels are skipped and do not end a run.
        std::uint32_t run = 0, runColour = 0;
        for (int x = 0; x < w; ++x)
        {
            const auto p = row[(size_t) x].getNativeARGB();
            if ((p >> 24) == 0)
            {
                ++transparentCount;
                continue;
            }
            if (p != runColour && run > 0)
            {
                counts[runColour] += run;
                run = 0;
            }
            runColour = p;
            ++run;
        }
        if (run > 0)
            counts[runColour] += run;
    }
    std::vector<Colour> colours;
    colours.reserve (counts.size());
    for (const auto& [argb, count] : counts)
        colours.push_back ({ argb, count });
    // Sorting by value makes the order independent of how the unordered_map iterates.
    std::sort (colours.begin(), colours.end(), [] (auto& a, auto& b) { return a.argb < b.argb; });

    // One slot is kept for the exact transparent entry when any pixel has alpha 0; with 256
    // colours and some transparency, 255 slots remain for visible colours.
    const auto slots = (size_t) (maxColours - (transparentCount > 0 ? 1 : 0));
    std::vector<std::uint32_t> entries32;

    // With few enough distinct colours, each one becomes its own entry and the error is zero.
    if (colours.size() <= slots)
    {
        for (const auto& c : colours)
            entries32.push_back (c.argb);
    }
    else
    {
        // Median cut: split the box with the largest spread at the weighted median of its
        // widest channel until every slot has a box.
        std::vector<Box> boxes{ measure (colours, 0, colours.size()) };
        while (boxes.size() < slots)
        {
            auto worst = std::max_element (boxes.begin(), boxes.end(),
                                           [] (auto& a, auto& b) { return a.error < b.error; });
            // Stops early once every box holds colours with no spread left.
            if (worst->error <= 0.0)
                break;
            // The box is copied because *worst is overwritten before box.end is used for the
            // second half.
            const auto box = *worst;
            const auto channel = (size_t) box.channel;
            // std::sort is not stable, so ties are broken by value to keep the result
            // deterministic.
            std::sort (colours.begin() + (long) box.begin, colours.begin() + (long) box.end,
                       [channel] (auto& a, auto& b)
                       {
                           const auto ca = channelsOf (a.argb)[channel], cb = channelsOf (b.argb)[channel];
                           return ca != cb ? ca < cb : a.argb < b.argb;
                       });
            double total = 0.0;
            for (auto i = box.begin; i < box.end; ++i)
                total += colours[i].count;
            double running = 0.0;
            // Example: counts 5, 1, 1, 1 (total 8) reach half at the first colour, so split =
            // begin + 1; counts 1, 1, 1, 1 give split = begin + 2. The loop stops before the last
            // colour, so neither half is empty.
            auto split = box.begin + 1;
            for (auto i = box.begin; i < box.end - 1; ++i)
            {
                running += colours[i].count;
                split = i + 1;
                if (running >= total * 0.5)
                    break;
            }
            *worst = measure (colours, box.begin, split);
            boxes.push_back (measure (colours, split, box.end));
        }

        std::vector<Centre> centres (boxes.size());
        // Moves each centre to the count-weighted mean of the colours it owns. A centre that owns
        // nothing keeps its previous position.
        auto recentre = [&] (const std::vector<int>& owner)
        {
            std::vector<Centre> sums (centres.size());
            std::vector<double> weights (centres.size(), 0.0);
            for (size_t i = 0; i < colours.size(); ++i)
            {
                const auto ch = channelsOf (colours[i].argb);
                auto& s = sums[(size_t) owner[i]];
                for (size_t c = 0; c < 4; ++c)
                    s.c[c] += (double) colours[i].count * ch[c];
                weights[(size_t) owner[i]] += colours[i].count;
            }
            for (size_t k = 0; k < centres.size(); ++k)
                if (weights[k] > 0.0)
                    for (size_t c = 0; c < 4; ++c)
                        centres[k].c[c] = sums[k].c[c] / weights[k];
        };

        // owner[i] is the centre index for colours[i]; it starts as the box that holds the colour,
        // and every box is non-empty.
        std::vector<int> owner (colours.size());
        for (size_t k = 0; k < boxes.size(); ++k)
            for (auto i = boxes[k].begin; i < boxes[k].end; ++i)
                owner[i] = (int) k;
        recentre (owner);

        // Two rounds of k-means over the distinct colours.
        for (int round = 0; round < 2; ++round)
        {
            // Distances are measured to the centres as they will be emitted (rounded, clamped and
            // premultiplied), so each assignment matches the final palette.
            std::vector<Channels> rounded (centres.size());
            for (size_t k = 0; k < centres.size(); ++k)
                rounded[k] = channelsOf (centres[k].toArgb());
            for (size_t i = 0; i < colours.size(); ++i)
            {
                const auto ch = channelsOf (colours[i].argb);
                // Starting from the current owner means a tie keeps the existing assignment; the
                // search ends as soon as it finds an exact match.
                long best = distance (ch, rounded[(size_t) owner[i]]);
                for (size_t k = 0; k < rounded.size() && best > 0; ++k)
                {
                    const auto d = distance (ch, rounded[k]);
                    if (d < best)
                    {
                        best = d;
                        owner[i] = (int) k;
                    }
                }
            }
            recentre (owner);
        }
        // Centres can round to the same value; the unique step below removes such duplicates.
        for (const auto& c : centres)
            entries32.push_back (c.toArgb());
    }

    // Entries with alpha below 255 first, so that the PNG's transparency table stays short.
    std::sort (entries32.begin(), entries32.end());
    entries32.erase (std::unique (entries32.begin(), entries32.end()), entries32.end());
    std::stable_sort (entries32.begin(), entries32.end(),
                      [] (auto a, auto b) { return (a >> 24) < (b >> 24); });
    // Putting the transparent entry at index 0 matches indexRow, which writes 0 for every pixel
    // with alpha 0.
    if (transparentCount > 0)
        entries32.insert (entries32.begin(), 0u);

    // Nearest entry for every distinct colour.
    std::vector<Channels> entries;
    for (auto p : entries32)
        entries.push_back (channelsOf (p));
    lookup.reserve (colours.size() * 2);
    for (const auto& c : colours)
    {
        const auto ch = channelsOf (c.argb);
        size_t best = 0;
        long bestDistance = -1;
        for (size_t k = 0; k < entries.size(); ++k)
        {
            // Visible colours never map to the transparent entry; best is replaced by the first
            // visible entry that is examined.
            if (entries32[k] == 0u)
                continue;
            const auto d = distance (ch, entries[k]);
            if (bestDistance < 0 || d < bestDistance)
            {
                bestDistance = d;
                best = k;
            }
        }
        lookup[c.argb] = (std::uint8_t) best;
        // worstError keeps the largest absolute channel difference. meanError adds each colour's
        // mean channel difference times its pixel count.
        for (size_t i = 0; i < 4; ++i)
        {
            const auto error = std::abs (ch[i] - entries[best][i]);
            worstError = std::max (worstError, (double) error);
            meanError += (double) c.count * error / 4.0;
        }
    }
    // The divisor counts transparent pixels too, which add no error; max(1.0, ...) avoids dividing
    // by zero for an empty picture.
    meanError /= std::max (1.0, (double) w * (double) h);

    // The palette keeps the order of entries32, so the indices stored in lookup point into it.
    for (auto p : entries32)
    {
        juce::PixelARGB px;
        px.setARGB ((juce::uint8) (p >> 24), (juce::uint8) (p >> 16), (juce::uint8) (p >> 8),
                    (juce::uint8) p);
        palette.push_back (px);
    }
}

// Caches the last pixel's index so a run of equal pixels costs one lookup. last starts at 0, which
// has alpha 0 and goes down the other branch, so it never matches by accident. A colour missing
// from lookup gets index 0.
void ColourQuantiser::indexRow (const juce::PixelARGB* row, int width, std::uint8_t* out) const
{
    std::uint32_t last = 0;
    std::uint8_t lastIndex = 0;
    for (int x = 0; x < width; ++x)
    {
        const auto p = row[x].getNativeARGB();
        if ((p >> 24) == 0)
            out[x] = 0;
        else
        {
            if (p != last)
            {
                last = p;
                const auto found = lookup.find (p);
                lastIndex = found != lookup.end() ? found->second : 0;
            }
            out[x] = lastIndex;
        }
    }
}
