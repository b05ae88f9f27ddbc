// A game's decisions read back from its record (game/game_record.h): every
// roll and every row chosen, each with the position it was made in, as the
// advisor would have watched them. So a game can be valued without having
// been watched: one continued after a restart, or one of the history.
#pragma once

#include <windows.h>

#include <vector>

#include "advisor/decisions.h"

// FALSE (and `decisions` as far as they went) for a record that does not
// parse.
BOOL DecisionsOfRecord(LPCWSTR record, std::vector<AdvisorDecision>* decisions);
