// Where the screen may have been drawn since a host last looked: the bounds
// of every device context made on the screen, and of those still open,
// which may draw at any time. A host compares only these parts of the
// screen with the frame it showed.
#pragma once

#include <windows.h>

#include <vector>

namespace win::gdi::screen_damage {

// Called by the device contexts of the screen as they are made, clipped
// anew and destroyed.
void opened(HDC hdc, const RECT& bounds);
void clipped(HDC hdc, const RECT& bounds);
void closed(HDC hdc);

// The rectangles drawn into since the last call (empty ones left out),
// with those of the contexts still open; the record then starts afresh.
std::vector<RECT> take();

}  // namespace win::gdi::screen_damage
