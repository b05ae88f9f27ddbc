// A classic vertical scroll bar: two arrow buttons, a dithered track and a
// thumb whose length shows the visible share of the text.
#include "controls/scroll_bar.h"

#include <algorithm>

#include "controls/bevel.h"

namespace win::controls {
namespace {

// Divides the bar rectangle into arrows, track and thumb once, in the constructor; hit testing,
// drawing and the drag conversion then only read those rectangles. An empty thumb is the shared
// sign that nothing can scroll: it greys the arrows and turns off the paging and thumb parts.
// first_line_for runs the constructor's mapping backwards, so the two must agree on the thumb's
// travel, which is track length less thumb length.
constexpr int kMinThumb = 8;

int height(const RECT& r) { return r.bottom - r.top; }
int width(const RECT& r) { return r.right - r.left; }

// A filled triangle pointing up or down, centred in `r`.
void draw_arrow(HDC hdc, const RECT& r, bool up, int color_index, int shift) {
    int size = std::max(1, (std::min(width(r), height(r)) - 4) / 3);
    int cx = r.left + width(r) / 2 + shift;
    int top = r.top + (height(r) - size) / 2 + shift;
    HBRUSH brush = GetSysColorBrush(color_index);
    for (int row = 0; row < size; ++row) {
        int half = up ? row : size - 1 - row;
        // FillRect leaves out the right edge, so a row is 2 * half + 1 pixels wide: a size of 3
        // gives rows of 1, 3 and 5.
        RECT line{cx - half - 1, top + row, cx + half, top + row + 1};
        FillRect(hdc, &line, brush);
    }
}

void draw_arrow_button(HDC hdc, const RECT& r, bool up, bool pressed, bool enabled) {
    if (IsRectEmpty(&r)) return;
    draw_button_face(hdc, r, pressed);
    int shift = pressed ? 1 : 0;
    if (enabled) {
        draw_arrow(hdc, r, up, COLOR_BTNTEXT, shift);
    } else {
        // The light copy goes first, one pixel down and right, so the grey one covers it except
        // for an engraved edge.
        draw_arrow(hdc, r, up, COLOR_BTNHIGHLIGHT, 1);
        draw_arrow(hdc, r, up, COLOR_GRAYTEXT, 0);
    }
}

// The track's 50% dither of white and button face.
void draw_track(HDC hdc, const RECT& r) {
    FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left + ((y - r.top) & 1); x < r.right; x += 2) SetPixel(hdc, x, y, light);
}

}  // namespace

ScrollBar::ScrollBar(const RECT& bar_rect, const ScrollRange& range) : bar(bar_rect) {
    // Half the height is the limit so that the arrows never overlap: a bar 16 wide and 20 tall
    // gets arrows of 10 and an empty track.
    int arrow = std::min(width(bar), height(bar) / 2);
    up = {bar.left, bar.top, bar.right, bar.top + arrow};
    down = {bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    track = {bar.left, up.bottom, bar.right, down.top};
    int length = height(track);
    if (range.max_first() == 0 || length < kMinThumb) return;
    int thumb_length = std::max(kMinThumb, length * range.visible / std::max(1, range.total));
    thumb_length = std::min(thumb_length, length);
    // With a track of 100, 10 of 40 lines visible and first 15, the thumb is 25 long and sits 75 *
    // 15 / 30 = 37 below the track's top.
    int top = track.top + (length - thumb_length) * std::clamp(range.first, 0, range.max_first()) / range.max_first();
    thumb = {bar.left, top, bar.right, top + thumb_length};
}

ScrollPart ScrollBar::hit(POINT p) const {
    if (!PtInRect(&bar, p)) return ScrollPart::None;
    if (PtInRect(&up, p)) return ScrollPart::LineUp;
    if (PtInRect(&down, p)) return ScrollPart::LineDown;
    // The arrows are tested before this, so they are still reported when nothing can scroll.
    if (!can_scroll()) return ScrollPart::None;
    if (p.y < thumb.top) return ScrollPart::PageUp;
    if (p.y >= thumb.bottom) return ScrollPart::PageDown;
    return ScrollPart::Thumb;
}

int ScrollBar::first_line_for(int thumb_top, const ScrollRange& range) const {
    int travel = height(track) - height(thumb);
    if (travel <= 0 || range.max_first() == 0) return 0;
    int offset = std::clamp(thumb_top - static_cast<int>(track.top), 0, travel);
    // Adding half the travel rounds to the nearest line: offset 37 of 75 with max_first 30 gives
    // back 15, where plain division would give 14.
    return (offset * range.max_first() + travel / 2) / travel;
}

void ScrollBar::draw(HDC hdc, ScrollPart pressed) const {
    bool enabled = can_scroll();
    draw_arrow_button(hdc, up, true, pressed == ScrollPart::LineUp, enabled);
    draw_arrow_button(hdc, down, false, pressed == ScrollPart::LineDown, enabled);
    if (!IsRectEmpty(&track)) draw_track(hdc, track);
    if (enabled) draw_button_face(hdc, thumb, false);
}

}  // namespace win::controls
