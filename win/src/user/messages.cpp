// The thread's message queue and the sending of messages.
//
// GetMessageW and PeekMessageW look, in this order, at posted messages, the
// quit request, raw input (turned into messages only when it reaches the
// front, so that capture and focus are those of that moment), repaints and
// timers.
#include <deque>

#include "kernel/handles.h"
#include "kernel/loop.h"
#include "user/classes.h"
#include "user/input.h"
#include "user/internal.h"
#include "user/user.h"

namespace win::user {
namespace {

std::deque<MSG> g_posted;
// Quitting is a flag and not a queued message, so messages posted before or after the request
// still come first. A second request only replaces the exit code.
bool g_quit = false;
int g_quit_code = 0;
// Counts the window procedures now running inside one another through send and CallWindowProcW.
int g_depth = 0;
DWORD g_message_time = 0;

bool in_range(UINT msg, UINT min, UINT max) { return (min == 0 && max == 0) || (msg >= min && msg <= max); }

// A filter window also lets through the messages of its children.
bool for_window(const MSG& m, HWND filter) {
    if (!filter) return true;
    if (m.hwnd == filter) return true;
    return IsChild(filter, m.hwnd) != FALSE;
}

DWORD now() { return static_cast<DWORD>(loop::now_ms()); }

// Looks for a message without waiting; fills `out` and says whether found.
bool find_message(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    bury_the_dead();
    // Messages that do not match are passed over and keep their place and order.
    for (auto it = g_posted.begin(); it != g_posted.end(); ++it) {
        if (!in_range(it->message, min, max) || !for_window(*it, filter)) continue;
        *out = *it;
        if (remove) g_posted.erase(it);
        return true;
    }
    // The window filter does not apply here, so a loop that waits for one window's messages still
    // learns of the quit.
    if (g_quit && in_range(WM_QUIT, min, max)) {
        *out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(g_quit_code), 0, now(), {}};
        if (remove) g_quit = false;
        return true;
    }
    if (peek_input(out, filter, min, max, remove)) return true;
    if (in_range(WM_PAINT, min, max)) {
        // The paint message is made up on the spot and nothing is removed: it comes back until the
        // window is validated. Only the next window due is compared with the filter.
        if (Window* w = next_window_to_paint()) {
            if (!filter || w->hwnd == filter || IsChild(filter, w->hwnd)) {
                *out = MSG{w->hwnd, WM_PAINT, 0, 0, now(), {}};
                return true;
            }
        }
    }
    if (in_range(WM_TIMER, min, max) && peek_timer(out, filter, remove)) return true;
    return false;
}

}  // namespace

int call_depth() { return g_depth; }

// Does not check the handle, unlike PostMessageW.
void post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    g_posted.push_back(MSG{hwnd, msg, wParam, lParam, now(), {}});
}

// Calls the window procedure directly, past the queue. Windows of other processes have none to
// call here and give 0. The window is not touched after the call, as its procedure may have
// destroyed it.
LRESULT send(Window* w, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!w || !w->proc || w->foreign) return 0;
    ++g_depth;
    LRESULT r = w->proc(w->hwnd, msg, wParam, lParam);
    --g_depth;
    return r;
}

// Asks about every source that find_message reads. Raw input counts twice over: events not yet
// converted, and the converted one at the front.
bool has_pending_work() {
    return !g_posted.empty() || g_quit || input::pending() || input_pending_for_queue() || any_paint_pending() ||
           timer_due();
}

}  // namespace win::user

using namespace win;
using namespace win::user;

// The procedure runs even if the handle is unknown; only the note about the superclass needs a
// window.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    Window* w = find_window(hwnd);
    if (w) note_superclass(w, proc);
    ++g_depth;
    LRESULT r = proc(hwnd, msg, wParam, lParam);
    --g_depth;
    return r;
}

LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = find_window(hwnd);
    if (!w) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return send(w, msg, wParam, lParam);
}

// A null handle is allowed and posts to the thread itself. DispatchMessageW drops such a message,
// so the program's loop has to handle it.
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !find_window(hwnd)) {
        set_last_error(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    post(hwnd, msg, wParam, lParam);
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    g_quit = true;
    g_quit_code = exitCode;
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    if (loop::Loop* l = loop::current()) l->peek_point();
    if (!find_message(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) return FALSE;
    g_message_time = msg->time;
    return TRUE;
}

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    // Searches again after each wait, because what ended the wait may not match the filters.
    for (;;) {
        if (find_message(msg, hwnd, filterMin, filterMax, true)) {
            g_message_time = msg->time;
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        loop::Loop* l = loop::current();
        if (!l) return FALSE;  // nothing could ever arrive
        l->wait_idle();
    }
}

BOOL WaitMessage(void) {
    // Returns at once if anything is pending, since waiting then could sleep past work already
    // there.
    if (loop::Loop* l = loop::current(); l && !has_pending_work()) l->wait_idle();
    return TRUE;
}

DWORD GetMessageTime(void) { return g_message_time; }

BOOL TranslateMessage(const MSG* msg) {
    // Printable characters arrive as text input of their own; the keys
    // that have a control character get their WM_CHAR here.
    if (!msg || msg->message != WM_KEYDOWN) return FALSE;
    WCHAR c = 0;
    switch (msg->wParam) {
        case VK_RETURN: c = u'\r'; break;
        case VK_ESCAPE: c = 0x1b; break;
        case VK_BACK: c = u'\b'; break;
        case VK_TAB: c = u'\t'; break;
        default: return FALSE;
    }
    // Posted messages come before raw input, so this WM_CHAR reaches the program ahead of the next
    // key. It keeps the time and lParam of its key press.
    g_posted.push_back(MSG{msg->hwnd, WM_CHAR, c, msg->lParam, msg->time, msg->pt});
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    // For a timer with a callback, lParam holds its address. The window procedure is bypassed, so
    // this works without a window too.
    if (msg && msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg || !msg->hwnd) return 0;
    Window* w = find_window(msg->hwnd);
    if (!w) return 0;
    if (msg->message == WM_PAINT) {
        LRESULT r = send(w, WM_PAINT, 0, 0);
        // A window that did not validate is not asked again and again.
        if (find_window(msg->hwnd)) validate(w);
        return r;
    }
    return send(w, msg->message, msg->wParam, msg->lParam);
}
