// What the rest of the layer needs of the window manager.
#pragma once

#include <optional>
#include <string>

#include <windows.h>

namespace win::user {

// The text on the clipboard as CF_UNICODETEXT, if it holds any (the dump's).
std::optional<std::u16string> clipboard_unicode_text();

// Registers the system classes and makes the desktop window; once, after
// the screen exists and before the program's WinMain runs.
void init();

// A message, raw input or a repaint is waiting: GetMessageW would not block.
bool has_pending_work();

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

}  // namespace win::user
