// Errors, time and chance.
#include <windows.h>

#include "kernel/handles.h"
#include "kernel/random.h"
#include "runtime/runtime.h"

namespace {
DWORD g_last_error = 0;
}

void win::set_last_error(uint32_t error) { g_last_error = error; }

DWORD GetLastError(void) { return g_last_error; }
void SetLastError(DWORD error) { g_last_error = error; }

void Sleep(DWORD milliseconds) {
    // Without a running runtime this returns at once.
    if (win::runtime::running()) win::runtime::pass_time(milliseconds, win::runtime::Yield::Sleep);
}

DWORD GetTickCount(void) {
    // The cast keeps the low 32 bits, so the count starts again from 0 after 2^32 ms, about 49.7
    // days.
    return win::runtime::running() ? static_cast<DWORD>(win::runtime::now_ms()) : 0;
}

DWORD Random(void) { return win::random::next(); }
