// Errors, time and chance.
#include <windows.h>

#include "kernel/handles.h"
#include "kernel/loop.h"
#include "kernel/random.h"

namespace {
DWORD g_last_error = 0;
}

void win::set_last_error(uint32_t error) { g_last_error = error; }

DWORD GetLastError(void) { return g_last_error; }
void SetLastError(DWORD error) { g_last_error = error; }

// With no current loop this returns at once, without waiting.
void Sleep(DWORD milliseconds) {
    if (win::loop::Loop* loop = win::loop::current()) loop->pass_time(milliseconds, win::loop::Yield::Sleep);
}

// A DWORD holds 2^32 milliseconds, about 49.7 days, so measure spans by unsigned subtraction,
// which survives the wrap.
DWORD GetTickCount(void) { return static_cast<DWORD>(win::loop::now_ms()); }

DWORD Random(void) { return win::random::next(); }
