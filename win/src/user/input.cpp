// Raw input becomes window messages here: hit testing with WM_NCHITTEST,
// mouse capture, double-clicks and the keyboard focus.
#include <cstdlib>
#include <deque>
#include <optional>

#include "kernel/loop.h"
#include "user/input.h"
#include "user/internal.h"

namespace win::user {
namespace {

// One input event before it has a window. Pointer events use action, x and y, key events vk and
// down, character events ch; the time is that of arrival, not of conversion.
struct RawEvent {
    enum class Kind { Pointer, Key, Char } kind;
    input::Button action = input::Button::Down;
    int x = 0, y = 0;
    int vk = 0;
    bool down = false;
    char16_t ch = 0;
    DWORD time = 0;
};

// Events in order of arrival. They stay raw until fill_front takes them, so they need no clean-up
// when a window goes away.
std::deque<RawEvent> g_raw;
// The one converted message that waits to be taken. While it is set, no further raw event is
// converted.
std::optional<MSG> g_front;
// Follows the events as they are converted, not as they arrive, so GetKeyState agrees with the
// messages the program has reached.
bool g_key_down[256] = {};
bool g_button_down = false;

// The last press, for double-clicks.
HWND g_last_press_window = nullptr;
DWORD g_last_press_time = 0;
POINT g_last_press_point{};
bool g_last_press_valid = false;

constexpr DWORD kDoubleClickMs = 500;
constexpr int kDoubleClickDistance = 2;

// Cut to 32 bits, the value wraps after about 49 days; differences in unsigned arithmetic stay
// right across the wrap.
DWORD now() { return static_cast<DWORD>(loop::now_ms()); }

// Goes depth first through the children in list order, so an earlier sibling wins where two
// overlap. Null means that no child takes the point, and the caller's own level answers.
Window* search(Window* parent, POINT pt, LRESULT* hit) {
    for (Window* c : parent->children) {
        if (!(c->style & WS_VISIBLE)) continue;
        RECT r = screen_rect(c);
        if (!PtInRect(&r, pt)) continue;
        if (c->style & WS_DISABLED) {
            // A disabled control takes no input: its parent gets the tap. A
            // disabled top-level window (under a modal dialog) gets nothing.
            if (parent == desktop()) {
                *hit = HTERROR;
                return c;
            }
            // Ends the search instead of trying the siblings behind, so the point does not fall
            // through the disabled control. The calling level then returns the parent with the
            // parent's own hit code.
            return nullptr;
        }
        LRESULT h = send(c, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
        // The window lets the point through, so the next sibling behind it is asked.
        if (h == HTTRANSPARENT) continue;
        if (h == HTCLIENT) {
            // A window procedure may answer HTCLIENT for a point on its frame; children are
            // searched only if the point really lies in the client area.
            RECT client = screen_client(c);
            if (PtInRect(&client, pt))
                if (Window* deeper = search(c, pt, hit)) return deeper;
        }
        *hit = h;
        return c;
    }
    return nullptr;
}

UINT client_message(input::Button action, bool double_click) {
    switch (action) {
        case input::Button::Down: return double_click ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        case input::Button::Move: return WM_MOUSEMOVE;
        case input::Button::Up: return WM_LBUTTONUP;
    }
    return WM_NULL;
}

UINT frame_message(input::Button action, bool double_click) {
    switch (action) {
        case input::Button::Down: return double_click ? WM_NCLBUTTONDBLCLK : WM_NCLBUTTONDOWN;
        case input::Button::Move: return WM_NCMOUSEMOVE;
        case input::Button::Up: return WM_NCLBUTTONUP;
    }
    return WM_NULL;
}

// Also records the press for the next comparison, so call it just once for each event. With
// presses at 1000, 1300 and 1500 ms on one spot, the second is a double-click and the third is
// not.
bool is_double_click(Window* target, const RawEvent& e) {
    if (e.action != input::Button::Down) return false;
    // In 64 bits: two presses may lie anywhere in the range of an int, and
    // their distance then need not fit in one.
    auto near = [](int a, LONG b) { return std::llabs(int64_t{a} - int64_t{b}) <= kDoubleClickDistance; };
    bool dbl = g_last_press_valid && g_last_press_window == target->hwnd && e.time - g_last_press_time <= kDoubleClickMs &&
               near(e.x, g_last_press_point.x) && near(e.y, g_last_press_point.y) && (target->cls->style & CS_DBLCLKS);
    // A double-click ends the pair: a third press starts a new one.
    g_last_press_valid = !dbl;
    g_last_press_window = target->hwnd;
    g_last_press_time = e.time;
    g_last_press_point = {e.x, e.y};
    return dbl;
}

std::optional<MSG> convert_pointer(const RawEvent& e) {
    POINT pt{e.x, e.y};
    if (e.action == input::Button::Down) g_button_down = true;
    if (e.action == input::Button::Up) g_button_down = false;
    // The button state is updated first, so a press carries MK_LBUTTON and a release does not.
    WPARAM buttons = g_button_down ? MK_LBUTTON : 0;
    // A capturing window gets the event without a hit test, even for points outside it. Its
    // presses neither count as double-clicks nor enter the record of the last press.
    if (Window* cap = find_window(GetCapture())) {
        POINT o = client_origin(cap);
        // The casts keep the low 16 bits, so negative positions survive: -3 becomes 0xFFFD, which
        // GET_X_LPARAM reads as -3 again.
        return MSG{cap->hwnd, client_message(e.action, false), buttons,
                   MAKELPARAM(static_cast<WORD>(pt.x - o.x), static_cast<WORD>(pt.y - o.y)), e.time, pt};
    }
    LRESULT hit = HTCLIENT;
    Window* target = window_at(pt, &hit);
    if (!target) return std::nullopt;
    if (hit == HTERROR) {
        // A tap on a window that a modal dialog disables brings the dialog.
        if (e.action == input::Button::Down) SetForegroundWindow(target->hwnd);
        return std::nullopt;
    }
    if (e.action == input::Button::Down) {
        Window* top = top_level_of(target);
        if (top && top != active_window()) {
            activate(top, true);
            // The target is looked up again after the activation; if it is gone by then, the press
            // yields no message.
            if (!find_window(target->hwnd)) return std::nullopt;
        }
    }
    bool dbl = is_double_click(target, e);
    if (hit == HTCLIENT) {
        POINT o = client_origin(target);
        return MSG{target->hwnd, client_message(e.action, dbl), buttons,
                   MAKELPARAM(static_cast<WORD>(pt.x - o.x), static_cast<WORD>(pt.y - o.y)), e.time, pt};
    }
    // Frame messages differ from client ones: wParam holds the hit code instead of the buttons,
    // and the position stays in screen coordinates.
    return MSG{target->hwnd, frame_message(e.action, dbl), static_cast<WPARAM>(hit),
               MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)), e.time, pt};
}

// The key state is recorded even when no window takes the message. Character events leave it
// alone.
std::optional<MSG> convert_key(const RawEvent& e) {
    if (e.vk >= 0 && e.vk < 256 && e.kind == RawEvent::Kind::Key) g_key_down[e.vk] = e.down;
    // Keys go to the focus window, whatever its state, as on Win32; without
    // a focus window to the active window, unless that is disabled (then the
    // whole window takes no input).
    HWND target = GetFocus();
    if (!target) {
        target = GetActiveWindow();
        if (!target || !IsWindowEnabled(target)) return std::nullopt;
    }
    if (e.kind == RawEvent::Kind::Char) return MSG{target, WM_CHAR, e.ch, 1, e.time, {}};
    // The low bits hold a repeat count of 1; on a release, bits 30 and 31 say that the key was
    // down and is now going up.
    LPARAM flags = e.down ? 1 : static_cast<LPARAM>(0xC0000001u);
    return MSG{target, static_cast<UINT>(e.down ? WM_KEYDOWN : WM_KEYUP), static_cast<WPARAM>(e.vk), flags, e.time, {}};
}

// Loops because a conversion may yield nothing, in which case that event is dropped. The event
// leaves the queue before its conversion, since hit testing calls window procedures, and one that
// peeks must not meet it again.
void fill_front() {
    while (!g_front && !g_raw.empty()) {
        RawEvent e = g_raw.front();
        g_raw.pop_front();
        g_front = e.kind == RawEvent::Kind::Pointer ? convert_pointer(e) : convert_key(e);
    }
}

bool in_range(UINT msg, UINT min, UINT max) { return (min == 0 && max == 0) || (msg >= min && msg <= max); }

}  // namespace

Window* window_at(POINT screen_point, LRESULT* hit) {
    *hit = HTCLIENT;
    if (!desktop()) return nullptr;
    Window* w = search(desktop(), screen_point, hit);
    if (w) return w;
    *hit = HTCLIENT;
    return desktop();
}

bool input_pending_for_queue() { return g_front.has_value(); }

// Only the front message is compared with the filters. If it does not match it stays there, and
// the input behind it waits too, even input that would match.
bool peek_input(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    fill_front();
    if (!g_front || !in_range(g_front->message, min, max)) return false;
    if (filter && g_front->hwnd != filter && !IsChild(filter, g_front->hwnd)) return false;
    *out = *g_front;
    if (remove) g_front.reset();
    return true;
}

// Clearing the press record keeps a later window with the same handle value from completing this
// one's double-click.
void forget_window_input(Window* w) {
    if (g_front && g_front->hwnd == w->hwnd) g_front.reset();
    if (g_last_press_window == w->hwnd) g_last_press_valid = false;
}

}  // namespace win::user

namespace win::input {

using user::RawEvent;

namespace {
// Not owned: the observer has to live until observe is called with another one or null.
Observer* g_observer = nullptr;
}  // namespace

void observe(Observer* observer) { g_observer = observer; }

void pointer(Button action, int x, int y) {
    if (g_observer) g_observer->pointer(action, x, y);
    RawEvent e{RawEvent::Kind::Pointer};
    e.action = action;
    e.x = x;
    e.y = y;
    e.time = user::now();
    user::g_raw.push_back(e);
}

void key(int virtual_key, bool down) {
    if (g_observer) g_observer->key(virtual_key, down);
    RawEvent e{RawEvent::Kind::Key};
    e.vk = virtual_key;
    e.down = down;
    e.time = user::now();
    user::g_raw.push_back(e);
}

// The observer gets the text whole, but the queue gets one event for each UTF-16 unit, so a
// character outside the basic plane arrives as two WM_CHAR messages.
void text(std::u16string_view characters) {
    if (g_observer) g_observer->text(characters);
    for (char16_t c : characters) {
        RawEvent e{RawEvent::Kind::Char};
        e.ch = c;
        e.time = user::now();
        user::g_raw.push_back(e);
    }
}

// Counts raw events only; a converted one that still waits is reported by input_pending_for_queue.
bool pending() { return !user::g_raw.empty(); }

}  // namespace win::input

// The high bit makes the result negative for a key that is down. No toggle state is kept, so the
// low bit stays clear.
SHORT GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey >= 256) return 0;
    return win::user::g_key_down[virtualKey] ? static_cast<SHORT>(0x8000) : 0;
}
