// The review of the games played so far: every decision with the best
// alternative and what it cost, the total expected loss, and the final score
// against the expected one.
#pragma once

#include <string>

std::string ReviewText(void);
