#pragma once

#include "dsp/framework/PassThroughModule.h"

class MBMVC3Amp final : public PassThroughModule
{
public:
    MBMVC3Amp();
};
