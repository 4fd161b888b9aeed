// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A header the editor must never have: it reaches the chain through an innocent-looking
// include. The include check is run on it and must fail (tests/CMakeLists.txt).
#include "plugin/EditorInterface.h"
#include "plugin/ProgramStore.h"
#include "tests/include-check/PullsInAModule.h"
