#include "store/daily_result.h"

#include "app/app_state.h"
#include "app/daily_date.h"
#include "store/settings_store.h"

static const WCHAR StartedValue[] = TEXT("DailyStarted");

// A scripted run claims nothing of the player's: its claims last as it does.
static DWORD RunClaimedDate;

BOOL ClaimDailyResult(DWORD date) {
    if (date != TodayDailyDate()) return FALSE;
    DWORD claimed = RunClaimedDate;
    if (AppState.KeepProgress) claimed = LoadValue(StartedValue);
    if (claimed == date) return FALSE;
    RunClaimedDate = date;
    if (AppState.KeepProgress) SaveValue(StartedValue, date);
    return TRUE;
}
