// The daily game's dates: a UTC date kept as the number YYYYMMDD, its text
// "YYYY-MM-DD", and what the strip shows of the daily game on the screen.
#pragma once

#include <windows.h>

enum { DailyDateTextSize = 11 };  // "YYYY-MM-DD" and its terminator

// Today, by the system's UTC clock.
DWORD TodayDailyDate(void);
// "YYYY-MM-DD", a day of the calendar from 1970 on; FALSE for anything else.
BOOL ParseDailyDate(LPCWSTR text, DWORD* date);
void FormatDailyDate(DWORD date, WCHAR* text);

// "Daily 2026-12-31", with ", practice" when the daily game on the screen
// is not the date's result.
void FormatDailyLabel(WCHAR* text);
