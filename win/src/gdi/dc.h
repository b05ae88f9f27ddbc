// What the window manager needs of the graphics side: device contexts drawn
// through a clip region onto a surface, and the fonts and colours of the
// system's own drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <windows.h>

#include "gdi/region.h"
#include "gdi/surface.h"

namespace win::gdi {

// A device context on `surface` whose logical (0, 0) lies at `origin` in
// surface pixels, drawing only inside `clip` (surface pixels). The window
// manager makes one for GetDC, GetWindowDC, BeginPaint and the screen.
HDC create_dc(Surface& surface, POINT origin, const Region& clip, HWND window);
void set_dc_clip(HDC hdc, const Region& clip);
HWND dc_window(HDC hdc);
// Destroys a device context made by create_dc (ReleaseDC, EndPaint).
bool destroy_dc(HDC hdc);

// The dialog font: "MS Sans Serif" at 8 points, and the font behind any
// other face name a dialog template asks for.
HFONT dialog_font(LPCWSTR face, int points, int weight, bool italic);
// Average character width and height of a font in pixels: the dialog base
// units when given the dialog's font.
SIZE font_base_units(HFONT font);

// Draws a bitmap (an HBITMAP as LoadImageW gives it) at (x, y) of a DC.
bool draw_bitmap(HDC hdc, HBITMAP bitmap, int x, int y);
SIZE bitmap_size(HBITMAP bitmap);

// An icon's pixels as 0xAARRGGBB, top row first (transparent where its mask
// is set), for the host's desktop window. False for a stale handle.
bool icon_pixels(HICON icon, int& width, int& height, std::vector<uint32_t>& argb);
// The same for the desktop's window icon: an icon loaded from the resources
// comes as the largest image of its group, enlarged by the whole factor that
// comes nearest `size` pixels from below, so pixel art stays crisp.
bool desktop_icon_pixels(HICON icon, int size, int& width, int& height, std::vector<uint32_t>& argb);

// Live objects made by the program, for the debug query of the layer.
size_t live_gdi_objects();
size_t live_icons();

}  // namespace win::gdi
