// The table of drawing objects, the stock objects and the Win32 calls that
// create, inspect and delete objects.
#include "gdi/objects.h"

#include <array>
#include <cstring>

#include "gdi/dc_state.h"
#include "gdi/font_engine.h"
#include "kernel/handles.h"
#include "kernel/text.h"

// 92 is five 4-byte fields, eight single bytes and 32 UTF-16 units (20 + 8 + 64). GetObjectW hands
// these bytes out raw, so a wider character type would break callers.
static_assert(sizeof(LOGFONTW) == 92, "LOGFONTW must keep its Win32 layout");

namespace win::gdi {

// Opens the typeface on the first call and keeps the result, null included: a failed font is not
// tried again, and later changes to logfont have no effect. The Font keeps a reference, so callers
// get a plain pointer.
FontFace* Font::face() const {
    if (!realized_) {
        face_ = realize_font(logfont);
        realized_ = true;
    }
    return face_.get();
}

namespace {

HandleTable<GdiObject>& table() {
    static HandleTable<GdiObject> objects(HandleKind::GdiObject);
    return objects;
}

// Objects from add_object that DeleteObject has not yet removed; permanent ones are left out.
size_t g_program_objects = 0;

LOGFONTW logfont_of(LONG height, LONG weight, BYTE pitch, const char16_t* face) {
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfPitchAndFamily = pitch;
    text::copy_to_buffer(text::view(face), lf.lfFaceName, LF_FACESIZE);
    return lf;
}

GdiObject font_object(const LOGFONTW& lf) { return GdiObject{Font{lf}}; }

// The dialog font at 8 points (11 pixels em at 96 dpi).
LOGFONTW system_logfont() { return logfont_of(-11, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, u"MS Sans Serif"); }
LOGFONTW fixed_logfont() { return logfont_of(-11, FW_NORMAL, FIXED_PITCH | FF_MODERN, u"Courier New"); }

// One slot per stock index from 0 to DEFAULT_GUI_FONT, the highest that make_stock handles.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

// Makes a new object on each call, so GetStockObject must keep the handle. An index without a case
// gives null.
HGDIOBJ make_stock(int index) {
    switch (index) {
        case WHITE_BRUSH: return permanent_object({Brush{RGB(255, 255, 255)}});
        case LTGRAY_BRUSH: return permanent_object({Brush{RGB(192, 192, 192)}});
        case GRAY_BRUSH: return permanent_object({Brush{RGB(128, 128, 128)}});
        case DKGRAY_BRUSH: return permanent_object({Brush{RGB(64, 64, 64)}});
        case BLACK_BRUSH: return permanent_object({Brush{RGB(0, 0, 0)}});
        case NULL_BRUSH: return permanent_object({Brush{0, true}});
        case WHITE_PEN: return permanent_object({Pen{PS_SOLID, 1, RGB(255, 255, 255)}});
        case BLACK_PEN: return permanent_object({Pen{PS_SOLID, 1, RGB(0, 0, 0)}});
        case NULL_PEN: return permanent_object({Pen{PS_NULL, 1, 0}});
        case 10:  // OEM_FIXED_FONT
        case 11:  // ANSI_FIXED_FONT
        case 16:  // SYSTEM_FIXED_FONT
            return permanent_object(font_object(fixed_logfont()));
        case 12:  // ANSI_VAR_FONT
        case 14:  // DEVICE_DEFAULT_FONT
        case SYSTEM_FONT:
        case DEFAULT_GUI_FONT: return permanent_object(font_object(system_logfont()));
        default: return nullptr;
    }
}

// Follows GetObjectW's size rules: a null buffer asks for the full size, and a short one gets only
// the leading bytes. For a 92-byte LOGFONTW, size 60 copies and returns 60, while size 200 copies
// and returns 92.
template <class T>
int copy_out(const T& value, int size, LPVOID buffer) {
    if (!buffer) return sizeof(T);
    if (size <= 0) return 0;
    int n = size < static_cast<int>(sizeof(T)) ? size : static_cast<int>(sizeof(T));
    std::memcpy(buffer, &value, n);
    return n;
}

}  // namespace

GdiObject* find_object(HGDIOBJ handle) { return table().get(handle); }

HGDIOBJ add_object(GdiObject object) {
    ++g_program_objects;
    return make_handle<HGDIOBJ>(table().add(std::make_unique<GdiObject>(std::move(object))));
}

// The flag makes DeleteObject report success without removing the object, which is why the
// program's count is not raised here.
HGDIOBJ permanent_object(GdiObject object) {
    object.permanent = true;
    return make_handle<HGDIOBJ>(table().add(std::make_unique<GdiObject>(std::move(object))));
}

Brush* brush_argument(HBRUSH brush) {
    uintptr_t value = reinterpret_cast<uintptr_t>(brush);
    // Small values are colour indexes plus one, since index 0 would otherwise look like a null
    // brush: 6 becomes index 5, COLOR_WINDOW.
    if (value >= 1 && value <= COLOR_3DLIGHT + 1) brush = GetSysColorBrush(static_cast<int>(value - 1));
    return find<Brush>(brush);
}

// Made on the first call and then shared by all callers; being permanent, it outlives any
// DeleteObject on it.
HBITMAP default_bitmap() {
    static HBITMAP bitmap = [] {
        GdiObject object{Bitmap{}};
        std::get<Bitmap>(object.data).surface.resize(1, 1, 0);
        return static_cast<HBITMAP>(permanent_object(std::move(object)));
    }();
    return bitmap;
}

size_t live_gdi_objects() { return g_program_objects; }

}  // namespace win::gdi

using namespace win::gdi;

HGDIOBJ GetStockObject(int index) {
    static std::array<HGDIOBJ, kStockCount> stock{};
    if (index < 0 || index >= kStockCount) return nullptr;
    // A null slot means not made yet, so repeated calls return the same handle.
    if (!stock[index]) stock[index] = make_stock(index);
    return stock[index];
}

HBRUSH CreateSolidBrush(COLORREF color) { return static_cast<HBRUSH>(add_object({Brush{color & 0xFFFFFF}})); }

HPEN CreatePen(int style, int width, COLORREF color) {
    // A style above INT_MAX passed through CreatePenIndirect arrives here as a negative number and
    // is refused too.
    if (style < PS_SOLID || style > 6) return nullptr;  // PS_INSIDEFRAME is 6
    return static_cast<HPEN>(add_object({Pen{static_cast<UINT>(style), width < 1 ? 1 : width, color & 0xFFFFFF}}));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HFONT CreateFontIndirectW(const LOGFONTW* font) {
    if (!font) return nullptr;
    return static_cast<HFONT>(add_object(font_object(*font)));
}

// Win32 refuses to delete an object that is still selected into a DC: the
// call fails and the object stays alive until it is deselected and deleted
// again. Stock objects "delete" successfully and stay.
BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* object = find_object(handle);
    if (!object) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Tested before the selection count, so a stock object reports success even while it is
    // selected.
    if (object->permanent) return TRUE;
    if (object->selections > 0) return FALSE;
    table().remove(win::handle_value(handle));
    // Reached only for a counted object that was really removed, which keeps the total in step
    // with add_object.
    --g_program_objects;
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ handle) {
    if (GdiObject* object = find_object(handle)) {
        // Indexed by the variant's alternative, so the order must match GdiObject::data: brush,
        // pen, font, bitmap.
        static constexpr DWORD kinds[] = {OBJ_BRUSH, OBJ_PEN, OBJ_FONT, OBJ_BITMAP};
        return kinds[object->data.index()];
    }
    uint32_t value = win::handle_value(handle);
    // DCs are not in this table; the handle's top four bits tell its kind. A DC handle that
    // find_dc does not know falls through to the error.
    if ((value >> 28) == static_cast<uint32_t>(win::HandleKind::Dc))
        if (Dc* dc = find_dc(static_cast<HDC>(handle))) return dc->memory ? OBJ_MEMDC : OBJ_DC;
    win::set_last_error(ERROR_INVALID_HANDLE);
    return 0;
}

int GetObjectW(HGDIOBJ handle, int size, LPVOID buffer) {
    GdiObject* object = find_object(handle);
    if (!object) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (Brush* brush = object->as<Brush>())
        return copy_out(LOGBRUSH{brush->hollow ? 1u : 0u, brush->color, 0}, size, buffer);  // BS_NULL, BS_SOLID
    if (Pen* pen = object->as<Pen>()) return copy_out(LOGPEN{pen->style, {pen->width, 0}, pen->color}, size, buffer);
    if (Font* font = object->as<Font>()) return copy_out(font->logfont, size, buffer);
    // The other three alternatives have returned by now, so this is a bitmap and the pointer is
    // not null.
    const Surface& s = object->as<Bitmap>()->surface;
    // Pixels are 32 bits, so a width of 10 gives 40 bytes per row. The bits pointer stays null:
    // the pixels are not exposed.
    return copy_out(BITMAP{0, s.width, s.height, s.width * 4, 1, 32, nullptr}, size, buffer);
}
