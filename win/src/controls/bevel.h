// The classic 3D borders of buttons and scroll-bar arrows, drawn line by
// line in the system colours.
#pragma once

#include <windows.h>

namespace win::controls {

// A one-pixel frame in a system colour; `rect` shrinks to its inside.
void draw_frame(HDC hdc, RECT& rect, int color_index);

// One ring of a bevel: the top and left lines in `top_left`, the bottom and
// right lines (which own the two far corners) in `bottom_right`; `rect`
// shrinks by one pixel on every side.
void draw_ring(HDC hdc, RECT& rect, int top_left, int bottom_right);

// The raised edge of a button face: white and 3D light at the top left,
// black and shadow at the bottom right. `rect` shrinks by two pixels.
void draw_raised_edge(HDC hdc, RECT& rect);

// A button's face in `rect`: the raised edge, or pushed a flat shadow line,
// around the face colour.
void draw_button_face(HDC hdc, RECT rect, bool pushed);

}  // namespace win::controls
