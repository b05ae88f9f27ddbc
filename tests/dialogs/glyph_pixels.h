// The pictures of the glyph icons as the layer draws them, and checks of
// what the screen shows at a glyph button's (2, 2).
#pragma once

#include <map>
#include <string>
#include <utility>

#include <windows.h>

namespace dialogs_test {

// The opaque pixels of a 16x16 icon resource: (x, y) -> colour. A pixel is
// opaque when drawing the icon over black and over white gives the same
// colour there.
using IconPixels = std::map<std::pair<int, int>, COLORREF>;
IconPixels opaque_pixels(int iconId);

// The screen pixel at client point (x, y) of `window`.
COLORREF client_pixel(HWND window, int x, int y);

// How many opaque pixels of `picture`, placed at (2, 2) of the button's
// client area, the screen shows in another colour.
int mismatches_at_glyph_origin(HWND button, const IconPixels& picture);

// How many pure red pixels (255, 0, 0) the 16x16 picture area at (2, 2)
// shows.
int pure_red_in_picture_area(HWND button);

bool is_blue(COLORREF c);
bool is_white(COLORREF c);
bool is_pure_red(COLORREF c);

// A dialog made modeless from the program's template `templateId` with the
// program's procedure, so that tests can look at it between inputs without
// a modal loop of its own. Destroyed with the object.
class ModelessDialog {
public:
    ModelessDialog(int templateId, DLGPROC procedure, HWND owner);
    ~ModelessDialog();
    ModelessDialog(const ModelessDialog&) = delete;
    ModelessDialog& operator=(const ModelessDialog&) = delete;
    HWND hwnd() const { return hwnd_; }
    HWND control(int id) const { return GetDlgItem(hwnd_, id); }
    std::u16string text(int id) const;

private:
    HWND hwnd_ = nullptr;
};

// A stylus tap on the centre of a window, then every pending message handled.
void tap_window(HWND window);
// Handles every pending message.
void pump_all();

}  // namespace dialogs_test
