// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The editor over the processor and the data: allowed.
#include "plugin/presets/ArchiveReader.h"
#include "resources/Table.h"
