// Pictures for the painting tests: what a window shows on the screen, what an
// icon of the program's resources looks like on its own, and a paint forced
// through the real window procedures.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

namespace paint_test {

// A rectangle of pixels, row by row, as RGB colours.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;

    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
    bool operator==(const Picture&) const = default;
};

// The screen under a window's whole rectangle.
Picture capture(HWND window);
// The screen at a rectangle given in screen pixels.
Picture capture_screen(RECT area);

// Paints what is visible of a window on the screen in one colour (siblings
// on top of it keep their pixels).
void fill_window(HWND window, COLORREF colour);
// Paints a screen rectangle in one colour.
void fill_screen(RECT area, COLORREF colour);

// A 16 x 16 icon drawn with DI_NORMAL over a plain background, on a memory
// bitmap: a handle, or an icon resource of the program.
Picture render_icon(HICON icon, COLORREF background);
Picture render_icon(int id, COLORREF background);
// Text drawn with a font in one colour over a plain background, transparent,
// at (x, y) of a width x height memory bitmap.
Picture render_text(HFONT font, LPCWSTR text, COLORREF colour, COLORREF background, int width, int height,
                    int x, int y);
// Which pixels of an icon are transparent: those that take the background's
// colour over two different backgrounds.
std::vector<bool> transparency_of(int id);

// The die that `face` shows over `under`: the face's pixels, and under's
// where the face is transparent.
Picture compose_die(int face, const Picture& under);

// Puts a window on top of its siblings, so that all of it shows: neighbouring
// rows of the sheet overlap by their border lines.
void lift(HWND window);

// Invalidates a window and repaints it at once through its procedure.
void repaint(HWND window);

// A window's top-left corner and size in the main window's client pixels.
RECT rect_in_main(HWND window);

// Counts of the pixels of `picture` inside `area` (picture coordinates,
// right and bottom exclusive) that have exactly `colour`.
int count_colour(const Picture& picture, RECT area, COLORREF colour);
// The same for every colour but `colour`.
int count_other_than(const Picture& picture, RECT area, COLORREF colour);

// The first few pixels where two pictures differ; empty when they agree.
std::string differences(const Picture& actual, const Picture& expected, RECT area);
std::string differences(const Picture& actual, const Picture& expected);

// A readable name of a colour for failure messages.
std::string rgb(COLORREF colour);

}  // namespace paint_test
