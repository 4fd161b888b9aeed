#pragma once

// The host parameters: one row per parameter, in host-index order. Creation, routing,
// synchronisation and the documents all iterate this table.

enum class ParameterKind
{
    Bool,
    Choice,
    Float
};

enum class Destination
{
    Processor,
    Gate,
    Amplifiers, // all three models get the value; only the selected one is told it changed
    Cabinet,
    ImpulseLoader,
    OutputFilter,
    Limiter
};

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

struct HostParameterSpec
{
    const char* identifier;
    const char* name;
    ParameterKind kind;
    float defaultValue; // Bool: 0 or 1; Choice: the choice index; Float: the value
    const char* const* choiceTexts;
    int numChoices;
    Destination destination;
    int moduleIndex; // the module's parameter number, -1 for the processor's own
    bool foldsAxis;  // sent as |2v - 1| (microphone axis: centre 0, both edges 1)
    unsigned routeFlags;
};

namespace HostIndex
{
enum : int
{
    onBypass = 0,
    inputChannel = 1,
    inputVolume = 2,
    gateOn = 3,
    oversampling = 7,
    ampOn = 8,
    ampType = 9,
    stereoCabIrOn = 26,
    cabOnA = 27,
    micAxisA = 32,
    cabOnB = 36,
    micAxisB = 41,
    autoIrResampleOn = 46,
    outputFilterOn = 47,
    outputVolume = 50,
    limiterOn = 51
};
}

constexpr int numHostParameters = 52;

const HostParameterSpec& hostParameterSpec (int index) noexcept;

/** Host index of a parameter name, or -1. */
int hostIndexOfName (const char* name) noexcept;

/** Module parameters no host parameter feeds get a constant from the processor. */
struct ModuleConstant
{
    Destination destination;
    int moduleIndex;
    float value;
};

constexpr ModuleConstant moduleConstants[] = {
    { Destination::Gate, 1, 1.0f },     // "DualMonoOn": stereo is always gated per channel
    { Destination::Cabinet, 0, 1.0f },  // "OnBypass": the processor skips the cabinet itself
    { Destination::Cabinet, 21, 0.5f }, // "MicVolumeAB"
};
