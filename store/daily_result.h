// One result a day: which daily game is a date's result.
#pragma once

#include <windows.h>

// Whether a daily game of `date` (YYYYMMDD) that starts now is the date's
// result: the first one started on that date is, and no later one, nor one
// of another date. The claim is kept in the store ("DailyStarted") in a
// player's run, and only for the run otherwise.
BOOL ClaimDailyResult(DWORD date);
