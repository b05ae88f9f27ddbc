// The review of the games played so far: every decision with the best
// alternative and what it cost, the total expected loss, and each game's
// score against the expected one. It reads only the decisions, so it can
// still be given once the main window has gone.
#pragma once

#include <string>
#include <vector>

#include "advisor/decisions.h"

// In words, one line a decision and two a game.
std::string ReviewText(void);
// The same as one line of JSON, with control identifiers, for programs.
std::string ReviewJson(void);

// The same of given decisions (game by game, in order), the game
// `currentGame` being the one still played, as of a recorded game
// (record_decisions.h).
std::string ReviewTextOf(const std::vector<const AdvisorDecision*>& decisions, int currentGame);
std::string ReviewJsonOf(const std::vector<const AdvisorDecision*>& decisions, int currentGame);
