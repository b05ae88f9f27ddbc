// The advisor's table without waiting for it. On the desktop GameTable()
// reads or solves it on first use, as it always has; in a web page a worker
// reads it from the page's storage or solves it off the page's thread
// (advisor/table_ready_web.cpp, web/advisor_table.js), so the page never
// stops for it.
#pragma once

#include <windows.h>

// TRUE when GameTable() returns at once. Otherwise getting the table has
// begun, and `notify` is posted `message` (wParam and lParam 0) once the
// table is in.
BOOL GameTableReady(HWND notify, UINT message);
