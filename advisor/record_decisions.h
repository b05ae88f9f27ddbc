// The decisions of a recorded game (the record a history line keeps, or the
// game in progress keeps): every roll and every row chosen, with the
// position it was made in, as the watcher of the main window would have
// noted them. So a game can be reviewed, and its luck derived, without a
// replay.
#pragma once

#include <vector>

#include "advisor/decisions.h"

// False, with nothing appended, unless `record` (of `length` characters,
// ASCII) is a record's syntax; a record of a game not finished gives the
// decisions made so far.
bool DecisionsOfRecord(const char* record, int length, int game, std::vector<AdvisorDecision>* decisions);
