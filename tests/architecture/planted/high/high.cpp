/*
 * Computes 2 from Low(), which reaches this file through high.h.
 */
#include "high/high.h"

int High(void) { return Low() + 1; }
