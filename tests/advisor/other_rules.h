// Two close relatives of this game's rules, for checking the solver against
// published values: solitaire Yahtzee without its Yahtzee bonus and joker
// rules, and Scandinavian Yatzy.
#pragma once

#include "advisor/rules.h"

AdvisorRules YahtzeeRules();
AdvisorRules YatzyRules();
