// Makes the advisor's table and the optimal player's row means ready on a
// thread of their own, for a window that shows what it can meanwhile and
// asks GameTableKept() / GameRowMeansKept() again later. Where the process
// can start no thread (a page built without threads) nothing starts, and
// the caller makes them ready itself when it may wait.
#pragma once

// Starts at most once per process; true when a thread works on them (or
// both are already here).
bool PrepareAdvisorAside(void);
