// The dice of a daily game: each face a function of the UTC date and the
// moment alone (turn, roll, place), so that every player of a date sees the
// same faces whatever they chose before. The generator is a counter-based
// SplitMix64 step (docs/automation.md, "The daily game", shows how to
// reproduce it).
#pragma once

#include <windows.h>

// `date` as the number YYYYMMDD; turn 1 to 15, roll 1 to 3, place 1 to 5.
int DailyFace(DWORD date, int turn, int roll, int place);
