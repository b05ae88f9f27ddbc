/*
 * Turns the screen and the program's icons into arrays of pixels that tests can compare. Captures
 * read the screen point by point, so whatever covers a window is captured with it. Expected
 * pictures are drawn on a memory bitmap and read back in the same row order, and compose_die
 * merges a face with the layer below it. The differences functions then reduce a comparison to a
 * text that is empty on a match. Loading icons by number and rect_in_main depend on AppState, so
 * its Instance and MainWindow must be set first.
 */
#include "paint/paint_fixture.h"

#include <cstdio>
#include <cwchar>

#include "app/app_state.h"
#include "app/control_map.h"
#include "support/game_harness.h"

namespace paint_test {

Picture capture_screen(RECT area) {
    Picture p;
    p.width = area.right - area.left;
    p.height = area.bottom - area.top;
    // Rows form the outer loop because Picture::at finds a pixel at y * width + x. Right and
    // bottom are exclusive, as in FillRect.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) p.pixels.push_back(test::screen_pixel(x, y));
    return p;
}

Picture capture(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return capture_screen(r);
}

void fill_screen(RECT area, COLORREF colour) {
    // A null window gives the DC of the whole screen, so this draws over any window without that
    // window receiving a paint message.
    HDC dc = GetDC(nullptr);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    ReleaseDC(nullptr, dc);
}

void fill_window(HWND window, COLORREF colour) {
    HDC dc = GetWindowDC(window);
    RECT r;
    GetWindowRect(window, &r);
    // The origin of a window DC is the window's corner, so the screen rectangle is shifted to
    // start at zero: (100, 50, 116, 66) becomes (0, 0, 16, 16).
    OffsetRect(&r, -r.left, -r.top);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

namespace {

// A memory bitmap of the screen's format, selected into a memory DC.
class Canvas {
public:
    Canvas(int width, int height, COLORREF background) : width_(width), height_(height) {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        // The bitmap is made from the screen DC, not from dc_: a new memory DC holds a monochrome
        // bitmap, and one compatible with it would lose the colours.
        bitmap_ = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, width, height};
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        // The original bitmap goes back first, because a bitmap should not be deleted while it is
        // selected into a DC.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would share the handles, and both destructors would free them.
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    HDC dc() const { return dc_; }
    Picture picture() const {
        Picture p{width_, height_, {}};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) p.pixels.push_back(GetPixel(dc_, x, y));
        return p;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

}  // namespace

Picture render_icon(HICON icon, COLORREF background) {
    Canvas canvas(16, 16, background);
    // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size. A null icon
    // leaves the plain background.
    if (icon) DrawIconEx(canvas.dc(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
    return canvas.picture();
}

Picture render_icon(int id, COLORREF background) {
    // Loaded without LR_SHARED, so the handle belongs to this function and is destroyed once the
    // picture is taken.
    HICON icon = (HICON)LoadImageW(AppState.Instance, MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, 0);
    Picture p = render_icon(icon, background);
    if (icon) DestroyIcon(icon);
    return p;
}

Picture render_text(HFONT font, LPCWSTR text, COLORREF colour, COLORREF background, int width, int height,
                    int x, int y) {
    Canvas canvas(width, height, background);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), colour);
    ExtTextOutW(canvas.dc(), x, y, 0, nullptr, text, (UINT)lstrlenW(text), nullptr);
    // The caller's font is deselected before the canvas deletes its DC; the caller keeps ownership
    // of it.
    SelectObject(canvas.dc(), old);
    return canvas.picture();
}

std::string differences(const Picture& actual, const Picture& expected, RECT area) {
    // Sizes are checked before any pixel is read, since Picture::at has no bounds check. For the
    // same reason the area must lie inside the pictures.
    if (actual.width != expected.width || actual.height != expected.height)
        return "sizes differ: " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + " vs " +
               std::to_string(expected.width) + "x" + std::to_string(expected.height);
    std::string report;
    int shown = 0, total = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (actual.at(x, y) != expected.at(x, y)) {
                ++total;
                // Up to six pixels are spelled out while total goes on counting: ten mismatches
                // give six positions and "10 pixels differ".
                if (shown++ < 6)
                    report += "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + rgb(actual.at(x, y)) +
                              " instead of " + rgb(expected.at(x, y)) + "; ";
            }
    if (total) report += std::to_string(total) + " pixels differ";
    return report;
}

std::string differences(const Picture& actual, const Picture& expected) {
    return differences(actual, expected, RECT{0, 0, expected.width, expected.height});
}

// One background would not do: an opaque magenta pixel looks transparent over magenta, but it
// stays magenta over cyan and is rejected.
std::vector<bool> transparency_of(int id) {
    const COLORREF magenta = RGB(255, 0, 255), cyan = RGB(0, 255, 255);
    Picture a = render_icon(id, magenta), b = render_icon(id, cyan);
    std::vector<bool> clear;
    for (size_t i = 0; i < a.pixels.size(); ++i) clear.push_back(a.pixels[i] == magenta && b.pixels[i] == cyan);
    return clear;
}

// Face 1 maps to FaceIconBase itself. The magenta background does not reach the result, as every
// transparent pixel is replaced from under, which must have the same 16 x 16 layout.
Picture compose_die(int face, const Picture& under) {
    const int id = FaceIconBase + face - 1;
    Picture drawn = render_icon(id, RGB(255, 0, 255));
    std::vector<bool> clear = transparency_of(id);
    for (size_t i = 0; i < drawn.pixels.size(); ++i)
        if (clear[i]) drawn.pixels[i] = under.pixels[i];
    return drawn;
}

void lift(HWND window) { SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

void repaint(HWND window) {
    // UpdateWindow sends WM_PAINT straight to the procedure, but does so just when something is
    // invalid, so the invalidation must come first.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
}

RECT rect_in_main(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    // One corner is converted and the size is added back from the screen rectangle, so the result
    // spans the whole window, borders included.
    POINT corner{r.left, r.top};
    ScreenToClient(AppState.MainWindow, &corner);
    return RECT{corner.x, corner.y, corner.x + (r.right - r.left), corner.y + (r.bottom - r.top)};
}

int count_colour(const Picture& picture, RECT area, COLORREF colour) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += picture.at(x, y) == colour;
    return n;
}

int count_other_than(const Picture& picture, RECT area, COLORREF colour) {
    // Subtracts the matches from the area: a 16 x 16 area all in the given colour gives 256 - 256
    // = 0.
    return (area.right - area.left) * (area.bottom - area.top) - count_colour(picture, area, colour);
}

std::string rgb(COLORREF colour) {
    // The longest text, "RGB(255, 255, 255)", takes 18 characters and the terminator, so it fits.
    char text[32];
    snprintf(text, sizeof text, "RGB(%u, %u, %u)", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return text;
}

}  // namespace paint_test
