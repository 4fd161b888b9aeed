/*
 * Gives the MBMVC1 amp module its name and a table of eighteen named parameters, each paired with
 * a value, and passes both to the PassThroughModule base when constructed.
 */
#include "amps/MBMVC1Amp.h"

namespace
{
// The tone, level, bias and EQ band entries hold 0.5; the on/off entries hold 0 or 1.
constexpr ModuleParameterSpec parameterSpecs[] = {
    { "OnBypass", 1.0f },
    { "Channel", 0.0f },
    { "ModeOn", 0.0f },
    { "Gain", 0.5f },
    { "Low", 0.5f },
    { "Mid", 0.5f },
    { "High", 0.5f },
    { "Presence", 0.5f },
    { "Master", 0.5f },
    { "EQOn", 0.0f },
    { "EQFreqLevel80", 0.5f },
    { "EQFreqLEvel240", 0.5f },
    { "EQFreqLEvel750", 0.5f },
    { "EQFreqLEvel2200", 0.5f },
    { "EQFreqLEvel6600", 0.5f },
    { "Bias", 0.5f },
    { "Sag", 0.0f },
    { "Oversampling", 0.0f },
};
}

// The table sits in an unnamed namespace, so only this file's constructor can reach it.
MBMVC1Amp::MBMVC1Amp()
    : PassThroughModule ("MBMVC1 Amp", ModuleParameterTable (parameterSpecs))
{
}
