// SPDX-License-Identifier: GPL-3.0-or-later
// Properties every effect module shares: the on/off crossfade around the effect, block size
// independence and recovery from non-finite input.

#include "dsp/cabinet/NewAmpCabinet.h"
#include "dsp/common/BackgroundWorker.h"
#include "dsp/modules/NewAmpLimiter.h"
#include "dsp/modules/NoiseGate.h"
#include "dsp/modules/OutputFilter.h"

#include "support/ModuleTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>

namespace
{
using moduletest::Settings;
using Signal = float (*) (int n, double rate);

float tone (double hz, double amplitude, int n, double rate)
{
    return (float) (amplitude * std::sin (2.0 * moduletest::pi * hz * n / rate));
}

struct ModuleCase
{
    std::string name;
    std::unique_ptr<ModuleModel> (*make)();
    int onIndex;
    Settings audible;     // settings under which the effect clearly changes `signal`
    Signal signal;        // what plays around the fades
    Signal offSignal;     // what plays while off; it would move the effect's state if it ran
    int settleBlocks = 1; // 512-sample blocks at 48 kHz until a non-finite input has gone
    // How far other block lengths may move the output: 0 for the same bits. A convolution
    // takes blocks that hold a whole block of its long stage another way, equal to rounding.
    float blockSizeTolerance = 0.0f;
};

const ModuleCase moduleCases[] = {
    { "NoiseGate",
      [] { return std::unique_ptr<ModuleModel> (new NoiseGate()); },
      gateParameters::bypass,
      { { gateParameters::threshold, 0.5f },
        { gateParameters::attack, 0.5f },
        { gateParameters::decay, 0.25f } },
      [] (int n, double rate) { return tone (300.0, 0.02, n, rate); },
      [] (int n, double rate) { return tone (300.0, 0.5, n, rate); } },
    { "OutputFilter",
      [] { return std::unique_ptr<ModuleModel> (new OutputFilter()); },
      outputFilterParameters::bypass,
      { { outputFilterParameters::highpass, 1.0f }, { outputFilterParameters::lowpass, 0.0f } },
      [] (int n, double rate) { return tone (5000.0, 0.5, n, rate) + 0.2f; },
      [] (int n, double rate) { return tone (100.0, 0.3, n, rate) + 0.8f; } },
    { "NewAmpLimiter",
      [] { return std::unique_ptr<ModuleModel> (new NewAmpLimiter()); },
      0,
      {},
      [] (int n, double rate) { return tone (200.0, 2.5, n, rate); },
      [] (int n, double rate) { return tone (200.0, 10.0, n, rate); } },
    // A convolution holds a bad sample for as long as its impulse: 4096 taps plus the long
    // stage's block at 48 kHz.
    { "NewAmpCabinet",
      []
      {
          // Its rebuilds run on a worker, as in the processor; this one outlives every module.
          static BackgroundWorker worker;
          auto cabinet = std::make_unique<NewAmpCabinet>();
          cabinet->setBackgroundWorker (&worker);
          return std::unique_ptr<ModuleModel> (std::move (cabinet));
      },
      cabinetParameters::onBypass,
      { { cabinetParameters::cabTypeB, 0.5f }, { cabinetParameters::micAxisA, 0.4f } },
      [] (int n, double rate) { return tone (300.0, 0.5, n, rate); },
      [] (int n, double rate) { return tone (2000.0, 0.8, n, rate); },
      11,
      1.0e-5f },
};
constexpr int numModuleCases = (int) std::size (moduleCases);

// Signals of either channel; the right one differs from the left.
struct Channels
{
    std::vector<float> left, right;
};

Channels makeSignal (Signal signal, double rate, int start, int length)
{
    Channels c;
    for (int n = start; n < start + length; ++n)
    {
        c.left.push_back (signal (n, rate));
        c.right.push_back (0.7f * signal (n + 37, rate));
    }
    return c;
}

// Runs one block on the module, mono or stereo.
class Runner
{
public:
    Runner (const ModuleCase& mc, double rate, int blockSize, bool stereoIn, bool on)
        : module (mc.make())
        , stereo (stereoIn)
    {
        auto settings = mc.audible;
        settings.push_back ({ mc.onIndex, on ? 1.0f : 0.0f });
        moduletest::prepare (*module, rate, blockSize, settings);
    }

    /** Processes the first count samples (all when count is negative). */
    void run (Channels& c, int count = -1)
    {
        const int n = count < 0 ? (int) c.left.size() : count;
        if (stereo)
            module->processStereo (c.left.data(), c.right.data(), n);
        else
            module->processMono (c.left.data(), n);
    }

    std::unique_ptr<ModuleModel> module;
    bool stereo;
};

// Output of a fade sample: share w of the effect's output, 1 - w of the input.
void expectMix (float out, float wet, float dry, double w, const std::string& where)
{
    const double expected = w * wet + (1.0 - w) * dry;
    ASSERT_NEAR (out, expected, 1e-6 * (std::abs (wet) + std::abs (dry)) + 1e-12)
        << where << ", wet share " << w;
}

// One block of a fade that began `start` samples before it. Fade samples 0..N mix the effect's
// output in with share k / N (fading in) or 1 - k / N (fading out); later samples must equal
// `after` bit for bit.
void checkFadeBlock (const Channels& out, const Channels& wet, const Channels& dry, const Channels& after,
                     int start, int N, bool fadingIn, bool stereo)
{
    const int channels = stereo ? 2 : 1;
    for (int ch = 0; ch < channels; ++ch)
    {
        const auto& o = ch == 0 ? out.left : out.right;
        const auto& w = ch == 0 ? wet.left : wet.right;
        const auto& d = ch == 0 ? dry.left : dry.right;
        const auto& a = ch == 0 ? after.left : after.right;
        for (size_t i = 0; i < o.size(); ++i)
        {
            const int k = start + (int) i;
            const std::string where =
                (fadingIn ? "fade-in sample " : "fade-out sample ") + std::to_string (k);
            if (k <= N)
                expectMix (o[i], w[i], d[i], fadingIn ? (double) k / N : 1.0 - (double) k / N, where);
            else
                ASSERT_EQ (o[i], a[i]) << where;
        }
    }
}

struct FadeCase
{
    double rate;
    int fadeLength;
};
// A fade lasts 1024 samples below 34050 Hz, 2048 below 68000, 4096 below 136000, else 8192.
const FadeCase fadeCases[] = {
    { 22050.0, 1024 }, { 32000.0, 1024 },  { 44100.0, 2048 },  { 48000.0, 2048 },  { 88200.0, 4096 },
    { 96000.0, 4096 }, { 176400.0, 8192 }, { 192000.0, 8192 }, { 384000.0, 8192 },
};

using BypassParam = std::tuple<int, FadeCase, bool>; // module, rate band, stereo

class EffectBypass : public testing::TestWithParam<BypassParam>
{
};

// Off: fade length + 1 mixed samples, then the input bit for bit, the effect frozen. On
// again: the effect resumes from where it stopped, as if the off time had not been.
TEST_P (EffectBypass, FadesOutPassesThroughAndFadesBackIn)
{
    const int moduleIndex = std::get<0> (GetParam());
    const FadeCase fade = std::get<1> (GetParam());
    const bool stereo = std::get<2> (GetParam()); // plain locals: lambdas capture them
    const ModuleCase& mc = moduleCases[moduleIndex];
    const double rate = fade.rate;
    const int N = fade.fadeLength;
    constexpr int block = 300; // fades end inside blocks

    Runner module (mc, rate, block, stereo, true), twin (mc, rate, block, stereo, true);
    int time = 0;
    auto nextBlock = [&] (Signal s)
    {
        auto c = makeSignal (s, rate, time, block);
        time += block;
        return c;
    };

    for (int b = 0; b < 3; ++b)
    {
        auto a = nextBlock (mc.signal), t = a;
        module.run (a);
        twin.run (t);
        ASSERT_EQ (a.left, t.left);
        ASSERT_EQ (a.right, t.right);
    }

    // A fade over whole blocks. Fading out, the twin runs the effect up to the fade's end, as
    // the module must; fading in, it runs throughout.
    auto fadeTo = [&] (bool on)
    {
        moduletest::change (*module.module, mc.onIndex, on ? 1.0f : 0.0f);
        for (int start = 0; start < N + 1 + 2 * block; start += block)
        {
            const auto dry = nextBlock (mc.signal);
            auto out = dry, wet = dry;
            module.run (out);
            twin.run (wet, on ? block : std::clamp (N + 1 - start, 0, block));
            checkFadeBlock (out, wet, dry, on ? wet : dry, start, N, on, stereo);
        }
    };

    fadeTo (false);

    // Off: untouched blocks, the effect does not run.
    for (int b = 0; b < 3; ++b)
    {
        const auto dry = nextBlock (mc.offSignal);
        auto out = dry;
        module.run (out);
        ASSERT_EQ (out.left, dry.left);
        ASSERT_EQ (out.right, dry.right);
    }

    // The effect's output is the twin's, which never saw the off time.
    fadeTo (true);
}

INSTANTIATE_TEST_SUITE_P (AllModulesAndRateBands, EffectBypass,
                          testing::Combine (testing::Range (0, numModuleCases), testing::ValuesIn (fadeCases),
                                            testing::Bool()),
                          [] (const testing::TestParamInfo<BypassParam>& p)
                          {
                              return moduleCases[std::get<0> (p.param)].name + "_"
                                     + std::to_string ((int) std::get<1> (p.param).rate) + "Hz_"
                                     + (std::get<2> (p.param) ? "stereo" : "mono");
                          });

class EffectModule : public testing::TestWithParam<int>
{
protected:
    const ModuleCase& mc() const { return moduleCases[GetParam()]; }
};

// Switched back on half-way through a fade out, the gains turn back from where they stand.
TEST_P (EffectModule, ReversalMidFadeTurnsBackFromTheCurrentGain)
{
    constexpr double rate = 48000.0;
    constexpr int N = 2048, turnAt = 700;
    Runner module (mc(), rate, 2048, false, true), twin (mc(), rate, 2048, false, true);

    auto dry = makeSignal (mc().signal, rate, 0, 1024);
    auto out = dry, wet = dry;
    module.run (out);
    twin.run (wet);

    moduletest::change (*module.module, mc().onIndex, 0.0f);
    dry = makeSignal (mc().signal, rate, 1024, turnAt);
    out = wet = dry;
    module.run (out);
    twin.run (wet);
    checkFadeBlock (out, wet, dry, dry, 0, N, false, false);

    moduletest::change (*module.module, mc().onIndex, 1.0f);
    dry = makeSignal (mc().signal, rate, 1024 + turnAt, 2048);
    out = wet = dry;
    module.run (out);
    twin.run (wet);
    // The wet share stood at (N - turnAt) / N and rises from there.
    checkFadeBlock (out, wet, dry, wet, N - turnAt, N, true, false);
}

// Committed off, the module passes blocks untouched and its effect starts from the cleared
// state when it is switched on.
TEST_P (EffectModule, CommittedOffPassesThroughAndStartsFresh)
{
    constexpr double rate = 44100.0;
    constexpr int N = 2048;
    Runner module (mc(), rate, 512, true, false), twin (mc(), rate, 512, true, true);
    for (int b = 0; b < 4; ++b)
    {
        const auto dry = makeSignal (mc().offSignal, rate, b * 512, 512);
        auto out = dry;
        module.run (out);
        ASSERT_EQ (out.left, dry.left);
        ASSERT_EQ (out.right, dry.right);
    }
    moduletest::change (*module.module, mc().onIndex, 1.0f);
    const auto dry = makeSignal (mc().signal, rate, 0, 3000);
    auto out = dry, wet = dry;
    module.run (out);
    twin.run (wet);
    checkFadeBlock (out, wet, dry, wet, 0, N, true, true);
}

// Blocks of any length, including ones longer than prepared, give the same output (to the
// module's tolerance).
TEST_P (EffectModule, OutputDoesNotDependOnTheBlockSize)
{
    constexpr double rate = 48000.0;
    const auto input = makeSignal (mc().signal, rate, 0, 12000);
    auto render = [&] (int preparedSize, int blockSize)
    {
        Runner r (mc(), rate, preparedSize, true, true);
        auto all = input;
        for (size_t start = 0; start < all.left.size(); start += (size_t) blockSize)
        {
            if (start == 3000)
                moduletest::change (*r.module, mc().onIndex, 0.0f);
            if (start == 6000)
                moduletest::change (*r.module, mc().onIndex, 1.0f);
            const int n = (int) std::min ((size_t) blockSize, all.left.size() - start);
            r.module->processStereo (all.left.data() + start, all.right.data() + start, n);
        }
        return all;
    };
    const auto reference = render (1000, 1000);
    for (const auto& [prepared, blockSize] :
         { std::pair{ 1000, 200 }, std::pair{ 64, 1000 }, std::pair{ 8, 3000 } })
    {
        SCOPED_TRACE (testing::Message() << "prepared " << prepared << ", blocks of " << blockSize);
        const auto out = render (prepared, blockSize);
        const float tolerance = mc().blockSizeTolerance;
        for (size_t i = 0; i < out.left.size(); ++i)
        {
            if (tolerance == 0.0f)
            {
                ASSERT_EQ (out.left[i], reference.left[i]) << "sample " << i;
                ASSERT_EQ (out.right[i], reference.right[i]) << "sample " << i;
            }
            else
            {
                ASSERT_NEAR (out.left[i], reference.left[i], tolerance) << "sample " << i;
                ASSERT_NEAR (out.right[i], reference.right[i], tolerance) << "sample " << i;
            }
        }
    }
}

// A NaN or infinite sample does not poison the module: once it has gone through (the next
// block for most modules), the output is finite and close to what a clean input gives.
TEST_P (EffectModule, RecoversFromNonFiniteInput)
{
    constexpr double rate = 48000.0;
    constexpr int block = 512;
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (const float value : bad)
    {
        for (const bool stereo : { false, true })
        {
            SCOPED_TRACE (testing::Message() << value << (stereo ? " stereo" : " mono"));
            // Default settings: every module passes a moderate tone.
            auto module = mc().make(), twin = mc().make();
            for (auto* m : { module.get(), twin.get() })
                moduletest::prepare (*m, rate, block, { { mc().onIndex, 1.0f } });
            const int settle = mc().settleBlocks;
            for (int b = 0; b < 7 + settle; ++b)
            {
                auto in = makeSignal ([] (int n, double r) { return tone (1000.0, 0.5, n, r); }, rate,
                                      b * block, block);
                auto clean = in;
                if (b == 2)
                    in.left[100] = value;
                for (auto [m, c] : { std::pair{ module.get(), &in }, std::pair{ twin.get(), &clean } })
                {
                    if (stereo)
                        m->processStereo (c->left.data(), c->right.data(), block);
                    else
                        m->processMono (c->left.data(), block);
                }
                if (b < 2 + settle)
                    continue;
                for (int i = 0; i < block; ++i)
                {
                    ASSERT_TRUE (std::isfinite (in.left[(size_t) i])) << "block " << b << " sample " << i;
                    ASSERT_TRUE (std::isfinite (in.right[(size_t) i])) << "block " << b << " sample " << i;
                    if (b >= 3 + settle)
                    {
                        ASSERT_NEAR (in.left[(size_t) i], clean.left[(size_t) i], 0.02) << "block " << b;
                        ASSERT_NEAR (in.right[(size_t) i], clean.right[(size_t) i], 0.02) << "block " << b;
                    }
                }
            }
        }
    }
}

// Parameter changes from another thread while blocks run: settings are handed over without
// locks and without torn or half-applied state (run under ThreadSanitizer as well).
TEST_P (EffectModule, ParametersMayChangeWhileBlocksRun)
{
    constexpr double rate = 48000.0;
    constexpr int block = 256;
    auto module = mc().make();
    moduletest::prepare (*module, rate, block, { { mc().onIndex, 1.0f } });
    std::atomic<bool> done{ false };
    std::thread automation (
        [&]
        {
            for (int i = 0; !done.load(); ++i)
            {
                const int index = i % module->getNumParameters();
                moduletest::change (*module, index, (float) ((i * 37) % 101) / 100.0f);
            }
        });
    auto x = makeSignal ([] (int n, double r) { return tone (440.0, 0.8, n, r); }, rate, 0, block);
    for (int b = 0; b < 2000; ++b)
    {
        auto c = x;
        module->processStereo (c.left.data(), c.right.data(), block);
        for (int i = 0; i < block; ++i)
            ASSERT_TRUE (std::isfinite (c.left[(size_t) i]) && std::isfinite (c.right[(size_t) i]));
    }
    done.store (true);
    automation.join();
}

INSTANTIATE_TEST_SUITE_P (AllModules, EffectModule, testing::Range (0, numModuleCases),
                          [] (const testing::TestParamInfo<int>& p) { return moduleCases[p.param].name; });
} // namespace
