// SPDX-License-Identifier: GPL-3.0-or-later
#include "dsp/common/BackgroundJob.h"
#include "dsp/common/BackgroundWorker.h"
#include "dsp/common/LinearRamp.h"
#include "dsp/common/ParameterDecoding.h"
#include "dsp/common/WorkBuffer.h"
#include "dsp/framework/PassThroughModule.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// A module base whose name is set to null; the first test expects getName to report an empty
// string rather than null.
struct Unnamed : DspBase
{
    Unnamed() { name = nullptr; }
};

// Each entry pairs a parameter name with its default, so a table built from this array has two
// parameters whose defaults are 1.0 and 0.25.
constexpr ModuleParameterSpec specs[] = { { "On", 1.0f }, { "Level", 0.25f } };

// Doubles the left channel so processChannels' copy is visible.
struct Doubling final : PassThroughModule
{
    Doubling()
        : PassThroughModule ("Doubling", ModuleParameterTable (specs))
    {
    }
    // growForBlock is called before any sample is touched, which is how a block longer than the
    // prepared size raises getMaxBlockSize in the long-block test.
    void processMono (float* x, int n) override
    {
        growForBlock (n);
        for (int i = 0; i < n; ++i)
            x[i] *= 2.0f;
    }
    // Only the left channel is doubled, so a right channel that also ends up doubled after
    // processChannels must have been copied from the left.
    void processStereo (float* l, float*, int n) override { processMono (l, n); }
};
} // namespace

TEST (Framework, NamesOfEachLevel)
{
    EXPECT_STREQ (Unnamed().getName(), "");
    EXPECT_STREQ (Doubling().getName(), "Doubling");
    // No rate has been set on this module, so the test expects the default of 44100.
    EXPECT_EQ (Doubling().getSampleRate(), 44100.0f);
}

TEST (Framework, ModuleConstructionStoresItsDefaultsAndIgnoresOutsideIndices)
{
    Doubling m;
    EXPECT_EQ (m.getNumParameters(), 2);
    EXPECT_FLOAT_EQ (m.getParameter (1), 0.25f);
    // Index 2 is one past the two-entry table and -1 is below it; the test expects both writes to
    // be dropped, leaving parameter 1 at 0.75.
    m.setParameter (1, 0.75f);
    m.setParameter (2, 0.9f);
    m.setParameter (-1, 0.9f);
    EXPECT_FLOAT_EQ (m.getParameter (1), 0.75f);
    // A query outside the table gets an empty name and a default of 0 rather than a read past the
    // specs.
    EXPECT_STREQ (m.getParameterName (5), "");
    EXPECT_EQ (m.getParameterDefault (5), 0.0f);
    EXPECT_EQ (m.getTempo(), 120.0f);
}

TEST (Framework, ProcessChannelsCopiesTheProcessedMonoChannel)
{
    Doubling m;
    float l[4] = { 1, 2, 3, 4 }, r[4] = { 9, 9, 9, 9 };
    // The left channel becomes 2, 4, 6, 8 and the right channel must match it sample for sample,
    // so r[3] ends at 8 as well.
    m.processChannels (l, r, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (r[i], l[i]);
    EXPECT_EQ (l[3], 8.0f);

    m.setNumInputChannels (3); // neither one nor two: nothing happens
    m.processChannels (l, r, 4);
    // Had the three-channel call processed anything, l[3] would have doubled again to 16.
    EXPECT_EQ (l[3], 8.0f);
}

TEST (Framework, LongBlockGrowsTheModule)
{
    Doubling m;
    m.setMaxBlockSize (64, true);
    std::vector<float> x (1000, 1.0f);
    // One block of 1000 samples against a prepared 64: the module is expected to grow and still
    // double every sample, the last one included.
    m.processMono (x.data(), 1000);
    EXPECT_EQ (m.getMaxBlockSize(), 1000);
    EXPECT_EQ (x[999], 2.0f);
}

TEST (WorkBuffer, GrowsWheneverAskedForMoreThanItHolds)
{
    WorkBuffer b;
    b.allocate (1024, true);
    // Asking for less than is held, without the flag, keeps the 1024 already allocated.
    b.allocate (256, false);
    EXPECT_EQ (b.getCapacity(), 1024);
    b.allocate (300, true); // a reallocation to a smaller size than held before
    EXPECT_EQ (b.getCapacity(), 300);
    b.allocate (1024, false); // the caller believes 1024 is held: it is made so
    EXPECT_EQ (b.getCapacity(), 1024);
    // After the growth back to 1024, every sample reads zero, including the 724 beyond the
    // previous 300.
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (b.get()[i], 0.0f);
}

TEST (LinearRamp, LandsExactlyOnTargetForAnyDistanceAndLength)
{
    // The lengths 1000 and 3 do not divide the distances evenly, and the check is exact rather
    // than near, so the ramp's last step must land on the target instead of summing rounded
    // increments.
    for (int length : { 1024, 1000, 3 })
        for (auto [from, to] : { std::pair{ 0.0f, 1.0f }, std::pair{ 1.0f, 0.0f }, std::pair{ 0.3f, 1.7f } })
        {
            LinearRamp r;
            r.setLength (length);
            r.snap (from);
            r.setTarget (to);
            float v = from;
            for (int i = 0; i < length; ++i)
                v = r.next();
            EXPECT_EQ (v, to) << length;
            EXPECT_FALSE (r.isRamping());
            // Once the ramp has finished, further calls keep returning the target.
            EXPECT_EQ (r.next(), to);
        }
}

TEST (LinearRamp, NewTargetRestartsFromTheCurrentValue)
{
    LinearRamp r;
    r.setLength (4);
    r.snap (0.0f);
    r.setTarget (1.0f);
    r.next();
    // With length 4, going from 0 to 1 steps by 0.25, so two calls reach 0.5.
    r.next(); // 0.5
    r.setTarget (0.0f);
    // The new target restarts a four-step ramp from 0.5, so the step is -0.125 and the first value
    // is 0.375.
    EXPECT_FLOAT_EQ (r.next(), 0.375f);
    r.setTarget (0.0f); // same target: no restart
    EXPECT_FLOAT_EQ (r.next(), 0.25f);
}

TEST (ParameterDecoding, OnFromOneHalfAndChoicesClamp)
{
    EXPECT_FALSE (decode::isOn (0.4999f));
    EXPECT_TRUE (decode::isOn (0.5f));
    // The value is scaled by count - 1 before rounding: 0.625 x 4 = 2.5.
    EXPECT_EQ (decode::choiceHalfUp (0.625f, 5), 3);   // 2.5 rounds up
    EXPECT_EQ (decode::choiceHalfEven (0.625f, 5), 2); // 2.5 rounds to even
    // NaN, 7 and -3 all clamp into the range 0 to 4 before an index is chosen.
    EXPECT_EQ (decode::choiceHalfUp (std::nanf (""), 5), 0);
    EXPECT_EQ (decode::choiceHalfUp (7.0f, 5), 4);
    EXPECT_EQ (decode::choiceHalfUp (-3.0f, 5), 0);
    EXPECT_FLOAT_EQ (decode::curve81 (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (decode::curve81 (0.0f), 0.0f);
    // A non-finite value is replaced by the given fallback, 0.3 here.
    EXPECT_EQ (decode::sanitiseNormalised (std::numeric_limits<float>::infinity(), 0.3f), 0.3f);
}

TEST (BackgroundWorker, RunsTriggeredJobsOffTheCallingThreadAndMergesRepeats)
{
    BackgroundWorker worker;
    std::atomic<int> runs{ 0 };
    std::atomic<bool> onOtherThread{ false };
    const auto caller = std::this_thread::get_id();
    const int slot = worker.addJob (
        [&]
        {
            onOtherThread = std::this_thread::get_id() != caller;
            ++runs;
        });
    ASSERT_GE (slot, 0);
    // A hundred triggers are sent before any wait, so the runs may merge: the test allows anything
    // from one run to a hundred.
    for (int i = 0; i < 100; ++i)
        worker.trigger (slot);
    worker.waitUntilIdle();
    EXPECT_GE (runs.load(), 1);
    EXPECT_LE (runs.load(), 100);
    EXPECT_TRUE (onOtherThread.load());

    // Once the job is removed, triggering its old slot runs nothing and the count stays where it
    // was.
    worker.removeJob (slot);
    const int before = runs.load();
    worker.trigger (slot);
    worker.waitUntilIdle();
    EXPECT_EQ (runs.load(), before);
}

// A request never runs the job on the thread that asks (the audio thread, when a host
// delivers automation there): the job runs on its worker, and without one it waits for an
// explicit run by a caller that may wait.
TEST (BackgroundJob, NeverRunsOnTheRequestingThread)
{
    const auto caller = std::this_thread::get_id();
    std::atomic<int> runs{ 0 }, runsOnCaller{ 0 };
    BackgroundJob job (
        [&]
        {
            if (std::this_thread::get_id() == caller)
                ++runsOnCaller;
            ++runs;
        });

    job.trigger(); // no worker yet: nothing runs
    EXPECT_EQ (runs.load(), 0);

    BackgroundWorker worker;
    job.setWorker (&worker);
    for (int i = 0; i < 50; ++i)
        job.request();
    job.waitUntilDone();
    EXPECT_GE (runs.load(), 1);
    EXPECT_EQ (runsOnCaller.load(), 0);
    // The worker was declared after the job and is destroyed before it, so clearing the pointer
    // here leaves the job with no worker to reach.
    job.setWorker (nullptr);
}
