#pragma once

#include "amps/mbmvc2/MBMVC2Model.h"
#include "amps/mbmvc3/MBMVC3Model.h"
#include "tests/amps/mbmvc1/ChainTestSupport.h"

// Models B and C for the chain harness (chaintest::ModelChain); the signals and settings are
// model A's.
