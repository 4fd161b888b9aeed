// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Embedded data: the bottom layer, including nothing of ours.
