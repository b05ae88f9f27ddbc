// Makes the advisor's table and the optimal player's row means ready on a
// thread of their own, for a window that shows what it can meanwhile and
// asks GameTableKept() / GameRowMeansKept() again later. A page built
// without threads has its worker get them (table_ready.h); where nothing
// can (no worker, or a script drives the run) nothing starts, and the
// caller makes them ready itself when it may wait.
#pragma once

// Starts at most once per process; true when a thread or the page's worker
// works on them (or both are already here).
bool PrepareAdvisorAside(void);
