// SetTimer and KillTimer, and the WM_TIMER messages the queue makes of them.
#include <vector>

#include "kernel/handles.h"
#include "kernel/loop.h"
#include "user/internal.h"
#include "user/user.h"

namespace win::user {
namespace {

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    uint64_t due_ms;
};

std::vector<Timer> g_timers;
// Ids of timers without a window, above any a program picks for its own.
UINT_PTR g_next_thread_id = 0x7000;

uint64_t clock_ms() { return loop::now_ms(); }

// Timers of windows that are gone end with them.
void drop_dead_timers() {
    std::erase_if(g_timers, [](const Timer& t) { return t.hwnd && !find_window(t.hwnd); });
}

Timer* find_timer(HWND hwnd, UINT_PTR id) {
    for (Timer& t : g_timers)
        if (t.hwnd == hwnd && t.id == id) return &t;
    return nullptr;
}

bool for_window(HWND timer_window, HWND filter) {
    return !filter || timer_window == filter || (timer_window && IsChild(filter, timer_window));
}

}  // namespace

bool peek_timer(MSG* out, HWND filter, bool remove) {
    drop_dead_timers();
    const uint64_t now = clock_ms();
    for (Timer& t : g_timers) {
        if (t.due_ms > now || !for_window(t.hwnd, filter)) continue;
        *out = MSG{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), static_cast<DWORD>(now), {}};
        if (remove) t.due_ms = now + t.elapse;
        return true;
    }
    return false;
}

bool timer_due() {
    MSG m;
    return peek_timer(&m, nullptr, false);
}

std::optional<uint64_t> next_timer_due_ms() {
    drop_dead_timers();
    std::optional<uint64_t> next;
    for (const Timer& t : g_timers)
        if (!next || t.due_ms < *next) next = t.due_ms;
    return next;
}

}  // namespace win::user

using namespace win;
using namespace win::user;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd && !find_window(hwnd)) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (elapse < USER_TIMER_MINIMUM) elapse = USER_TIMER_MINIMUM;
    if (elapse > USER_TIMER_MAXIMUM) elapse = USER_TIMER_MAXIMUM;
    if (!hwnd) {
        // A timer of no window is named by its id when that names one, else
        // it is a new one.
        if (!find_timer(nullptr, id)) id = g_next_thread_id++;
    }
    const uint64_t due = clock_ms() + elapse;
    if (Timer* t = find_timer(hwnd, id)) {
        *t = Timer{hwnd, id, elapse, proc, due};
    } else {
        g_timers.push_back(Timer{hwnd, id, elapse, proc, due});
    }
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    const size_t before = g_timers.size();
    std::erase_if(g_timers, [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    return g_timers.size() < before;
}
