#include "advisor/table_ready.h"

// The desktop solves the table in all its cores on first use (a few
// seconds once per user) and reads it from the cache after that.
BOOL GameTableReady(HWND, UINT) { return TRUE; }

BOOL AdvisorWorkerAtWork(void) { return FALSE; }
