#pragma once

#include "dsp/framework/PassThroughModule.h"

class OutputFilter final : public PassThroughModule
{
public:
    OutputFilter();
};
