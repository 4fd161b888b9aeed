#pragma once

#include "dsp/framework/PassThroughModule.h"

class NewAmpLimiter final : public PassThroughModule
{
public:
    NewAmpLimiter();
};
