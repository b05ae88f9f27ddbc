// The vertical scroll bar that a multi-line edit draws in its non-client
// area: geometry, hit testing and the classic drawing.
#pragma once

#include <windows.h>

namespace win::controls {

struct ScrollRange {
    int total = 1;    // lines of text
    int visible = 1;  // lines that fit into the client area
    int first = 0;    // first line shown
    int max_first() const { return total > visible ? total - visible : 0; }
};

enum class ScrollPart { None, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ScrollBar {
    RECT bar{};
    RECT up{};
    RECT down{};
    RECT track{};  // between the arrows
    RECT thumb{};  // empty when there is nothing to scroll

    // Lays the bar out in `bar` (window coordinates) for `range`.
    ScrollBar(const RECT& bar, const ScrollRange& range);

    bool can_scroll() const { return !IsRectEmpty(&thumb); }
    ScrollPart hit(POINT p) const;
    // The first line that puts the thumb's top at `thumb_top`.
    int first_line_for(int thumb_top, const ScrollRange& range) const;
    void draw(HDC hdc, ScrollPart pressed) const;
};

}  // namespace win::controls
