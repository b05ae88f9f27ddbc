// The folder above, which may read the lower one.
#pragma once

#include "low/low.h"

int High(void);
