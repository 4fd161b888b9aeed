#pragma once

#include "dsp/framework/PassThroughModule.h"

class MBMVC2Amp final : public PassThroughModule
{
public:
    MBMVC2Amp();
};
