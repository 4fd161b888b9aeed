// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "amps/module/AmpParameters.h"
#include "dsp/cabinet/NewAmpCabinetParameters.h"
#include "dsp/irloader/NewAmpIRLoaderParameters.h"
#include "dsp/modules/NewAmpLimiterParameters.h"
#include "dsp/modules/NoiseGateParameters.h"
#include "dsp/modules/OutputFilterParameters.h"
#include "plugin/ChoiceLists.h"
#include "plugin/ParameterIndex.h"

#include <iterator>

// The host parameters: one row per parameter, in host-index order. Creation, routing,
// synchronisation and the documents all read this table; nothing else lists the
// parameters, and the table is checked against itself at compile time (end of file).

enum class ParameterKind
{
    Bool,
    Choice,
    Float
};

enum class Destination
{
    Processor, // read by the processor itself in every block
    Gate,
    Amplifiers, // all three models get the value; only the sounding ones are told it changed
    Cabinet,
    ImpulseLoader,
    OutputFilter,
    Limiter
};
constexpr int numDestinations = 7;

// Editor flags a change raises once the modules are synchronised.
enum RouteFlag : unsigned
{
    routeFlagNone = 0,
    routeFlagStereoCab = 1u << 0,
    routeFlagCabinetA = 1u << 1,
    routeFlagCabinetB = 1u << 2,
    routeFlagMicA = 1u << 3,
    routeFlagMicB = 1u << 4
};

struct ChoiceTexts
{
    const char* const* texts = nullptr;
    int count = 0;
};

template <int N>
constexpr ChoiceTexts choicesOf (const char* const (&texts)[N])
{
    return { texts, N };
}

struct HostParameterSpec
{
    int index; // the row's HostIndex, checked against its position
    const char* identifier;
    const char* name; // shown to the host and the key in the documents
    ParameterKind kind;
    float defaultValue; // Bool: 0 or 1; Choice: the choice index; Float: the value
    ChoiceTexts choices;
    Destination destination;
    int moduleParameter = -1; // the destination module's parameter number, -1 for the processor
    bool foldsAxis = false;   // sent as |2v - 1| (microphone axis: centre 0, both edges 1)
    unsigned routeFlags = routeFlagNone;
};

namespace parameterTableDetail
{
using K = ParameterKind;
using D = Destination;
namespace H = HostIndex;
namespace amp = ampParameters;
namespace cab = cabinetParameters;
constexpr ChoiceTexts none{};

// The host names the second equaliser band "ampEQFreqLevel320" and the amplifier module
// "EQFreqLEvel240": both texts are fixed (presets store the first, the second is the model's
// own). They are the same band, which resonates near 370 Hz.
inline constexpr HostParameterSpec table[] = {
    { H::onBypass, "DCel_000000", "onBypass", K::Bool, 1.0f, none, D::Processor },
    { H::inputChannel, "DCel_000010", "inputChannel", K::Choice, 0.0f, choicesOf (choices::inputChannel),
      D::Processor },
    { H::inputVolume, "DCel_000020", "inputVolume", K::Float, 0.5f, none, D::Processor },
    { H::gateOn, "DCel_000030", "gateOn", K::Bool, 0.0f, none, D::Gate, gateParameters::bypass },
    { H::gateThr, "DCel_000040", "gateThr", K::Float, 0.1152f, none, D::Gate, gateParameters::threshold },
    { H::gateAtt, "DCel_000050", "gateAtt", K::Float, 0.052f, none, D::Gate, gateParameters::attack },
    { H::gateDec, "DCel_000060", "gateDec", K::Float, 0.244f, none, D::Gate, gateParameters::decay },
    { H::oversampling, "DCel_000070", "oversampling", K::Choice, 0.0f, choicesOf (choices::oversampling),
      D::Amplifiers, amp::oversampling },
    { H::ampOn, "DCel_000080", "ampOn", K::Bool, 1.0f, none, D::Amplifiers, amp::onBypass },
    { H::ampType, "DCel_000090", "ampType", K::Choice, 2.0f, choicesOf (choices::ampType), D::Processor },
    { H::ampChannel, "DCel_000100", "ampChannel", K::Choice, 2.0f, choicesOf (choices::ampChannel),
      D::Amplifiers, amp::channel },
    { H::ampModOn, "DCel_000110", "ampModOn", K::Bool, 1.0f, none, D::Amplifiers, amp::modeOn },
    { H::ampGain, "DCel_000120", "ampGain", K::Float, 0.654f, none, D::Amplifiers, amp::gain },
    { H::ampLow, "DCel_000130", "ampLow", K::Float, 0.0f, none, D::Amplifiers, amp::low },
    { H::ampMid, "DCel_000140", "ampMid", K::Float, 0.162f, none, D::Amplifiers, amp::mid },
    { H::ampHigh, "DCel_000150", "ampHigh", K::Float, 0.679f, none, D::Amplifiers, amp::high },
    { H::ampPresence, "DCel_000160", "ampPresence", K::Float, 0.506f, none, D::Amplifiers, amp::presence },
    { H::ampMaster, "DCel_000170", "ampMaster", K::Float, 0.507f, none, D::Amplifiers, amp::master },
    { H::ampEQOn, "DCel_000180", "ampEQOn", K::Bool, 1.0f, none, D::Amplifiers, amp::eqOn },
    { H::ampEQFreqLevel80, "DCel_000181", "ampEQFreqLevel80", K::Float, 0.758f, none, D::Amplifiers,
      amp::eqLevel80 },
    { H::ampEQFreqLevel320, "DCel_000182", "ampEQFreqLevel320", K::Float, 0.484f, none, D::Amplifiers,
      amp::eqLevel240 },
    { H::ampEQFreqLevel750, "DCel_000183", "ampEQFreqLevel750", K::Float, 0.285f, none, D::Amplifiers,
      amp::eqLevel750 },
    { H::ampEQFreqLevel2200, "DCel_000184", "ampEQFreqLevel2200", K::Float, 0.509f, none, D::Amplifiers,
      amp::eqLevel2200 },
    { H::ampEQFreqLevel6600, "DCel_000185", "ampEQFreqLevel6600", K::Float, 0.683f, none, D::Amplifiers,
      amp::eqLevel6600 },
    { H::ampBias, "DCel_000210", "ampBias", K::Float, 0.5f, none, D::Amplifiers, amp::bias },
    { H::ampSag, "DCel_000220", "ampSag", K::Float, 0.0f, none, D::Amplifiers, amp::sag },
    { H::stereoCabIrOn, "DCel_000230", "stereoCabIrOn", K::Bool, 0.0f, none, D::Cabinet, cab::stereoOn, false,
      routeFlagStereoCab },
    { H::cabOnA, "DCel_000240", "cabOnA", K::Bool, 1.0f, none, D::Cabinet, cab::cabOnA, false,
      routeFlagCabinetA },
    { H::cabTypeA, "DCel_000250", "cabTypeA", K::Choice, 4.0f, choicesOf (choices::cabType), D::Cabinet,
      cab::cabTypeA, false, routeFlagCabinetA },
    { H::micTypeA, "DCel_000260", "micTypeA", K::Choice, 0.0f, choicesOf (choices::micType), D::Cabinet,
      cab::micTypeA, false, routeFlagMicA },
    { H::micPhaseOnA, "DCel_000270", "micPhaseOnA", K::Bool, 0.0f, none, D::Cabinet, cab::micPhaseOnA },
    { H::micAngledOnA, "DCel_000280", "micAngledOnA", K::Bool, 0.0f, none, D::Cabinet, cab::micAngledOnA,
      false, routeFlagMicA },
    { H::micAxisA, "DCel_000290", "micAxisA", K::Float, 0.89684f, none, D::Cabinet, cab::micAxisA, true },
    { H::micDistanceA, "DCel_000300", "micDistanceA", K::Float, 0.0f, none, D::Cabinet, cab::micDistanceA },
    { H::micPanningA, "DCel_000310", "micPanningA", K::Float, 0.5f, none, D::Cabinet, cab::micPanningA },
    { H::micVolumeA, "DCel_000320", "micVolumeA", K::Float, 0.5f, none, D::Cabinet, cab::micVolumeA },
    { H::cabOnB, "DCel_000330", "cabOnB", K::Bool, 1.0f, none, D::Cabinet, cab::cabOnB, false,
      routeFlagCabinetB },
    { H::cabTypeB, "DCel_000340", "cabTypeB", K::Choice, 4.0f, choicesOf (choices::cabType), D::Cabinet,
      cab::cabTypeB, false, routeFlagCabinetB },
    { H::micTypeB, "DCel_000350", "micTypeB", K::Choice, 5.0f, choicesOf (choices::micType), D::Cabinet,
      cab::micTypeB, false, routeFlagMicB },
    { H::micPhaseOnB, "DCel_000360", "micPhaseOnB", K::Bool, 0.0f, none, D::Cabinet, cab::micPhaseOnB },
    { H::micAngledOnB, "DCel_000370", "micAngledOnB", K::Bool, 0.0f, none, D::Cabinet, cab::micAngledOnB,
      false, routeFlagMicB },
    { H::micAxisB, "DCel_000380", "micAxisB", K::Float, 0.40233f, none, D::Cabinet, cab::micAxisB, true },
    { H::micDistanceB, "DCel_000390", "micDistanceB", K::Float, 0.50385f, none, D::Cabinet,
      cab::micDistanceB },
    { H::micPanningB, "DCel_000400", "micPanningB", K::Float, 0.5f, none, D::Cabinet, cab::micPanningB },
    { H::micVolumeB, "DCel_000410", "micVolumeB", K::Float, 0.5f, none, D::Cabinet, cab::micVolumeB },
    { H::micMixAB, "DCel_000420", "micMixAB", K::Float, 0.5f, none, D::Cabinet, cab::micMixAB },
    { H::autoIrResampleOn, "DCel_000430", "autoIrResampleOn", K::Bool, 0.0f, none, D::ImpulseLoader,
      impulseLoaderParameters::autoResample },
    { H::outputFilterOn, "DCel_000440", "outputFilterOn", K::Bool, 0.0f, none, D::OutputFilter,
      outputFilterParameters::bypass },
    { H::outputHighpass, "DCel_000450", "outputHighpass", K::Float, 0.389f, none, D::OutputFilter,
      outputFilterParameters::highpass },
    { H::outputLowpass, "DCel_000460", "outputLowpass", K::Float, 1.0f, none, D::OutputFilter,
      outputFilterParameters::lowpass },
    { H::outputVolume, "DCel_000470", "outputVolume", K::Float, 0.5f, none, D::Processor },
    { H::limiterOn, "DCel_000480", "limiterOn", K::Bool, 0.0f, none, D::Limiter, limiterParameters::on },
};

// Module parameters no host parameter feeds get a constant from the processor.
struct ModuleConstant
{
    Destination destination;
    int moduleParameter;
    float value;
};

inline constexpr ModuleConstant constants[] = {
    { D::Gate, gateParameters::dualMono, 1.0f }, // stereo is always gated per channel
    { D::Cabinet, cab::onBypass, 1.0f },         // the processor skips the cabinet itself
    { D::Cabinet, cab::micVolumeAB, 0.5f },
};
} // namespace parameterTableDetail

inline constexpr const auto& hostParameterTable = parameterTableDetail::table;
inline constexpr const auto& moduleConstants = parameterTableDetail::constants;
using ModuleConstant = parameterTableDetail::ModuleConstant;

constexpr const HostParameterSpec& hostParameterSpec (int index) noexcept
{
    return hostParameterTable[index];
}

/** How many parameters the module behind a destination takes (0 for the processor). */
constexpr int moduleParameterCount (Destination destination) noexcept
{
    switch (destination)
    {
        case Destination::Gate:
            return gateParameters::count;
        case Destination::Amplifiers:
            return ampParameters::count;
        case Destination::Cabinet:
            return cabinetParameters::count;
        case Destination::ImpulseLoader:
            return impulseLoaderParameters::count;
        case Destination::OutputFilter:
            return outputFilterParameters::count;
        case Destination::Limiter:
            return limiterParameters::count;
        case Destination::Processor:
            break;
    }
    return 0;
}

/** Where a module parameter's value comes from: a host parameter, or a constant. */
struct ModuleFeed
{
    int hostIndex = -1; // -1: the constant
    float constant = 0.0f;
};

namespace parameterTableDetail
{
constexpr int maxModuleParameters = cabinetParameters::count;

struct FeedTable
{
    ModuleFeed feeds[numDestinations][maxModuleParameters]{};
};

constexpr FeedTable makeFeedTable()
{
    FeedTable t{};
    for (const auto& row : table)
        if (row.destination != Destination::Processor)
            t.feeds[(int) row.destination][row.moduleParameter].hostIndex = row.index;
    for (const auto& c : constants)
        t.feeds[(int) c.destination][c.moduleParameter] = { -1, c.value };
    return t;
}

inline constexpr FeedTable feedTable = makeFeedTable();
} // namespace parameterTableDetail

/** The feed of parameter number moduleParameter of the module behind destination. */
constexpr const ModuleFeed& moduleFeed (Destination destination, int moduleParameter) noexcept
{
    return parameterTableDetail::feedTable.feeds[(int) destination][moduleParameter];
}

/** Host index of a parameter name, or -1. Not for the audio thread. */
int hostIndexOfName (const char* name) noexcept;

//== Compile-time checks ===================================================================

namespace parameterTableDetail
{
constexpr bool sameText (const char* a, const char* b)
{
    while (*a != '\0' && *a == *b)
        ++a, ++b;
    return *a == *b;
}

// "DCel_" and six digits: ten times the index up to the equaliser's switch, the five
// bands as 181..185, then ten times (index - 3): the numbers 190 and 200 are never used.
constexpr int identifierNumber (int index)
{
    if (index <= H::ampEQOn)
        return 10 * index;
    if (index <= H::ampEQFreqLevel6600)
        return 180 + index - H::ampEQOn;
    return 10 * (index - 3);
}

constexpr bool identifierIsRight (const char* identifier, int index)
{
    const char* prefix = "DCel_";
    for (int i = 0; i < 5; ++i)
        if (identifier[i] != prefix[i])
            return false;
    int number = 0;
    for (int i = 5; i < 11; ++i)
    {
        if (identifier[i] < '0' || identifier[i] > '9')
            return false;
        number = number * 10 + (identifier[i] - '0');
    }
    return identifier[11] == '\0' && number == identifierNumber (index);
}

constexpr bool rowIsConsistent (const HostParameterSpec& row, int position)
{
    if (row.index != position || !identifierIsRight (row.identifier, position))
        return false;
    if ((row.kind == K::Choice) != (row.choices.count > 0))
        return false;
    if (row.kind == K::Choice && !(row.defaultValue >= 0.0f && row.defaultValue < (float) row.choices.count))
        return false;
    if (row.kind != K::Choice && !(row.defaultValue >= 0.0f && row.defaultValue <= 1.0f))
        return false;
    if (row.destination == D::Processor)
        return row.moduleParameter == -1 && !row.foldsAxis;
    return row.moduleParameter >= 0 && row.moduleParameter < moduleParameterCount (row.destination)
           && (!row.foldsAxis || row.kind == K::Float);
}

// How many feeds (rows or constants) a module parameter has.
constexpr int feedsOf (Destination destination, int moduleParameter)
{
    int feeds = 0;
    for (const auto& row : table)
        feeds += row.destination == destination && row.moduleParameter == moduleParameter ? 1 : 0;
    for (const auto& constant : constants)
        feeds += constant.destination == destination && constant.moduleParameter == moduleParameter ? 1 : 0;
    return feeds;
}

constexpr bool tableIsConsistent()
{
    if ((int) std::size (table) != numHostParameters)
        return false;
    for (int i = 0; i < numHostParameters; ++i)
    {
        if (!rowIsConsistent (table[i], i))
            return false;
        for (int j = 0; j < i; ++j)
            if (sameText (table[i].name, table[j].name)
                || sameText (table[i].identifier, table[j].identifier))
                return false;
    }
    // Every parameter of every module is fed exactly once, by a host value or a constant.
    for (int d = 0; d < numDestinations; ++d)
        for (int p = 0; p < moduleParameterCount ((Destination) d); ++p)
            if (p >= maxModuleParameters || feedsOf ((Destination) d, p) != 1)
                return false;
    return true;
}

static_assert (tableIsConsistent(), "the host parameter table contradicts itself");
} // namespace parameterTableDetail
