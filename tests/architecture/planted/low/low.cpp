#include "low/low.h"

#include <string>

// The planted fault: a lower target reads a header of the one above it.
#include "high/high.h"

int Low(void) { return 1; }
