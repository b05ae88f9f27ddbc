/*
 * Turns daily dates between the UTC clock, text and a number whose decimal digits are YYYYMMDD, so
 * that 2026-12-31 is 20261231. Parsing checks the shape first and the calendar second, and the
 * label takes its date from AppState.
 */
#include "app/daily_date.h"

#include "app/app_state.h"

DWORD TodayDailyDate(void) {
    SYSTEMTIME now;
    GetSystemTime(&now);
    return (DWORD)now.wYear * 10000 + (DWORD)now.wMonth * 100 + now.wDay;
}

static int DaysInMonth(int year, int month) {
    static const int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year, 1900 is not.
    BOOL leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : Days[month - 1];
}

BOOL ParseDailyDate(LPCWSTR text, DWORD* date) {
    static const char Shape[] = "dddd-dd-dd";
    int digits[8], count = 0;
    for (int i = 0; i < 10; ++i) {
        WCHAR c = text[i];
        if (Shape[i] == 'd') {
            if (c < u'0' || c > u'9') return FALSE;
            digits[count++] = c - u'0';
        } else if (c != u'-') {
            return FALSE;
        }
    }
    // A shorter text has already failed at its terminator, so index 10 is still inside the text.
    if (text[10] != 0) return FALSE;
    int year = digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3];
    int month = digits[4] * 10 + digits[5], day = digits[6] * 10 + digits[7];
    // The month's range is tested before DaysInMonth, which indexes its table by month - 1.
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return FALSE;
    *date = (DWORD)year * 10000 + (DWORD)month * 100 + (DWORD)day;
    return TRUE;
}

void FormatDailyDate(DWORD date, WCHAR* text) {
    wsprintfW(text, TEXT("%04d-%02d-%02d"), (int)(date / 10000), (int)(date / 100 % 100), (int)(date % 100));
}

void FormatDailyLabel(WCHAR* text) {
    WCHAR date[DailyDateTextSize];
    FormatDailyDate(AppState.DailyDate, date);
    wsprintfW(text, AppState.DailyPractice ? TEXT("Daily %s, practice") : TEXT("Daily %s"), date);
}
