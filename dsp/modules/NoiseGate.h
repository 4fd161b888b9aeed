#pragma once

#include "dsp/framework/PassThroughModule.h"

class NoiseGate final : public PassThroughModule
{
public:
    NoiseGate();
};
