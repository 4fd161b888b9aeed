// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/FactoryPresetArchive.h"

// The factory presets built into the plug-in (this release's set), unpacked once.
namespace FactoryPresets
{
const FactoryPresetArchive& builtInSet();
}
