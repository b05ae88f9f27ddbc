// Device contexts: creation for windows and memory bitmaps, object
// selection, attributes and the clip region.
#include <memory>
#include <vector>

#include "gdi/dc.h"

#include "gdi/dc_state.h"
#include "gdi/screen_damage.h"
#include "gdi/surface.h"
#include "kernel/handles.h"

namespace win::gdi {
namespace {

// Owns the table that turns an HDC into its Dc and takes each Dc from creation to destruction. A
// new one comes from the spare list or the heap, receives a surface, a visible region and the
// default objects, and then enters the table; later calls reach it through find_dc. Selections are
// counted on the objects, and both ways of destroying a DC give the counts back before the handle
// goes. The effective clip is derived from two regions, so update_clip must follow a change to
// either. DCs on the screen are also reported to screen_damage.
HandleTable<Dc>& table() {
    static HandleTable<Dc> dcs(HandleKind::Dc);
    return dcs;
}

RECT bounds_of(const Surface& s) { return {0, 0, s.width, s.height}; }

// Moves one selection count from the slot's old object to the new one; selecting the same object
// again leaves its count unchanged. `object` must not be null, while an empty slot is fine.
void hold(Selection& slot, HGDIOBJ handle, GdiObject* object) {
    if (slot.object) --slot.object->selections;
    slot = {handle, object};
    ++object->selections;
}

// Every DC starts with the same stock objects, which live as long as the
// program: found once.
void select_defaults(Dc& dc) {
    struct Defaults {
        Selection pen, brush, font;
    };
    static const Defaults defaults = [] {
        auto stock = [](int index) {
            HGDIOBJ handle = GetStockObject(index);
            return Selection{handle, find_object(handle)};
        };
        return Defaults{stock(BLACK_PEN), stock(WHITE_BRUSH), stock(SYSTEM_FONT)};
    }();
    hold(dc.pen, defaults.pen.handle, defaults.pen.object);
    hold(dc.brush, defaults.brush.handle, defaults.brush.object);
    hold(dc.font, defaults.font.handle, defaults.font.object);
}

// Lowers the counts but leaves the slots filled, so the Dc must be removed straight afterwards; a
// second call would lower them twice.
void release_all(Dc& dc) {
    for (Selection* slot : {&dc.pen, &dc.brush, &dc.font, &dc.bitmap})
        if (slot->object) --slot->object->selections;
}

HDC add_dc(std::unique_ptr<Dc> dc) { return make_handle<HDC>(table().add(std::move(dc))); }

// Window DCs are made and released at every paint: the released ones are
// kept, a few of them, and given out again as new.
std::vector<std::unique_ptr<Dc>>& spare_dcs() {
    static std::vector<std::unique_ptr<Dc>> spare;
    return spare;
}

std::unique_ptr<Dc> new_dc() {
    auto& spare = spare_dcs();
    if (spare.empty()) return std::make_unique<Dc>();
    std::unique_ptr<Dc> dc = std::move(spare.back());
    // The reset that follows matters beyond colours and clip: the old slots still point at objects
    // already released, and hold would lower their counts again.
    spare.pop_back();
    *dc = Dc{};
    return dc;
}

void remove_dc(HDC hdc) {
    constexpr size_t kMostSpare = 8;
    // The Dc leaves the table even when it is kept as a spare. With eight spares already waiting,
    // it is freed on return.
    std::unique_ptr<Dc> dc = table().remove(handle_value(hdc));
    if (dc && spare_dcs().size() < kMostSpare) spare_dcs().push_back(std::move(dc));
}

int region_type(const Region& r) {
    if (r.empty()) return NULLREGION;
    return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Without a clip of its own a DC may draw on its whole device.
Region& app_clip(Dc& dc) {
    // The starting rectangle gives ExcludeClipRect something to subtract from; `visible` still
    // limits the result to the surface.
    if (!dc.app_clip) dc.app_clip = Region(RECT{-0x8000, -0x8000, 0x8000, 0x8000});
    return *dc.app_clip;
}

}  // namespace

void Dc::update_clip() {
    // Rebuilt from `visible` each time rather than narrowed in place, so area returns when the
    // visible region grows.
    clip = visible;
    if (app_clip) clip.intersect(*app_clip);
}

Dc* find_dc(HDC hdc) {
    Dc* dc = table().get(hdc);
    if (!dc) set_last_error(ERROR_INVALID_HANDLE);
    return dc;
}

HDC create_dc(Surface& surface, POINT origin, const Region& clip, HWND window) {
    std::unique_ptr<Dc> dc = new_dc();
    dc->surface = &surface;
    dc->origin = origin;
    dc->window = window;
    dc->visible = clip;
    // Cutting the region to the surface keeps the clip within its pixels, whatever region the
    // caller passes.
    dc->visible.intersect(bounds_of(surface));
    dc->update_clip();
    select_defaults(*dc);
    const bool on_screen = &surface == &screen();
    // Taken before the move below, which leaves `dc` null; the report itself has to wait for the
    // handle.
    const RECT bounds = dc->visible.bounds();
    HDC hdc = add_dc(std::move(dc));
    if (on_screen) screen_damage::opened(hdc, bounds);
    return hdc;
}

void set_dc_clip(HDC hdc, const Region& clip) {
    if (Dc* dc = find_dc(hdc)) {
        // Only the window manager's part is replaced; a clip the program set stays in app_clip and
        // is applied again.
        dc->visible = clip;
        dc->visible.intersect(bounds_of(*dc->surface));
        dc->update_clip();
        if (dc->surface == &screen()) screen_damage::clipped(hdc, dc->visible.bounds());
    }
}

HWND dc_window(HDC hdc) {
    Dc* dc = find_dc(hdc);
    return dc ? dc->window : nullptr;
}

bool destroy_dc(HDC hdc) {
    Dc* dc = find_dc(hdc);
    // Memory DCs are refused here and all others in DeleteDC, so each kind has one way out.
    if (!dc || dc->memory) return false;
    if (dc->surface == &screen()) screen_damage::closed(hdc);
    release_all(*dc);
    remove_dc(hdc);
    return true;
}

}  // namespace win::gdi

using namespace win::gdi;

DWORD WinLayerLiveDcs(void) { return static_cast<DWORD>(table().live()); }

HDC CreateCompatibleDC(HDC hdc) {
    // A null handle is accepted, and a given one is only checked: nothing is copied from it.
    if (hdc && !find_dc(hdc)) return nullptr;
    std::unique_ptr<Dc> dc = new_dc();
    dc->memory = true;
    select_defaults(*dc);
    HBITMAP bitmap = default_bitmap();
    GdiObject* object = find_object(bitmap);
    // A memory DC has a bitmap selected from the start, so `surface` is set before the program
    // selects its own.
    hold(dc->bitmap, bitmap, object);
    dc->surface = &object->as<Bitmap>()->surface;
    dc->visible = Region(bounds_of(*dc->surface));
    dc->update_clip();
    return add_dc(std::move(dc));
}

BOOL DeleteDC(HDC hdc) {
    Dc* dc = find_dc(hdc);
    if (!dc || !dc->memory) return FALSE;
    release_all(*dc);
    remove_dc(hdc);
    return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    // Negative sizes are refused, but zero passes.
    if (!find_dc(hdc) || width < 0 || height < 0) return nullptr;
    GdiObject object{Bitmap{}};
    std::get<Bitmap>(object.data).surface.resize(width, height, 0);
    return static_cast<HBITMAP>(add_object(std::move(object)));
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    Dc* dc = find_dc(hdc);
    GdiObject* object = find_object(handle);
    if (!dc || !object) {
        win::set_last_error(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    Selection* slot = nullptr;
    if (object->as<Pen>())
        slot = &dc->pen;
    else if (object->as<Brush>())
        slot = &dc->brush;
    else if (object->as<Font>())
        slot = &dc->font;
    else {
        // A bitmap goes only into a memory DC, and into one at a time.
        if (!dc->memory) return nullptr;
        // The bitmap already in this DC may be selected again, and permanent ones are exempt from
        // the limit of one DC.
        if (object != dc->bitmap.object && object->selections > 0 && !object->permanent) return nullptr;
        slot = &dc->bitmap;
    }
    // Read before hold overwrites the slot, since the caller needs it to restore the old
    // selection.
    HGDIOBJ previous = slot->handle;
    hold(*slot, handle, object);
    // A new bitmap brings a new surface, so the visible region becomes its full bounds; app_clip
    // stays and applies to the new bitmap too.
    if (Bitmap* bitmap = object->as<Bitmap>()) {
        dc->surface = &bitmap->surface;
        dc->visible = Region(bounds_of(bitmap->surface));
        dc->update_clip();
    }
    return previous;
}

int SetBkMode(HDC hdc, int mode) {
    Dc* dc = find_dc(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = dc->bk_mode;
    dc->bk_mode = mode;
    return previous;
}

int GetBkMode(HDC hdc) {
    Dc* dc = find_dc(hdc);
    return dc ? dc->bk_mode : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    Dc* dc = find_dc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->bk_color;
    // Only the low 24 bits are kept: 0x020000FF is stored as 0x0000FF.
    dc->bk_color = color & 0xFFFFFF;
    return previous;
}

COLORREF GetBkColor(HDC hdc) {
    Dc* dc = find_dc(hdc);
    return dc ? dc->bk_color : CLR_INVALID;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    Dc* dc = find_dc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF previous = dc->text_color;
    dc->text_color = color & 0xFFFFFF;
    return previous;
}

COLORREF GetTextColor(HDC hdc) {
    Dc* dc = find_dc(hdc);
    return dc ? dc->text_color : CLR_INVALID;
}

UINT SetTextAlign(HDC hdc, UINT align) {
    Dc* dc = find_dc(hdc);
    if (!dc) return 0xFFFFFFFF;  // GDI_ERROR
    UINT previous = dc->text_align;
    dc->text_align = align;
    return previous;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old) {
    Dc* dc = find_dc(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->viewport;
    // The clip needs no update, because its regions are held in surface pixels and do not move
    // with the viewport.
    dc->viewport = {x, y};
    return TRUE;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = find_dc(hdc);
    if (!dc) return ERROR;
    // Converted with the viewport of this moment: with origin (10, 20) and no viewport offset, (0,
    // 0, 50, 30) becomes (10, 20, 60, 50). Repeated calls can only shrink the clip.
    app_clip(*dc).intersect(dc->to_surface(RECT{left, top, right, bottom}));
    dc->update_clip();
    return region_type(dc->clip);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    Dc* dc = find_dc(hdc);
    if (!dc) return ERROR;
    app_clip(*dc).subtract(dc->to_surface(RECT{left, top, right, bottom}));
    dc->update_clip();
    return region_type(dc->clip);
}

int GetClipBox(HDC hdc, LPRECT rect) {
    Dc* dc = find_dc(hdc);
    if (!dc || !rect) return ERROR;
    RECT box = dc->clip.bounds();
    // The reverse of to_surface, so the box comes back in the caller's logical coordinates.
    int dx = dc->origin.x + dc->viewport.x, dy = dc->origin.y + dc->viewport.y;
    *rect = {box.left - dx, box.top - dy, box.right - dx, box.bottom - dy};
    // An empty clip reports all zeros instead of a box shifted by the origin.
    if (dc->clip.empty()) *rect = {0, 0, 0, 0};
    return region_type(dc->clip);
}
