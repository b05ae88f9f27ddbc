// A memory DC with a bitmap selected, for reading back what drawing did.
#pragma once

#include <algorithm>
#include <vector>

#include <windows.h>

// Owns its DC and bitmap for its whole life; copying is forbidden because two owners would free
// them twice.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255))
        : width_(width),
          height_(height),
          dc_(CreateCompatibleDC(nullptr)),
          bitmap_(CreateCompatibleBitmap(dc_, width, height)) {
        old_bitmap_ = SelectObject(dc_, bitmap_);
        clear(fill);
    }
    ~Canvas() {
        // The bitmap has to leave the DC before it can be deleted.
        SelectObject(dc_, old_bitmap_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Gives CLR_INVALID outside the bitmap or the DC's clip region.
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

    void clear(COLORREF color) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) SetPixel(dc_, x, y, color);
    }

    // Row by row from the top, so point (x, y) is at index y * width + x.
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) out.push_back(at(x, y));
        return out;
    }

    // The smallest rectangle holding every pixel that is not `background`.
    RECT ink_bounds(COLORREF background) const {
        // Starts inside out, so a canvas without ink gives {width, height, 0, 0}. Right and bottom
        // are exclusive: a single pixel at (2, 3) gives {2, 3, 3, 4}.
        RECT r{width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (at(x, y) != background) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }

    int count(COLORREF color) const {
        int n = 0;
        for (COLORREF c : pixels()) n += c == color;
        return n;
    }

private:
    int width_, height_;
    // Must stay declared before bitmap_, whose initialiser uses it; members are initialised in the
    // order of their declaration.
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_bitmap_;
};
