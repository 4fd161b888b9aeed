// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Includes below its layer and beside itself: both allowed.
#include "ReaderDetail.h"
#include "resources/Table.h"
