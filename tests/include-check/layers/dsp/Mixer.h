// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The signal processing may use the shared mechanisms below it, named beside or from the root.
#include "common/Fade.h"
#include "resources/Table.h"
