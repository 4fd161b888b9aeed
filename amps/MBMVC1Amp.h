#pragma once

#include "dsp/framework/PassThroughModule.h"

class MBMVC1Amp final : public PassThroughModule
{
public:
    MBMVC1Amp();
};
