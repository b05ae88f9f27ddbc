// Drawing of buttons: the classic push-button face, or the parent's drawing
// of an owner-drawn button through WM_CTLCOLORBTN and WM_DRAWITEM.
#pragma once

#include <windows.h>

namespace win::controls::button {

// Draws the whole button on `hdc` (client coordinates). `action` is the
// owner-draw action (ODA_DRAWENTIRE, ODA_SELECT, ODA_FOCUS) that an
// owner-drawn button reports to its parent.
void paint(HWND hwnd, HDC hdc, UINT action);

// Draws the button at once through its own DC, when it is shown.
void paint_now(HWND hwnd, UINT action);

}  // namespace win::controls::button
