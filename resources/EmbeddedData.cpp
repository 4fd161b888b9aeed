#include "resources/EmbeddedData.h"
