// The state behind an HDC and the mapping from its logical coordinates to
// the pixels of its surface.
#pragma once

#include <memory>
#include <optional>
#include <variant>

#include <windows.h>

#include "gdi/objects.h"
#include "gdi/region.h"
#include "gdi/surface.h"

namespace win::gdi {

struct Selection {
    HGDIOBJ handle = nullptr;
    GdiObject* object = nullptr;
};

struct Dc {
    bool memory = false;
    Surface* surface = nullptr;  // the screen, or the selected bitmap's pixels
    POINT origin{};              // surface pixel of device (0, 0)
    HWND window = nullptr;

    Region visible;                  // given by the window manager, or the bitmap
    std::optional<Region> app_clip;  // IntersectClipRect/ExcludeClipRect
    Region clip;                     // where drawing lands: visible ∩ app_clip

    Selection pen, brush, font, bitmap;

    COLORREF text_color = RGB(0, 0, 0);
    COLORREF bk_color = RGB(255, 255, 255);
    int bk_mode = OPAQUE;
    UINT text_align = TA_LEFT | TA_TOP;
    POINT position{};  // MoveToEx/LineTo
    POINT viewport{};  // SetViewportOrgEx
    int poly_fill_mode = ALTERNATE;

    int to_surface_x(int x) const { return x + origin.x + viewport.x; }
    int to_surface_y(int y) const { return y + origin.y + viewport.y; }
    RECT to_surface(const RECT& r) const {
        return {to_surface_x(r.left), to_surface_y(r.top), to_surface_x(r.right), to_surface_y(r.bottom)};
    }

    Pen& current_pen() const { return *pen.object->as<Pen>(); }
    Brush& current_brush() const { return *brush.object->as<Brush>(); }
    Font& current_font() const { return *font.object->as<Font>(); }

    void update_clip();
};

// The DC behind a handle, or null (with ERROR_INVALID_HANDLE) for a stale
// or foreign one.
Dc* find_dc(HDC hdc);

}  // namespace win::gdi
