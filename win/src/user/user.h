// What the rest of the layer needs of the window manager.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <windows.h>

namespace win::user {

// Registers the system classes and makes the desktop window; once, after
// the screen exists and before the program's WinMain runs.
void init();

// The system control classes ("BUTTON" and the others) live above the
// window manager; init() has them registered by this, after its own.
void set_system_classes(void (*register_classes)());

// A message, raw input or a repaint is waiting: GetMessageW would not block.
bool has_pending_work();

// When the earliest timer falls due (program time), if any runs: an idle
// program wakes then.
std::optional<uint64_t> next_timer_due_ms();

// A close request from outside the program (SIGTERM, the desktop's close
// button): WM_CLOSE to the program's main window, which is deactivated first
// so that a running animation notices that it lost the foreground.
void external_close();

// The window's class is "BUTTON" or a superclass registered from it.
bool is_button_class(HWND hwnd);

// Title and icon (small, else big, else null) of the active top-level
// window, for the host's desktop window.
const std::u16string& active_title();
// Some top-level window of the program is shown.
bool any_window_shown();
HICON active_icon();

// Registers a class of the layer's own controls: found by GetClassInfoW
// with a null module and by dialogs of every module.
ATOM register_system_class(const WNDCLASSW& wc);

// DefWindowProcW's answer to the WM_CTLCOLOR* messages: sets the DC's text
// and background colours of that kind of control and returns the matching
// system brush (button face for buttons, statics and dialogs, the window
// colour for edits). Null for any other message.
HBRUSH default_ctlcolor(UINT msg, HDC hdc);

// The window that owns the program's one caret, or null when there is none.
HWND caret_owner();

}  // namespace win::user
