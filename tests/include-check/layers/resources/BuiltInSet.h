// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Data that reaches up into the processor for its reader: the include check must reject it.
#include "plugin/presets/ArchiveReader.h"
#include "resources/Table.h"
