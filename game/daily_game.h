// The daily game's dates and its one result a day. A date is kept as the
// number YYYYMMDD, always a UTC date.
#pragma once

#include <windows.h>

enum { DailyDateTextSize = 11 };  // "YYYY-MM-DD" and its terminator

// Today, by the system's UTC clock.
DWORD TodayDailyDate(void);
// "YYYY-MM-DD", a day of the calendar from 1970 on; FALSE for anything else.
BOOL ParseDailyDate(LPCWSTR text, DWORD* date);
void FormatDailyDate(DWORD date, WCHAR* text);

// Whether a daily game of `date` that starts now is the date's result: the
// first one started on that date is, and no later one, nor one of another
// date. The claim is kept in the store ("DailyStarted") in a player's run,
// and only for the run otherwise.
BOOL ClaimDailyResult(DWORD date);

// What the strip shows of the daily game on the screen: "Daily 2026-12-31",
// with ", practice" when it is not the date's result.
void FormatDailyLabel(WCHAR* text);
