// How the edit scrolls at the user's request: its scroll bar (arrows, track
// and thumb), WM_VSCROLL and the mouse wheel. None of these moves the caret.
#pragma once

#include <windows.h>

#include "controls/edit_window.h"

namespace win::controls::edit {

// WM_NCHITTEST: HTVSCROLL over the bar, otherwise `frame_hit`.
LRESULT scroll_bar_hit(HWND hwnd, const EditWindow& e, LPARAM screen_point, LRESULT frame_hit);
// WM_NCLBUTTONDOWN on the bar: arrows scroll a line, the track a page, the
// thumb starts a drag; the bar holds the capture until the pointer lifts.
void scroll_bar_pressed(HWND hwnd, EditWindow& e, LPARAM screen_point);
// WM_MOUSEMOVE while captured: the thumb follows the pointer.
void scroll_bar_dragged(HWND hwnd, EditWindow& e, LPARAM client_point);
void scroll_bar_released(HWND hwnd, EditWindow& e);
void vscroll(HWND hwnd, EditWindow& e, WPARAM request);
void wheel(HWND hwnd, EditWindow& e, WPARAM wParam);

}  // namespace win::controls::edit
