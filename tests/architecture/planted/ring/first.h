// Two headers that include each other.
#pragma once

#include "ring/second.h"
