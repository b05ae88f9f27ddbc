// The system control classes: "BUTTON", "STATIC" and "EDIT".
#pragma once

#include <windows.h>

namespace win::controls {

// Registers the three classes with the window manager.
void register_all();

// The caret is drawn by the layer as a steady bar over the window that owns
// it; the window manager calls this after a window's paint (EndPaint) so
// that a repaint never wipes the caret out.
void draw_caret(HWND hwnd, HDC hdc);

// DefWindowProcW's answer to the WM_CTLCOLOR* messages: sets the DC's text
// and background colours of that kind of control and returns the matching
// system brush (button face for buttons, statics and dialogs, the window
// colour for edits). Null for any other message.
HBRUSH default_ctlcolor(UINT msg, HDC hdc);

}  // namespace win::controls
