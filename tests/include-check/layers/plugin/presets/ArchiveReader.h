#pragma once

// Includes below its layer and beside itself: both allowed.
#include "ReaderDetail.h"
#include "resources/Table.h"
