#pragma once

#include "dsp/modules/NoiseGate.h"
