// Drawing objects behind HGDIOBJ handles: brushes, pens, fonts and bitmaps,
// with the stock objects among them.
#pragma once

#include <memory>
#include <variant>

#include <windows.h>

#include "gdi/surface.h"

namespace win::gdi {

class FontFace;

struct Brush {
    COLORREF color = 0;
    bool hollow = false;  // NULL_BRUSH: paints nothing
};

struct Pen {
    UINT style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
};

// A font opens its typeface when first measured or drawn, so fonts that are
// made and never used cost no typeface.
struct Font {
    Font() = default;
    explicit Font(const LOGFONTW& lf) : logfont(lf) {}

    LOGFONTW logfont{};
    FontFace* face() const;  // null when no typeface can be opened

private:
    mutable std::shared_ptr<FontFace> face_;
    mutable bool realized_ = false;
};

struct Bitmap {
    Surface surface;
};

struct GdiObject {
    std::variant<Brush, Pen, Font, Bitmap> data;
    // Stock objects, system-colour brushes and the layer's own fonts: never
    // deleted and not counted as the program's.
    bool permanent = false;
    // How many DCs hold this object selected; a selected object cannot be
    // deleted.
    int selections = 0;

    template <class T>
    T* as() {
        return std::get_if<T>(&data);
    }
};

// The object behind a handle, or null for a stale or foreign handle.
GdiObject* find_object(HGDIOBJ handle);
template <class T>
T* find(HGDIOBJ handle) {
    GdiObject* object = find_object(handle);
    return object ? object->as<T>() : nullptr;
}

// Adds an object made by the program (counted) or by the layer (permanent).
HGDIOBJ add_object(GdiObject object);

// Layer-owned objects that the program may use but never destroys.
HGDIOBJ permanent_object(GdiObject object);

// The brush behind FillRect's brush argument, which may also name a system
// colour as (HBRUSH)(COLOR_xxx + 1).
Brush* brush_argument(HBRUSH brush);

// The 1x1 bitmap every memory DC starts with.
HBITMAP default_bitmap();

}  // namespace win::gdi
