#pragma once

// Embedded data: the bottom layer, including nothing of ours.
