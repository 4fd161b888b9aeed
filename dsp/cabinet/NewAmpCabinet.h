#pragma once

#include "dsp/framework/PassThroughModule.h"

class NewAmpCabinet final : public PassThroughModule
{
public:
    NewAmpCabinet();
};
