// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/ParameterRouter.h"
#include "plugin/PluginProcessor.h"
#include "plugin/SignalChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Records every call the router makes.
class SpyModule final : public ModuleModel
{
public:
    struct Call
    {
        bool changed;
        int index;
        float value;
    };

    // Records a value call with changed false, so calls[0] of a receiving spy is expected to be
    // this kind.
    void setParameter (int index, float value) override { calls.push_back ({ false, index, value }); }
    // Records a change notification with changed true and value 0; the tests compare only its
    // index.
    void parameterChanged (int index) override { calls.push_back ({ true, index, 0.0f }); }
    // Defaults and names are fixed, so anything a spy records comes only from what the router
    // passes in.
    float getParameterDefault (int) override { return 0.0f; }
    const char* getParameterName (int) override { return ""; }
    void setMaxBlockSize (int, bool) override {}
    void allocateBuffers (int, bool) override {}
    void commitParameters() override {}

    // Calls in the order the router made them; the tests expect the value first and the change
    // notification second.
    std::vector<Call> calls;
};

struct Spies
{
    // One spy per module slot; each test builds a fresh set so calls from one host index never
    // carry into the next.
    SpyModule gate, ampA, ampB, ampC, cabinet, loader, filter, limiter;
    ModuleList set() { return { &gate, &ampA, &ampB, &ampC, &cabinet, &loader, &filter, &limiter }; }
    // Lists the same spies in the same order as set(), so a test can check every module, including
    // the ones that must stay untouched.
    std::vector<SpyModule*> all()
    {
        return { &gate, &ampA, &ampB, &ampC, &cabinet, &loader, &filter, &limiter };
    }
};

// Expected destination per host index, written out independently of the table.
struct Route
{
    int host;
    const char* module; // "gate", "amps", "cab", "ir", "filter", "limiter", "" = processor
    int number;
};

// One route per host index 0 to 51, in index order. Indices 0, 1, 2, 9 and 50 reach no module.
// Host 7 goes to amp number 17 and host 8 to amp number 0, so amp numbers do not follow host
// order. No host index feeds gate number 1 or cabinet number 0.
const std::vector<Route> expectedRoutes = {
    { 0, "", -1 },      { 1, "", -1 },        { 2, "", -1 },       { 3, "gate", 0 },    { 4, "gate", 2 },
    { 5, "gate", 3 },   { 6, "gate", 4 },     { 7, "amps", 17 },   { 8, "amps", 0 },    { 9, "", -1 },
    { 10, "amps", 1 },  { 11, "amps", 2 },    { 12, "amps", 3 },   { 13, "amps", 4 },   { 14, "amps", 5 },
    { 15, "amps", 6 },  { 16, "amps", 7 },    { 17, "amps", 8 },   { 18, "amps", 9 },   { 19, "amps", 10 },
    { 20, "amps", 11 }, { 21, "amps", 12 },   { 22, "amps", 13 },  { 23, "amps", 14 },  { 24, "amps", 15 },
    { 25, "amps", 16 }, { 26, "cab", 1 },     { 27, "cab", 2 },    { 28, "cab", 3 },    { 29, "cab", 4 },
    { 30, "cab", 5 },   { 31, "cab", 6 },     { 32, "cab", 7 },    { 33, "cab", 8 },    { 34, "cab", 9 },
    { 35, "cab", 10 },  { 36, "cab", 11 },    { 37, "cab", 12 },   { 38, "cab", 13 },   { 39, "cab", 14 },
    { 40, "cab", 15 },  { 41, "cab", 16 },    { 42, "cab", 17 },   { 43, "cab", 18 },   { 44, "cab", 19 },
    { 45, "cab", 20 },  { 46, "ir", 0 },      { 47, "filter", 0 }, { 48, "filter", 1 }, { 49, "filter", 2 },
    { 50, "", -1 },     { 51, "limiter", 0 },
};

// Maps a route's module name to the spies that should receive it: "amps" means all three
// amplifiers, and the empty name returns no spy, so every spy must stay silent.
std::vector<SpyModule*> receivers (Spies& s, const std::string& module)
{
    if (module == "gate")
        return { &s.gate };
    if (module == "amps")
        return { &s.ampA, &s.ampB, &s.ampC };
    if (module == "cab")
        return { &s.cabinet };
    if (module == "ir")
        return { &s.loader };
    if (module == "filter")
        return { &s.filter };
    if (module == "limiter")
        return { &s.limiter };
    return {};
}
} // namespace

TEST (ParameterRouter, EveryHostIndexReachesItsModuleAndNumber)
{
    // The table must cover every host index exactly once.
    ASSERT_EQ ((int) expectedRoutes.size(), numHostParameters);
    for (const auto& route : expectedRoutes)
    {
        Spies s;
        ParameterRouter router (s.set());
        const float v = 0.3f;
        router.sendValue (route.host, v);
        // The mask has only bit 1 set. The checks below expect amplifier B, alone among the amps,
        // to get the change notification.
        router.sendChanged (route.host, 1u << 1); // amplifier B active

        const auto expected = receivers (s, route.module);
        for (auto* spy : s.all())
        {
            const bool receives = std::find (expected.begin(), expected.end(), spy) != expected.end();
            if (!receives)
            {
                // A module off the route must get neither a value nor a change call.
                EXPECT_TRUE (spy->calls.empty()) << "host index " << route.host;
                continue;
            }
            ASSERT_FALSE (spy->calls.empty()) << "host index " << route.host;
            EXPECT_EQ (spy->calls[0].index, route.number) << "host index " << route.host;
            EXPECT_FALSE (spy->calls[0].changed);
            // Amps get the value on all three, but only the selected amp B gets the change. For
            // example, host 12 gives each amp setParameter(3, 0.3), and only ampB then gets
            // parameterChanged(3). Single modules always get both calls.
            const bool selectedOrSingle = route.module != std::string ("amps") || spy == &s.ampB;
            ASSERT_EQ (spy->calls.size(), selectedOrSingle ? 2u : 1u) << "host index " << route.host;
            if (selectedOrSingle)
            {
                EXPECT_TRUE (spy->calls[1].changed);
                EXPECT_EQ (spy->calls[1].index, route.number);
            }
        }
    }
}

TEST (ParameterRouter, MicrophoneAxesFoldAroundTheCentre)
{
    for (int host : { HostIndex::micAxisA, HostIndex::micAxisB })
    {
        // The pairs fit |2x - 1|. For example, 0.25 gives |0.5 - 1| = 0.5, and the centre 0.5
        // gives 0.
        for (auto [in, out] : { std::pair{ 0.5f, 0.0f }, std::pair{ 0.0f, 1.0f }, std::pair{ 1.0f, 1.0f },
                                std::pair{ 0.25f, 0.5f }, std::pair{ 0.75f, 0.5f } })
        {
            Spies s;
            // Only sendValue is called, so the cabinet should record exactly one call.
            ParameterRouter (s.set()).sendValue (host, in);
            ASSERT_EQ (s.cabinet.calls.size(), 1u);
            EXPECT_FLOAT_EQ (s.cabinet.calls[0].value, out) << "host " << host << " value " << in;
        }
    }
}

TEST (ParameterRouter, ChangeFlagsByHostIndex)
{
    Spies s;
    ParameterRouter router (s.set());
    // The mask is 0 throughout. Neighbouring indices differ: 29 and 31 give MicA, while 30 between
    // them gives none.
    EXPECT_EQ (router.sendChanged (26, 0), (unsigned) routeFlagStereoCab);
    EXPECT_EQ (router.sendChanged (27, 0), (unsigned) routeFlagCabinetA);
    EXPECT_EQ (router.sendChanged (28, 0), (unsigned) routeFlagCabinetA);
    EXPECT_EQ (router.sendChanged (29, 0), (unsigned) routeFlagMicA);
    EXPECT_EQ (router.sendChanged (30, 0), (unsigned) routeFlagNone);
    EXPECT_EQ (router.sendChanged (31, 0), (unsigned) routeFlagMicA);
    EXPECT_EQ (router.sendChanged (36, 0), (unsigned) routeFlagCabinetB);
    EXPECT_EQ (router.sendChanged (37, 0), (unsigned) routeFlagCabinetB);
    EXPECT_EQ (router.sendChanged (38, 0), (unsigned) routeFlagMicB);
    EXPECT_EQ (router.sendChanged (40, 0), (unsigned) routeFlagMicB);
    // An amplifier index raises no cabinet or microphone flag.
    EXPECT_EQ (router.sendChanged (12, 0), (unsigned) routeFlagNone);
}

TEST (ParameterRouter, FeedModuleGivesConstantsWhereNoHostParameterFeeds)
{
    Spies s;
    ParameterRouter router (s.set());
    // The lambda receives a host index. Gate number 0 gets 3 / 100 from host 3, and number 1,
    // which no host index feeds, gets the constant 1.
    router.feedModule (Destination::Gate, s.gate, [] (int i) { return (float) i / 100.0f; });
    // 0 gateOn, 1 the constant 1, 2..4 threshold, attack, decay
    ASSERT_EQ (s.gate.calls.size(), 5u);
    const float expected[] = { 0.03f, 1.0f, 0.04f, 0.05f, 0.06f };
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (s.gate.calls[(size_t) i].index, i);
        EXPECT_FLOAT_EQ (s.gate.calls[(size_t) i].value, expected[i]);
    }

    router.feedModule (Destination::Cabinet, s.cabinet, [] (int) { return 0.5f; });
    // Cabinet numbers 0 to 21 are all fed. Number 0 has no host index and gets 1, and number 7
    // gets the lambda's 0.5 folded to 0.
    ASSERT_EQ (s.cabinet.calls.size(), 22u);
    EXPECT_FLOAT_EQ (s.cabinet.calls[0].value, 1.0f);  // OnBypass
    EXPECT_FLOAT_EQ (s.cabinet.calls[7].value, 0.0f);  // axis A folded
    EXPECT_FLOAT_EQ (s.cabinet.calls[21].value, 0.5f); // MicVolumeAB
}

// Through the processor: the module sees the value the parameter object holds.
TEST (ProcessorRouting, ModulesReceiveTheParameterObjectsValue)
{
    DrivemodellerCellaroAudioProcessor p;
    // Cabinet number 7 is fed by host 32 in the route table, so the processor applies the same
    // fold as the router.
    p.getHostParameter (HostIndex::micAxisA).setValueNotifyingHost (0.5f);
    EXPECT_FLOAT_EQ (p.getSignalChain().cabinet.getParameter (7), 0.0f);

    // A choice arrives at its exact fraction, a float snapped to its 1e-5 grid.
    p.getHostParameter (28).setValueNotifyingHost (0.6f); // cabTypeA, 5 choices -> 2 / 4
    // With 5 choices, 0.6 lands on choice 2 of 0 to 4 and reaches the cabinet as 2 / 4 = 0.5.
    EXPECT_FLOAT_EQ (p.getSignalChain().cabinet.getParameter (3), 0.5f);
    // Host 12 routes to amp number 3. The value should arrive rounded to 0.12346 on each of the
    // three amps.
    p.getHostParameter (12).setValueNotifyingHost (0.1234567f); // ampGain
    for (auto* amp : std::initializer_list<ModuleModel*>{ &p.getSignalChain().ampA, &p.getSignalChain().ampB,
                                                          &p.getSignalChain().ampC })
        EXPECT_NEAR (amp->getParameter (3), 0.12346f, 1e-7f);
    // The program keeps the raw value.
    EXPECT_FLOAT_EQ (p.getStoredParameterValue (12), 0.1234567f);
}

TEST (ProcessorRouting, LockedInputChannelLeavesTheRefreshFlagAlone)
{
    DrivemodellerCellaroAudioProcessor p;
    auto& flags = p.getChangeFlags();
    // Clears every flag so only the changes made below show.
    flags.clearAll();

    // Right after construction the input channel acts as locked: the change marks the preset for a
    // recheck but does not ask for a refresh.
    p.getHostParameter (HostIndex::inputChannel).setValueNotifyingHost (1.0f);
    EXPECT_FALSE (flags.refreshAll.load());
    EXPECT_TRUE (flags.recheckPresetMark.load());

    // Unlocking makes the same parameter raise refreshAll like any other.
    p.setStaticParameter ("inputChannel", false);
    p.getHostParameter (HostIndex::inputChannel).setValueNotifyingHost (0.0f);
    EXPECT_TRUE (flags.refreshAll.load());

    flags.clearAll();
    // Any host parameter raises refreshAll even when the processor is unprepared.
    p.getHostParameter (HostIndex::gateOn).setValueNotifyingHost (1.0f);
    EXPECT_TRUE (flags.refreshAll.load());
    // Before preparation no routing flag is raised.
    EXPECT_FALSE (flags.cabinetAChanged.load());
}

TEST (ProcessorRouting, CabinetFlagsAfterPreparation)
{
    DrivemodellerCellaroAudioProcessor p;
    // Prepares first; the previous test shows that routing flags stay down without it.
    p.prepareToPlay (48000.0, 64);
    auto& flags = p.getChangeFlags();
    flags.clearAll();
    p.getHostParameter (HostIndex::cabOnA).setValueNotifyingHost (0.0f);
    // take returns the flag and clears it, which the next check confirms.
    EXPECT_TRUE (ChangeFlags::take (flags.cabinetAChanged));
    EXPECT_FALSE (flags.cabinetAChanged.load());
    // Host 38 maps to MicB in ChangeFlagsByHostIndex, so the processor should raise micBChanged.
    p.getHostParameter (38).setValueNotifyingHost (0.1f); // micTypeB
    EXPECT_TRUE (flags.micBChanged.load());
}
