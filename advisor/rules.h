// This game's own rules for the advisor: its fifteen categories in sheet
// order (category i is the row CategoryRow(i)), scored as the game scores
// them, and the upper bonus of the sheet.
#pragma once

#include "advisor/core/rules.h"

const AdvisorRules& GameRules(void);
