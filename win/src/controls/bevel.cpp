// Classic 3D borders.
#include "controls/bevel.h"

namespace win::controls {
namespace {

// An empty or inverted rectangle draws nothing, which covers rects too small for a border.
void fill(HDC hdc, int left, int top, int right, int bottom, int color_index) {
    if (right <= left || bottom <= top) return;
    RECT r{left, top, right, bottom};
    FillRect(hdc, &r, GetSysColorBrush(color_index));
}

}  // namespace

// In a 10 by 10 rect at 0,0 the top and left lines end at pixel 8, while the other two run from 0
// to 9.
void draw_ring(HDC hdc, RECT& rect, int top_left, int bottom_right) {
    const RECT r = rect;
    fill(hdc, r.left, r.top, r.right - 1, r.top + 1, top_left);
    fill(hdc, r.left, r.top, r.left + 1, r.bottom - 1, top_left);
    fill(hdc, r.left, r.bottom - 1, r.right, r.bottom, bottom_right);
    fill(hdc, r.right - 1, r.top, r.right, r.bottom, bottom_right);
    InflateRect(&rect, -1, -1);
}

void draw_frame(HDC hdc, RECT& rect, int color_index) { draw_ring(hdc, rect, color_index, color_index); }

// The first ring shrinks `rect`, so the second lands inside it; swapping them swaps the colours.
void draw_raised_edge(HDC hdc, RECT& rect) {
    draw_ring(hdc, rect, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW);
    draw_ring(hdc, rect, COLOR_3DLIGHT, COLOR_BTNSHADOW);
}

// `rect` is a copy that the border shrinks by one pixel when pushed, else by two; the face fills
// the rest.
void draw_button_face(HDC hdc, RECT rect, bool pushed) {
    if (pushed)
        draw_frame(hdc, rect, COLOR_BTNSHADOW);
    else
        draw_raised_edge(hdc, rect);
    FillRect(hdc, &rect, GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace win::controls
