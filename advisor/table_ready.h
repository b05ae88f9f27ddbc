// The advisor's table without waiting for it. On the desktop GameTable()
// reads or solves it on first use, as it always has; in a web page a worker
// reads it from the page's storage or solves it off the page's thread
// (advisor/table_ready_web.cpp, web/advisor_table.js), so the page never
// stops for it.
#pragma once

#include <windows.h>

// TRUE when GameTable() returns at once. Otherwise getting the table has
// begun, and `notify` (when not NULL) is posted `message` (wParam and
// lParam 0) once the table is in.
BOOL GameTableReady(HWND notify, UINT message);

// In a web page: TRUE once its worker has been asked for the table and the
// row means, which then come to GameTableKept() and GameRowMeansKept()
// without a wait; FALSE where there is no worker for them.
BOOL AdvisorWorkerAtWork(void);
