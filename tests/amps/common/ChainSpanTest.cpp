// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ModelChain.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

// The chains run each member over a whole span of oversampled samples before the next, and
// the warm-up runs the left channel only and hands its state to the right one. Both must give
// exactly the bits of the plain sample-by-sample run through both channels: every model at
// each factor, with the equaliser on (so every member runs) and the channels apart. The
// stereo spans run both channels in two lanes: each channel must give the mono path's bits.
namespace
{
constexpr float hostRate = 48000.0f;
constexpr int blockSize = 512;
constexpr int length = 12000;

chaintest::Settings driven()
{
    chaintest::Settings s;
    s.channel = 2;
    s.modeOn = true;
    s.gain = 0.8f;
    s.eqOn = true;
    s.eq[1] = 0.8f;
    s.sag = 0.5f;
    s.bias = 0.3f;
    return s;
}

/** 0.35 s of silence through both channels, one host sample at a time. */
template <class Model>
void warmUpSampleBySample (chaintest::ModelChain<Model>& c)
{
    c.pre.startWarmUp();
    c.power.startWarmUp();
    for (int i = 0; i < (int) (hostRate * 0.35f); ++i)
    {
        double l = 0.0, r = 0.0;
        c.pre.processSampleStereo (&l, &r);
        c.power.processSampleStereo (&l, &r);
    }
}

struct Render
{
    std::vector<float> left, right;
};

Render input()
{
    Render r;
    r.left = chaintest::guitarLike (hostRate, length, 0.3);
    r.right.resize (r.left.size());
    for (size_t i = 0; i < r.left.size(); ++i)
        r.right[i] = -0.6f * r.left[(i + 37) % r.left.size()];
    return r;
}

/** The plug-in's block processing, after the warm-up the chain came with. */
template <class Model>
Render blocks (chaintest::ModelChain<Model>& c)
{
    Render r = input();
    for (int start = 0; start < length; start += blockSize)
        c.processStereo (r.left.data() + start, r.right.data() + start, std::min (blockSize, length - start));
    return r;
}

/** The same input one host sample at a time through preamp and power amp (unnarrowed
    between the two), the shortest spans there are. */
template <class Model>
Render sampleBySample (chaintest::ModelChain<Model>& c)
{
    Render r = input();
    c.pre.startWarmUp();
    c.power.startWarmUp();
    for (int i = 0; i < length; ++i)
    {
        double a = r.left[(size_t) i], b = r.right[(size_t) i];
        c.pre.processSampleStereo (&a, &b);
        c.power.processSampleStereo (&a, &b);
        r.left[(size_t) i] = (float) a;
        r.right[(size_t) i] = (float) b;
    }
    return r;
}

bool sameBits (const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp (a.data(), b.data(), a.size() * sizeof (float)) == 0;
}

struct Case
{
    int model;
    int factorIndex;
};

class ChainSpanTest : public ::testing::TestWithParam<Case>
{
protected:
    template <class Model>
    void check (int factorIndex)
    {
        juce::ScopedNoDenormals noDenormals;

        // Warm-up: the left channel's run copied across against both channels run.
        chaintest::ModelChain<Model> copied (hostRate, factorIndex, driven());
        chaintest::ModelChain<Model> both (hostRate, factorIndex, driven(), false);
        warmUpSampleBySample (both);
        const Render a = blocks (copied);
        const Render b = blocks (both);
        EXPECT_TRUE (sameBits (a.left, b.left));
        EXPECT_TRUE (sameBits (a.right, b.right));

        // Spans: one long run (many full spans and a part) against one host sample at a time.
        chaintest::ModelChain<Model> spans (hostRate, factorIndex, driven());
        chaintest::ModelChain<Model> single (hostRate, factorIndex, driven());
        Render x = input();
        spans.pre.startWarmUp();
        spans.power.startWarmUp();
        std::vector<double> l (x.left.begin(), x.left.end()), r (x.right.begin(), x.right.end());
        spans.pre.processSamplesStereo (l.data(), r.data(), length);
        spans.power.processSamplesStereo (l.data(), r.data(), length);
        const Render y = sampleBySample (single);
        std::vector<float> lf (l.begin(), l.end()), rf (r.begin(), r.end());
        EXPECT_TRUE (sameBits (lf, y.left));
        EXPECT_TRUE (sameBits (rf, y.right));
    }
};

/** Blocks of one channel through the mono path; halfway through, new controls (a ramp
    starts at the next block). */
template <class Model>
std::vector<float> monoBlocks (chaintest::ModelChain<Model>& c, std::vector<float> x,
                               const chaintest::Settings& later)
{
    for (int start = 0; start < length; start += blockSize)
    {
        if (start == length / 2)
        {
            c.set (later);
            c.notifyAll();
        }
        c.processMono (x.data() + start, std::min (blockSize, length - start));
    }
    return x;
}

/** The two channels must each give the bits of the mono path: the stereo spans run both
    channels side by side in two lanes, the mono ones one channel alone. */
template <class Model>
void checkLanes (int factorIndex)
{
    juce::ScopedNoDenormals noDenormals;
    chaintest::Settings later = driven();
    later.gain = 0.35f;
    later.high = 0.9f;
    later.presence = 0.8f;
    later.eq[3] = 0.2f;

    chaintest::ModelChain<Model> stereo (hostRate, factorIndex, driven());
    chaintest::ModelChain<Model> left (hostRate, factorIndex, driven());
    chaintest::ModelChain<Model> right (hostRate, factorIndex, driven());
    Render r = input();
    const std::vector<float> l = monoBlocks (left, r.left, later);
    const std::vector<float> rr = monoBlocks (right, r.right, later);
    for (int start = 0; start < length; start += blockSize)
    {
        if (start == length / 2)
        {
            stereo.set (later);
            stereo.notifyAll();
        }
        stereo.processStereo (r.left.data() + start, r.right.data() + start,
                              std::min (blockSize, length - start));
    }
    EXPECT_TRUE (sameBits (r.left, l));
    EXPECT_TRUE (sameBits (r.right, rr));

    // The same unnarrowed (double in and out): a difference in the last bit of a double,
    // which the float output would mostly hide, shows here.
    chaintest::ModelChain<Model> stereoWide (hostRate, factorIndex, driven());
    chaintest::ModelChain<Model> leftWide (hostRate, factorIndex, driven());
    chaintest::ModelChain<Model> rightWide (hostRate, factorIndex, driven());
    const Render x = input();
    std::vector<double> sl (x.left.begin(), x.left.end()), sr (x.right.begin(), x.right.end());
    std::vector<double> ml = sl, mr = sr;
    for (auto* c : { &stereoWide, &leftWide, &rightWide })
    {
        c->pre.startWarmUp();
        c->power.startWarmUp();
    }
    stereoWide.pre.processSamplesStereo (sl.data(), sr.data(), length);
    stereoWide.power.processSamplesStereo (sl.data(), sr.data(), length);
    leftWide.pre.processSamplesMono (ml.data(), length);
    leftWide.power.processSamplesMono (ml.data(), length);
    rightWide.pre.processSamplesMono (mr.data(), length);
    rightWide.power.processSamplesMono (mr.data(), length);
    EXPECT_EQ (0, std::memcmp (sl.data(), ml.data(), ml.size() * sizeof (double)));
    EXPECT_EQ (0, std::memcmp (sr.data(), mr.data(), mr.size() * sizeof (double)));
}

/** The same input in host blocks of the given lengths, in turn, through one path. */
template <class Model>
Render inBlocks (bool stereo, std::initializer_list<int> lengths, int factorIndex)
{
    chaintest::ModelChain<Model> c (hostRate, factorIndex, driven());
    Render r = input();
    for (int start = 0, k = 0; start < length; ++k)
    {
        const int n = std::min (lengths.begin()[(size_t) k % lengths.size()], length - start);
        if (stereo)
            c.processStereo (r.left.data() + start, r.right.data() + start, n);
        else
            c.processMono (r.left.data() + start, n);
        start += n;
    }
    return r;
}

/** Short blocks run the tube lines and the staggered pairs in shorter chunks than long ones;
    every member still sees the same inputs in the same order, so the bits are the same. */
template <class Model>
void checkShortBlocks (int factorIndex)
{
    juce::ScopedNoDenormals noDenormals;
    for (const bool stereo : { false, true })
    {
        const Render longBlocks = inBlocks<Model> (stereo, { blockSize }, factorIndex);
        const Render shortBlocks = inBlocks<Model> (stereo, { 64, 17, 64, 100, 32 }, factorIndex);
        EXPECT_TRUE (sameBits (longBlocks.left, shortBlocks.left)) << (stereo ? "stereo" : "mono");
        if (stereo)
        {
            EXPECT_TRUE (sameBits (longBlocks.right, shortBlocks.right));
        }
    }
}

TEST_P (ChainSpanTest, ShortBlocksGiveTheBitsOfLongOnes)
{
    const Case c = GetParam();
    if (c.model == 0)
        checkShortBlocks<MBMVC1Model> (c.factorIndex);
    else if (c.model == 1)
        checkShortBlocks<MBMVC2Model> (c.factorIndex);
    else
        checkShortBlocks<MBMVC3Model> (c.factorIndex);
}

TEST_P (ChainSpanTest, StereoChannelsGiveTheBitsOfTheMonoPath)
{
    const Case c = GetParam();
    if (c.model == 0)
        checkLanes<MBMVC1Model> (c.factorIndex);
    else if (c.model == 1)
        checkLanes<MBMVC2Model> (c.factorIndex);
    else
        checkLanes<MBMVC3Model> (c.factorIndex);
}

TEST_P (ChainSpanTest, SpansAndCopiedWarmUpGiveTheSameBits)
{
    const Case c = GetParam();
    if (c.model == 0)
        check<MBMVC1Model> (c.factorIndex);
    else if (c.model == 1)
        check<MBMVC2Model> (c.factorIndex);
    else
        check<MBMVC3Model> (c.factorIndex);
}

INSTANTIATE_TEST_SUITE_P (ModelsAndFactors, ChainSpanTest,
                          ::testing::Values (Case{ 0, 0 }, Case{ 0, 3 }, Case{ 1, 0 }, Case{ 1, 2 },
                                             Case{ 2, 1 }, Case{ 2, 3 }));
} // namespace
